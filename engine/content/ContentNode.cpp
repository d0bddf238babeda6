/*
 * Walks a parsed JSON tree and converts its values to engine types, collecting problems in a
 * report instead of stopping at the first. Each node pairs a borrowed value with its JSON Pointer
 * path; Child, Index and their relatives make nodes further down, and the Read specialisations
 * check kind and range before converting. A node whose value is null stands for something absent:
 * navigating or reading it yields more absence without another problem, so one missing field does
 * not set off a chain of messages. Compound types are read through the simpler ones, so a problem
 * names the exact element.
 */
#include "engine/content/ContentNode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/ShortestNumber.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr std::string_view kColorShape = R"(a colour ([r, g, b], [r, g, b, a] or "#RRGGBB"/"#RRGGBBAA"))";
constexpr std::string_view kCurveShape =
    R"(a curve (a number, [[time, value], ...] or [{"t": time, "v": value}, ...]))";
constexpr std::string_view kKeyShape = R"(a [time, value] pair or a key {"t": time, "v": value})";
// Counted in bytes, not characters.
constexpr std::size_t kLongestQuotedString = 40;

/// Appends one reference token, escaped as JSON Pointer requires; one allocation for the path.
std::string ChildPath(const std::string& parent, std::string_view key) {
    std::string path;
    path.reserve(parent.size() + 1 + key.size());
    path += parent;
    path += '/';
    // Copies the stretch up to the next '~' or '/', then its escape; `min` turns "not found" into
    // the key's end. For "a/b" it appends "a", "~1" and "b". A key with no special characters fits
    // the reserved size exactly.
    for (std::size_t from = 0; from < key.size();) {
        const std::size_t special = std::min(key.find_first_of("~/", from), key.size());
        path.append(key, from, special - from);
        if (special == key.size()) break;
        path += key[special] == '~' ? "~0" : "~1";
        from = special + 1;
    }
    return path;
}

std::string ChildPath(const std::string& parent, std::size_t index) {
    // `digits10` is the number of digits that always fit, one less than the largest value can have
    // (19 against 20 for 64 bits), so with the extra character to_chars cannot run out of room.
    char digits[std::numeric_limits<std::size_t>::digits10 + 1];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), index).ptr;
    std::string path;
    path.reserve(parent.size() + 1 + static_cast<std::size_t>(written - digits));
    path += parent;
    path += '/';
    path.append(digits, written);
    return path;
}

std::string Quoted(std::string text) {
    if (text.size() > kLongestQuotedString) {
        // The cut moves back while it would fall inside a character: if a two-byte character fills
        // bytes 39 and 40, byte 40 is a continuation byte, so the cut becomes 39 and the whole
        // character is left out.
        std::size_t cut = kLongestQuotedString;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
        text = text.substr(0, cut) + "...";
    }
    // Dumping as JSON adds the quotes and escapes control characters. The `replace` handler
    // substitutes invalid UTF-8, where the default would throw while a problem is being reported.
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

/// What a value is, for "got ..." in messages: scalars show themselves, containers their kind.
std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
        case json::value_t::boolean:
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return value.dump();
        case json::value_t::string:
            return Quoted(value.get<std::string>());
        case json::value_t::array:
            if (value.empty()) return "an empty array";
            return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " element" : " elements");
        case json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

/// Shortest text that reads back as the same float.
std::string FormatNumber(float number) {
    char text[kShortestNumberChars];
    return std::string(text, WriteShortestNumber(text, number));
}

// Takes any range of names, since ExpectOnly passes an initializer_list and ReportUnknownName a
// vector.
std::string JoinNames(const auto& names) {
    std::string joined;
    for (const std::string_view name : names) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    // Alpha starts opaque and is overwritten only by the nine-character form. "#FF8000" gives 1,
    // 128/255 (about 0.502), 0 and alpha 1.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const char* digits = text.data() + 1 + 2 * i;
        unsigned byte = 0;
        const auto [end, error] = std::from_chars(digits, digits + 2, byte, 16);
        // from_chars stops quietly at the first character that is not a hex digit: "1G" parses as
        // 1 with `end` one short, so the end has to be checked as well as the error.
        if (error != std::errc{} || end != digits + 2) return std::nullopt;
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

bool FitsInInt(const json& number) {
    constexpr auto lowest = std::numeric_limits<int>::lowest();
    constexpr auto highest = std::numeric_limits<int>::max();
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values: 18446744073709551615 read as int64_t would be -1 and seem to fit.
    if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest);
    if (number.is_number_integer()) {
        const auto value = number.get<std::int64_t>();
        return value >= lowest && value <= highest;
    }
    // A double represents both int limits exactly, so this comparison loses nothing.
    const auto value = number.get<double>();
    return value >= lowest && value <= highest;
}

}  // namespace

// The root node: an empty path is JSON Pointer's name for the whole document. The value and report
// are held by pointer, so both must outlive the node and those taken from it.
ContentNode::ContentNode(std::string_view file, const json& value, ContentReport& report)
    : ContentNode(file, &value, std::string(), &report) {}

ContentNode::ContentNode(std::string_view file, const json* value, std::string path, ContentReport* report)
    : _file(file), _value(value), _path(std::move(path)), _report(report) {}

// Keeps the path although there is no value, so that a problem can still be reported at the place
// where the value would have been.
ContentNode ContentNode::Absent(std::string path) const {
    return ContentNode(_file, nullptr, std::move(path), _report);
}

void ContentNode::AddProblem(std::string message) const {
    _report->Add(ContentProblem{.file = std::string(_file), .jsonPath = _path, .message = std::move(message)});
}

// Returning nullopt_t lets a Read of any result type end with `return Mismatch(...)`. Describes
// the actual value, so the node must not be absent.
std::nullopt_t ContentNode::Mismatch(std::string_view expected) const {
    AddProblem("expected " + std::string(expected) + ", got " + Describe(*_value));
    return std::nullopt;
}

// Dereferences the value, as RequireArray does; callers test for an absent node first.
bool ContentNode::RequireObject() const {
    if (_value->is_object()) return true;
    Mismatch("an object");
    return false;
}

bool ContentNode::RequireArray() const {
    if (_value->is_array()) return true;
    Mismatch("an array");
    return false;
}

// A silent probe: an absent node or a value that is no object answers false without a problem.
bool ContentNode::HasKey(std::string_view key) const {
    return _value != nullptr && _value->is_object() && _value->contains(key);
}

ContentNode ContentNode::Member(std::string_view key, bool required) const {
    // An absent parent passes its absence on quietly, while a parent of the wrong kind is reported
    // at its own path. Either way the caller gets a node it can go on using.
    if (_value == nullptr || !RequireObject()) return Absent(ChildPath(_path, key));
    const auto found = _value->find(key);
    if (found == _value->end()) {
        ContentNode missing = Absent(ChildPath(_path, key));
        // Reported on the missing node, so the path names the absent field rather than the object
        // around it.
        if (required) missing.AddProblem("missing required field");
        return missing;
    }
    return ContentNode(_file, &*found, ChildPath(_path, key), _report);
}

ContentNode ContentNode::Child(std::string_view key) const { return Member(key, true); }

ContentNode ContentNode::OptionalChild(std::string_view key) const { return Member(key, false); }

ContentNode ContentNode::Index(std::size_t index) const {
    if (_value == nullptr || !RequireArray()) return Absent(ChildPath(_path, index));
    if (index >= _value->size()) {
        // The problem belongs to the array, not the element: asking for index 2 of a two-element
        // array says "expected at least 3 elements, got an array of 2 elements".
        Mismatch("at least " + std::to_string(index + 1) + " elements");
        return Absent(ChildPath(_path, index));
    }
    return ContentNode(_file, &(*_value)[index], ChildPath(_path, index), _report);
}

// An absent node, a value that is no array and an empty array all give an empty list; only the
// wrong kind is reported.
std::vector<ContentNode> ContentNode::Elements() const {
    std::vector<ContentNode> elements;
    if (_value == nullptr || !RequireArray()) return elements;
    elements.reserve(_value->size());
    for (std::size_t i = 0; i < _value->size(); ++i) {
        elements.push_back(ContentNode(_file, &(*_value)[i], ChildPath(_path, i), _report));
    }
    return elements;
}

std::vector<std::pair<std::string_view, ContentNode>> ContentNode::Members() const {
    std::vector<std::pair<std::string_view, ContentNode>> members;
    if (_value == nullptr || !RequireObject()) return members;
    for (const auto& item : _value->items()) {
        // The key views point into the JSON object's own keys, so they are valid only as long as
        // the document is. The default nlohmann object sorts its keys, so members come by name and
        // not in file order.
        members.emplace_back(item.key(), ContentNode(_file, &item.value(), ChildPath(_path, item.key()), _report));
    }
    return members;
}

void ContentNode::ExpectOnly(std::initializer_list<std::string_view> keys) const {
    if (_value == nullptr || !RequireObject()) return;
    for (const auto& item : _value->items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) != keys.end()) continue;
        // The temporary absent node only carries the path, placing the problem on the unknown
        // field itself. The loop goes on, so each unknown field is reported, and the caller can
        // still read the known ones.
        Absent(ChildPath(_path, item.key())).AddProblem("unknown field; expected one of: " + JoinNames(keys));
    }
}

void ContentNode::ReportUnknownName(const std::string& name, const std::vector<std::string_view>& allowed) const {
    AddProblem("unknown name " + Quoted(name) + "; expected one of: " + JoinNames(allowed));
}

// The pattern the other Read specialisations follow: an absent node gives nothing silently, and a
// value of the wrong kind gives nothing with a problem. There is no coercion, so 0 and 1 are not
// booleans.
template <>
std::optional<bool> ContentNode::Read<bool>() const {
    if (_value == nullptr) return std::nullopt;
    if (!_value->is_boolean()) return Mismatch("true or false");
    return _value->get<bool>();
}

template <>
std::optional<int> ContentNode::Read<int>() const {
    if (_value == nullptr) return std::nullopt;
    if (!_value->is_number()) return Mismatch("an integer");
    // Whole numbers written as floats are accepted: 3.0 and 1e3 pass, 2.5 does not.
    if (_value->is_number_float() && std::trunc(_value->get<double>()) != _value->get<double>()) {
        return Mismatch("an integer");
    }
    // Has to precede the conversion, since turning an out-of-range double into an int is
    // undefined. 1e10 passes the whole-number test above and is stopped here.
    if (!FitsInInt(*_value)) {
        AddProblem(_value->dump() + " is out of range for an integer (" +
                   std::to_string(std::numeric_limits<int>::lowest()) + " to " +
                   std::to_string(std::numeric_limits<int>::max()) + ")");
        return std::nullopt;
    }
    return _value->get<int>();
}

template <>
std::optional<float> ContentNode::Read<float>() const {
    if (_value == nullptr) return std::nullopt;
    if (!_value->is_number()) return Mismatch("a number");
    const auto number = _value->get<double>();
    // Checked while still a double, because narrowing a value beyond float's range is undefined.
    // Very small values are not rejected; they may round to zero.
    if (std::abs(number) > std::numeric_limits<float>::max()) {
        AddProblem(_value->dump() + " is out of range for a number (the largest is about 3.4e38)");
        return std::nullopt;
    }
    return static_cast<float>(number);
}

template <>
std::optional<double> ContentNode::Read<double>() const {
    if (_value == nullptr) return std::nullopt;
    if (!_value->is_number()) return Mismatch("a number");
    return _value->get<double>();
}

template <>
std::optional<std::string> ContentNode::Read<std::string>() const {
    if (_value == nullptr) return std::nullopt;
    if (!_value->is_string()) return Mismatch("a string");
    return _value->get<std::string>();
}

// Reads an array of exactly N numbers; `shape` is the wording for a wrong kind or length.
template <std::size_t N>
std::optional<std::array<float, N>> ContentNode::ReadNumbers(std::string_view shape) const {
    if (_value == nullptr) return std::nullopt;
    if (!_value->is_array() || _value->size() != N) return Mismatch(shape);
    std::array<float, N> numbers{};
    bool complete = true;
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<float> number = Index(i).Read<float>();
        // A bad element does not end the loop, so each one gets its own problem. The 0 stored in
        // its place is not returned, since `complete` is then false.
        complete = complete && number.has_value();
        numbers[i] = number.value_or(0.0f);
    }
    if (!complete) return std::nullopt;
    return numbers;
}

template <>
std::optional<Vector2> ContentNode::Read<Vector2>() const {
    const auto numbers = ReadNumbers<2>("[x, y]");
    if (!numbers) return std::nullopt;
    return Vector2((*numbers)[0], (*numbers)[1]);
}

template <>
std::optional<Vector3> ContentNode::Read<Vector3>() const {
    const auto numbers = ReadNumbers<3>("[x, y, z]");
    if (!numbers) return std::nullopt;
    return Vector3((*numbers)[0], (*numbers)[1], (*numbers)[2]);
}

template <>
std::optional<Color> ContentNode::Read<Color>() const {
    if (_value == nullptr) return std::nullopt;
    if (_value->is_string()) {
        const std::optional<Color> color = ParseHexColor(_value->get_ref<const std::string&>());
        if (!color) return Mismatch(kColorShape);
        return color;
    }
    if (!_value->is_array() || (_value->size() != 3 && _value->size() != 4)) return Mismatch(kColorShape);
    // With three components the loop leaves `color.a` alone, so alpha keeps the default that Color
    // gives it.
    Color color;
    float* channels[] = {&color.r, &color.g, &color.b, &color.a};
    bool complete = true;
    for (std::size_t i = 0; i < _value->size(); ++i) {
        const ContentNode element = Index(i);
        const std::optional<float> channel = element.Read<float>();
        const bool inRange = channel && *channel >= 0.0f && *channel <= 1.0f;
        // Only an actual number is reported here, as Read<float> has already reported anything
        // else. In [1, 2, "x"], the 2 is out of range and "x" is not a number: one problem each.
        if (channel && !inRange) element.Mismatch("a colour component from 0 to 1");
        if (inRange) *channels[i] = *channel;
        complete = complete && inRange;
    }
    if (!complete) return std::nullopt;
    return color;
}

template <>
std::optional<Pose> ContentNode::Read<Pose>() const {
    if (_value == nullptr || !RequireObject()) return std::nullopt;
    // Unknown fields are reported but do not make the read fail.
    ExpectOnly({"position", "rotation"});
    const std::optional<Vector3> position = ReadOptional("position", Vectors::Zero);
    const std::optional<Vector3> degrees = ReadOptional("rotation", Vectors::Zero);
    // Tested only after both fields are read, so a bad position does not hide a bad rotation.
    if (!position || !degrees) return std::nullopt;
    return Pose{*position, Euler(*degrees)};
}

// Reads one curve key in the form the caller dictates, so an object among pairs, or a pair among
// objects, is a mismatch.
std::optional<Keyframe> ContentNode::ReadKeyframe(bool asPair) const {
    if (asPair) {
        const auto pair = ReadNumbers<2>("a [time, value] pair");
        if (!pair) return std::nullopt;
        return Keyframe{.time = (*pair)[0], .value = (*pair)[1]};
    }
    if (_value == nullptr) return std::nullopt;
    if (!_value->is_object()) return Mismatch(R"(a key {"t": time, "v": value})");
    ExpectOnly({"t", "v", "in", "out"});
    const std::optional<float> time = Child("t").Read<float>();
    const std::optional<float> value = Child("v").Read<float>();
    const std::optional<float> inTangent = ReadOptional("in", 0.0f);
    const std::optional<float> outTangent = ReadOptional("out", 0.0f);
    if (!time || !value || !inTangent || !outTangent) return std::nullopt;
    return Keyframe{*time, *value, *inTangent, *outTangent};
}

template <>
std::optional<Curve> ContentNode::Read<Curve>() const {
    if (_value == nullptr) return std::nullopt;
    if (_value->is_number()) {
        // Reads this same node as a float, which brings the range check and its message along.
        const std::optional<float> value = Read<float>();
        if (!value) return std::nullopt;
        return Curve::Constant(*value);
    }
    if (!_value->is_array()) return Mismatch(kCurveShape);
    if (_value->empty()) return Mismatch("at least one key");

    // The first key sets the form; the others must follow it.
    const json& first = _value->front();
    if (!first.is_array() && !first.is_object()) return Index(0).Mismatch(kKeyShape);
    const bool asPairs = first.is_array();

    std::vector<Keyframe> keys;
    // The key's place in the file, which differs from its place in `keys` once an element has been
    // skipped. In [[0,1],["x",1],[2,5],[1,3]] the last time, 1, is compared with "key 2", which is
    // second in `keys`.
    std::size_t previousIndex = 0;
    bool complete = true;
    for (std::size_t i = 0; i < _value->size(); ++i) {
        const ContentNode element = Index(i);
        const std::optional<Keyframe> key = element.ReadKeyframe(asPairs);
        if (!key) {
            complete = false;
            continue;
        }
        // Equal times are refused too.
        if (!keys.empty() && !(key->time > keys.back().time)) {
            element.AddProblem("time " + FormatNumber(key->time) + " does not come after key " +
                               std::to_string(previousIndex) + " at time " + FormatNumber(keys.back().time) +
                               "; key times must strictly increase");
            complete = false;
        }
        // A key out of order is still stored, so the next is compared with it: times 0, 5, 3, 4
        // give one problem, at 3. Without this, 4 would be reported against 5 as well.
        keys.push_back(*key);
        previousIndex = i;
    }
    if (!complete) return std::nullopt;
    // Object keys carry tangents, so they go to the curve as they are. Pairs have none, and only
    // their times and values are passed to Curve::Linear.
    if (!asPairs) return Curve(std::move(keys));

    std::vector<std::pair<float, float>> points;
    points.reserve(keys.size());
    for (const Keyframe& key : keys) points.emplace_back(key.time, key.value);
    return Curve::Linear(points);
}

}  // namespace engine
