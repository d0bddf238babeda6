#pragma once
// Pairs of colliders in contact, kept sorted by creation id so that frames can be compared and
// contacts delivered in a fixed order. Internal to the physics module.

#include <algorithm>
#include <vector>

#include "engine/physics/ColliderState.h"

namespace engine {

struct ColliderPair {
    /// The pair in canonical order: the collider created first comes first.
    static ColliderPair Of(ColliderState& a, ColliderState& b);

    [[nodiscard]] bool Involves(const ColliderState& state) const { return first == &state || second == &state; }
    friend bool operator<(const ColliderPair& a, const ColliderPair& b) {
        return a.first->id != b.first->id ? a.first->id < b.first->id : a.second->id < b.second->id;
    }
    friend bool operator==(const ColliderPair& a, const ColliderPair& b) {
        return a.first == b.first && a.second == b.second;
    }

    ColliderState* first = nullptr;
    ColliderState* second = nullptr;
};

class PairSet {
public:
    /// With room for the pairs of a busy frame, so that a drive does not grow it.
    PairSet() { _pairs.reserve(kRoom); }

    void Clear() { _pairs.clear(); }
    /// Collects a pair; call Normalise once all are in.
    void Add(const ColliderPair& pair) { _pairs.push_back(pair); }
    /// Sorts and drops duplicates.
    void Normalise();
    /// Adds a pair to a normalised set, keeping it normalised; false when it was there already.
    bool Insert(const ColliderPair& pair);
    /// Whether a normalised set holds the pair.
    [[nodiscard]] bool Contains(const ColliderPair& pair) const;
    template <class Predicate>
    void RemoveIf(Predicate&& predicate) {
        std::erase_if(_pairs, predicate);
    }
    /// Drops every pair the collider is part of.
    void Forget(const ColliderState& state) {
        RemoveIf([&state](const ColliderPair& pair) { return pair.Involves(state); });
    }
    void Swap(PairSet& other) { _pairs.swap(other._pairs); }

    [[nodiscard]] auto begin() const { return _pairs.begin(); }
    [[nodiscard]] auto end() const { return _pairs.end(); }

private:
    static constexpr std::size_t kRoom = 256;
    std::vector<ColliderPair> _pairs;
};

}  // namespace engine
