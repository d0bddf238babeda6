/*
 * Gives pairs one fixed order and keeps sets sorted, so that lookups and inserts can use binary
 * search.
 */
#include "engine/physics/ContactPairs.h"

#include <algorithm>

namespace engine {

// Argument order does not matter: ids 7 and 3 give the pair (3, 7) either way.
ColliderPair ColliderPair::Of(ColliderState& a, ColliderState& b) {
    return a.id < b.id ? ColliderPair{&a, &b} : ColliderPair{&b, &a};
}

void PairSet::Normalise() {
    std::sort(_pairs.begin(), _pairs.end());
    _pairs.erase(std::unique(_pairs.begin(), _pairs.end()), _pairs.end());
}

bool PairSet::Contains(const ColliderPair& pair) const {
    return std::binary_search(_pairs.begin(), _pairs.end(), pair);
}

bool PairSet::Insert(const ColliderPair& pair) {
    const auto at = std::lower_bound(_pairs.begin(), _pairs.end(), pair);
    if (at != _pairs.end() && *at == pair) return false;
    _pairs.insert(at, pair);
    return true;
}

}  // namespace engine
