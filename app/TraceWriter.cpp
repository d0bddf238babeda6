/*
 * Builds JSON Lines records by appending text to one buffer. Begin writes the stamp left by
 * SetFrame, the Field calls add members, and End closes the line and decides whether the buffer is
 * written out, kept or dropped. Key places the commas, while String and Number write the values.
 * The caller keeps to that order and matches each BeginObject with an EndObject.
 */
#include "app/TraceWriter.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/core/ShortestNumber.h"

namespace app {
namespace {

// Written out once this much has gathered; keeps writes large without holding the whole trace.
constexpr std::size_t kFlushThreshold = 64 * 1024;

}  // namespace

// The extra 4096 bytes leave room for the record that crosses the threshold, since the size is
// looked at only in End.
TraceWriter::TraceWriter(std::ostream* out) : _out(out) { _buffer.reserve(kFlushThreshold + 4096); }

TraceWriter::~TraceWriter() { Flush(); }

void TraceWriter::SetFrame(std::int64_t frame, double seconds) {
    _frame = frame;
    // Microseconds are plenty, and the rounding keeps the time readable (0.016667, not 0.016666666666666666).
    _seconds = std::round(seconds * 1e6) / 1e6;
}

TraceWriter& TraceWriter::Begin(std::string_view type) {
    // The frame is written by hand because it is the first member and takes no comma; the type
    // goes through Field, which adds one.
    _buffer += "{\"frame\":";
    Number(_frame);
    _buffer += ",\"t\":";
    Number(_seconds);
    Field("type", type);
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view key, std::string_view value) {
    Key(key);
    String(value);
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view key, std::int64_t value) {
    Key(key);
    Number(value);
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view key, std::uint64_t value) {
    Key(key);
    Number(value);
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view key, float value) {
    Key(key);
    Number(value);
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view key, double value) {
    Key(key);
    Number(value);
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view key, bool value) {
    Key(key);
    _buffer += value ? "true" : "false";
    return *this;
}

TraceWriter& TraceWriter::Field(std::string_view key, const engine::Vector2& value) {
    Key(key);
    _buffer += '[';
    Number(value.x);
    _buffer += ',';
    Number(value.y);
    _buffer += ']';
    return *this;
}

TraceWriter& TraceWriter::BeginObject(std::string_view key) {
    Key(key);
    _buffer += '{';
    _objectOpened = true;
    return *this;
}

TraceWriter& TraceWriter::EndObject() {
    _buffer += '}';
    // An object closed without any field leaves the flag set; cleared here, the next key after {}
    // gets its comma.
    _objectOpened = false;
    return *this;
}

void TraceWriter::End() {
    _buffer += "}\n";
    if (!_out) {
        // Without an output the text would otherwise pile up for the whole run; clearing keeps the
        // capacity for the next record.
        _buffer.clear();
    } else if (_buffer.size() >= kFlushThreshold) {
        Flush();
    }
}

bool TraceWriter::Flush() {
    if (!_out) return true;
    _out->write(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
    _out->flush();
    _buffer.clear();
    return static_cast<bool>(*_out);
}

void TraceWriter::Key(std::string_view key) {
    if (_objectOpened) {
        _objectOpened = false;
    } else {
        _buffer += ',';
    }
    String(key);
    _buffer += ':';
}

void TraceWriter::String(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    _buffer += '"';
    for (const char c : text) {
        switch (c) {
            case '"': _buffer += "\\\""; break;
            case '\\': _buffer += "\\\\"; break;
            case '\n': _buffer += "\\n"; break;
            case '\r': _buffer += "\\r"; break;
            case '\t': _buffer += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    _buffer += "\\u00";
                    _buffer += kHex[(c >> 4) & 0xF];
                    _buffer += kHex[c & 0xF];
                } else {
                    _buffer += c;
                }
        }
    }
    _buffer += '"';
}

template <class Value>
void TraceWriter::Number(Value value) {
    if constexpr (std::is_floating_point_v<Value>) {
        // JSON has no NaN or infinity, so they would make the line unreadable to a parser.
        if (!std::isfinite(value)) {
            _buffer += "null";
            return;
        }
    }
    // Must also hold the longest 64-bit integers: -9223372036854775808 takes 20 characters.
    char digits[engine::kShortestNumberChars];
    if constexpr (std::is_floating_point_v<Value>) {
        _buffer.append(digits, engine::WriteShortestNumber(digits, value));
    } else {
        _buffer.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
}

}  // namespace app
