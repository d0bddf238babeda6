/*
 * Reads numbers, sizes and sounds from content nodes, records a problem at a member that is out of
 * range, and still returns a value so that loading can go on. The single-number readers go through
 * CheckedMember, which finds the member, and Checked, which tests it; they differ in type, in
 * whether the member is required and in whether 0 passes.
 */
#include "authoring/ContentChecks.h"

#include <sstream>

namespace authoring {

namespace {

// The fallback is returned without a range test of its own: RequiredPositive reading -3 records
// "must be greater than 0, got -3" and returns 0, so the result alone does not show that the
// content was good.
template <class T>
T Checked(const engine::ContentNode& node, std::optional<T> value, T fallback, bool allowZero) {
    if (!value) return fallback;
    // Asks whether the value is inside the range, not outside it, so a NaN fails either comparison
    // and is reported.
    const bool inRange = allowZero ? *value >= T{} : *value > T{};
    if (!inRange) {
        node.AddProblem((allowZero ? "must be 0 or more, got " : "must be greater than 0, got ") +
                        FormatNumber(static_cast<double>(*value)));
        return fallback;
    }
    return *value;
}

template <class T>
T CheckedMember(const engine::ContentNode& parent, std::string_view key, bool required, T fallback, bool allowZero) {
    const engine::ContentNode child = required ? parent.Child(key) : parent.OptionalChild(key);
    if (!child.Exists()) return fallback;
    return Checked(child, child.Read<T>(), fallback, allowZero);
}

}  // namespace

std::string FormatNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

template <class Number>
Number RequiredPositive(const engine::ContentNode& parent, std::string_view key) {
    return CheckedMember<Number>(parent, key, true, Number{}, false);
}
// The header only declares the template, so callers link against these two instantiations; another
// number type needs its own line here.
template float RequiredPositive<float>(const engine::ContentNode&, std::string_view);
template double RequiredPositive<double>(const engine::ContentNode&, std::string_view);

float OptionalPositive(const engine::ContentNode& parent, std::string_view key, float fallback) {
    return CheckedMember<float>(parent, key, false, fallback, false);
}

template <class Number>
Number RequiredNonNegative(const engine::ContentNode& parent, std::string_view key) {
    return CheckedMember<Number>(parent, key, true, Number{}, true);
}
template float RequiredNonNegative<float>(const engine::ContentNode&, std::string_view);
template double RequiredNonNegative<double>(const engine::ContentNode&, std::string_view);

float OptionalNonNegative(const engine::ContentNode& parent, std::string_view key, float fallback) {
    return CheckedMember<float>(parent, key, false, fallback, true);
}

engine::AudioClip RequiredAudioClip(const engine::ContentNode& node) {
    engine::AudioClip clip;
    clip.name = node.Required<std::string>("clip");
    if (node.HasKey("clip") && clip.name.empty()) node.Child("clip").AddProblem("is empty; name the sound");
    clip.length = RequiredPositive(node, "length");
    return clip;
}

// The two ends differ: with a fallback of 0.8, -0.5 is reported and gives 0.8, while 1.5 is
// reported and returned as 1.5.
float OptionalVolume(const engine::ContentNode& parent, std::string_view key, float fallback) {
    const float volume = OptionalNonNegative(parent, key, fallback);
    if (volume > 1.0f) parent.Child(key).AddProblem("must be 1 at most, got " + FormatNumber(volume));
    return volume;
}

int RequiredCount(const engine::ContentNode& parent, std::string_view key) {
    return CheckedMember<int>(parent, key, true, 0, true);
}

int OptionalCount(const engine::ContentNode& parent, std::string_view key, int fallback) {
    return CheckedMember<int>(parent, key, false, fallback, true);
}

engine::Vector3 RequiredSize(const engine::ContentNode& parent, std::string_view key) {
    const engine::ContentNode child = parent.Child(key);
    const std::optional<engine::Vector3> size = child.Read<engine::Vector3>();
    if (!size) return engine::Vectors::One;
    // One bad component rejects the whole size: [2, 0, 4] is reported with all three numbers and
    // gives Vectors::One.
    if (!(size->x > 0.0f && size->y > 0.0f && size->z > 0.0f)) {
        child.AddProblem("every component must be greater than 0, got [" + FormatNumber(size->x) + ", " +
                         FormatNumber(size->y) + ", " + FormatNumber(size->z) + "]");
        return engine::Vectors::One;
    }
    return *size;
}

// Equal values pass; 3 against a low of 5 is reported.
void RequireNotBelow(const engine::ContentNode& node, float high, float low, std::string_view lowKey) {
    if (high >= low) return;
    node.AddProblem(FormatNumber(high) + " is below " + std::string(lowKey) + " " + FormatNumber(low) +
                    "; it must be at least as large");
}

}  // namespace authoring
