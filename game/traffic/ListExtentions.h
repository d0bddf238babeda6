#pragma once
// Weighted random pick over a list.

#include <cassert>
#include <concepts>
#include <vector>

#include "engine/core/Random.h"
#include "game/traffic/IWeightRandomInfo.h"

/// Draws r in [0, total weight] and returns the first item whose running weight sum exceeds r;
/// when none does (r equal to the total, or every weight 0), the first item. `items` must not
/// be empty.
template <class T>
    requires std::derived_from<T, IWeightRandomInfo>
const T& GetRandomElementWithWeight(const std::vector<T>& items, engine::Random& random) {
    assert(!items.empty() && "weighted pick from an empty list");
    float total = 0.0f;
    for (const T& item : items) total += item.Weight();
    const float drawn = random.Range(0.0f, total);
    float runningSum = 0.0f;
    for (const T& item : items) {
        runningSum += item.Weight();
        if (drawn < runningSum) return item;
    }
    return items.front();
}
