#pragma once
// Range checks on top of the content reader: each reads a member and records a problem at it when
// the value is outside the range the game can use, so one pass still finds every problem.

#include <string>
#include <string_view>

#include "engine/content/ContentNode.h"
#include "engine/media/AudioSource.h"

namespace authoring {

/// The number as a message shows it ("20", "0.5", "-3").
[[nodiscard]] std::string FormatNumber(double value);

/// The required member `key`, which must be greater than 0; float, or double for money.
template <class Number = float>
[[nodiscard]] Number RequiredPositive(const engine::ContentNode& parent, std::string_view key);
/// The optional member `key` (or `fallback`), which must be greater than 0.
[[nodiscard]] float OptionalPositive(const engine::ContentNode& parent, std::string_view key, float fallback);
/// The required member `key`, which must be 0 or more; float, or double for money.
template <class Number = float>
[[nodiscard]] Number RequiredNonNegative(const engine::ContentNode& parent, std::string_view key);
/// The optional member `key` (or `fallback`), which must be 0 or more.
[[nodiscard]] float OptionalNonNegative(const engine::ContentNode& parent, std::string_view key, float fallback);
/// The required integer member `key`, which must be 0 or more.
[[nodiscard]] int RequiredCount(const engine::ContentNode& parent, std::string_view key);
/// The optional integer member `key` (or `fallback`), which must be 0 or more.
[[nodiscard]] int OptionalCount(const engine::ContentNode& parent, std::string_view key, int fallback);
/// A required 3D vector member whose three components are all greater than 0 (a box size, a scale).
[[nodiscard]] engine::Vector3 RequiredSize(const engine::ContentNode& parent, std::string_view key);

/// The sound `node` plays: its non-empty "clip" name and that clip's positive "length" in seconds.
[[nodiscard]] engine::AudioClip RequiredAudioClip(const engine::ContentNode& node);
/// The optional member `key` (or `fallback`), a volume from 0 to 1.
[[nodiscard]] float OptionalVolume(const engine::ContentNode& parent, std::string_view key, float fallback);

/// Records a problem at `node` unless `high` >= `low`; `lowKey` names the lower bound's member.
void RequireNotBelow(const engine::ContentNode& node, float high, float low, std::string_view lowKey);

}  // namespace authoring
