#pragma once
// A cursor over one value of a JSON content file. Every reader records what is wrong in the
// report and hands back a fallback instead of throwing, so one pass over a file finds all of its
// problems. A cursor whose value is missing or mistyped is "absent": reading through it gives
// fallbacks without further problems, since the cause has already been reported once.

#include <array>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentReport.h"
#include "engine/content/Pose.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {

/// The types a content value can be read as.
template <class T>
concept ContentValue = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, float> ||
                       std::same_as<T, double> ||
                       std::same_as<T, std::string> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                       std::same_as<T, Color> || std::same_as<T, Pose> || std::same_as<T, Curve>;

/// One row of the table that maps the names written in content to an enumeration's values.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

class ContentNode {
public:
    /// A cursor over `value`, named `file` in problems; `file`, `value` and `report` must outlive it.
    ContentNode(std::string_view file, const nlohmann::json& value, ContentReport& report);

    /// False when the value is missing or its parent had the wrong type.
    [[nodiscard]] bool Exists() const { return _value != nullptr; }
    [[nodiscard]] std::string_view File() const { return _file; }
    /// JSON Pointer of this value ("" for the document's root).
    [[nodiscard]] const std::string& Path() const { return _path; }
    /// Records a problem at this value, for checks that only the caller knows.
    void AddProblem(std::string message) const;

    /// Whether this is an object holding `key`; never records a problem.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// The member `key`; records a problem when this is not an object or the member is missing.
    [[nodiscard]] ContentNode Child(std::string_view key) const;
    /// The member `key`, absent without a problem when it is missing.
    [[nodiscard]] ContentNode OptionalChild(std::string_view key) const;
    /// The element at `index`; records a problem when this is not an array or too short.
    [[nodiscard]] ContentNode Index(std::size_t index) const;
    /// Every element of an array (none, with a problem, when this is not an array).
    [[nodiscard]] std::vector<ContentNode> Elements() const;
    /// Every member of an object, sorted by key (none, with a problem, when this is not an object).
    [[nodiscard]] std::vector<std::pair<std::string_view, ContentNode>> Members() const;
    /// Records a problem for each member whose key is not in `keys`, so that typos do not pass.
    void ExpectOnly(std::initializer_list<std::string_view> keys) const;

    /// This value as T, or nothing with a problem recorded (nothing silently when absent).
    template <ContentValue T>
    [[nodiscard]] std::optional<T> Read() const;
    /// This value as T, or T{} when it cannot be read.
    template <ContentValue T>
    [[nodiscard]] T As() const {
        return Read<T>().value_or(T{});
    }
    /// The member `key` as T; a missing member is a problem.
    template <ContentValue T>
    [[nodiscard]] T Required(std::string_view key) const {
        return Child(key).As<T>();
    }
    /// The member `key` as T, or `fallback` when it is missing or cannot be read.
    template <ContentValue T>
    [[nodiscard]] T Optional(std::string_view key, const T& fallback) const {
        return ReadOptional(key, fallback).value_or(fallback);
    }

    /// This value as the enumerator whose name it holds; an unknown name is a problem that lists
    /// the allowed ones. `names` is a table such as `constexpr EnumName<Drive> kDriveNames[] = {...}`.
    template <class E, std::size_t N>
    [[nodiscard]] std::optional<E> ReadEnum(const EnumName<E> (&names)[N]) const;
    template <class E, std::size_t N>
    [[nodiscard]] E RequiredEnum(std::string_view key, const EnumName<E> (&names)[N]) const {
        return Child(key).ReadEnum(names).value_or(E{});
    }
    template <class E, std::size_t N>
    [[nodiscard]] E OptionalEnum(std::string_view key, const EnumName<E> (&names)[N], E fallback) const {
        const ContentNode child = OptionalChild(key);
        return child.Exists() ? child.ReadEnum(names).value_or(fallback) : fallback;
    }

private:
    ContentNode(std::string_view file, const nlohmann::json* value, std::string path, ContentReport* report);

    /// `fallback` when the member is missing, nothing when it is there but cannot be read.
    template <ContentValue T>
    [[nodiscard]] std::optional<T> ReadOptional(std::string_view key, const T& fallback) const {
        const ContentNode child = OptionalChild(key);
        return child.Exists() ? child.Read<T>() : fallback;
    }
    [[nodiscard]] ContentNode Absent(std::string path) const;
    [[nodiscard]] ContentNode Member(std::string_view key, bool required) const;
    /// Records "expected <expected>, got <what this value is>".
    std::nullopt_t Mismatch(std::string_view expected) const;
    [[nodiscard]] bool RequireObject() const;
    [[nodiscard]] bool RequireArray() const;
    template <std::size_t N>
    [[nodiscard]] std::optional<std::array<float, N>> ReadNumbers(std::string_view shape) const;
    [[nodiscard]] std::optional<Keyframe> ReadKeyframe(bool asPair) const;
    void ReportUnknownName(const std::string& name, const std::vector<std::string_view>& allowed) const;

    std::string_view _file;
    const nlohmann::json* _value;
    std::string _path;
    ContentReport* _report;
};

template <>
std::optional<bool> ContentNode::Read<bool>() const;
/// Any integral number in the 32-bit range; 2.0 passes, 2.5 does not.
template <>
std::optional<int> ContentNode::Read<int>() const;
/// Any number within float range.
template <>
std::optional<float> ContentNode::Read<float>() const;
/// Any number, at full precision (money: prices and income coefficients).
template <>
std::optional<double> ContentNode::Read<double>() const;
template <>
std::optional<std::string> ContentNode::Read<std::string>() const;
/// [x, y]
template <>
std::optional<Vector2> ContentNode::Read<Vector2>() const;
/// [x, y, z]
template <>
std::optional<Vector3> ContentNode::Read<Vector3>() const;
/// [r, g, b] or [r, g, b, a] with components in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
std::optional<Color> ContentNode::Read<Color>() const;
/// {"position": [x, y, z], "rotation": [x, y, z] Euler degrees}, both optional (zero).
template <>
std::optional<Pose> ContentNode::Read<Pose>() const;
/// A number (constant), [[time, value], ...] (straight lines) or
/// [{"t": time, "v": value, "in": slope, "out": slope}, ...] (slopes default to 0); times strictly increase.
template <>
std::optional<Curve> ContentNode::Read<Curve>() const;

template <class E, std::size_t N>
std::optional<E> ContentNode::ReadEnum(const EnumName<E> (&names)[N]) const {
    const std::optional<std::string> name = Read<std::string>();
    if (!name) return std::nullopt;
    for (const EnumName<E>& entry : names) {
        if (entry.name == *name) return entry.value;
    }
    std::vector<std::string_view> allowed;
    for (const EnumName<E>& entry : names) allowed.push_back(entry.name);
    ReportUnknownName(*name, allowed);
    return std::nullopt;
}

}  // namespace engine
