#pragma once
// Writes the trace: JSON Lines, one record per line, each starting with the frame, the run's
// unscaled time and the record type, then the record's own fields in the order they are added.
// Records are built in one buffer that is reused and written out in large blocks, so tracing
// costs no allocation per record.
//
//   writer.Begin("state").Field("state", "Move").End();
//   -> {"frame":12,"t":0.2,"type":"state","state":"Move"}
//   writer.Begin("analytics").BeginObject("params").Field("count", 1).EndObject().End();
//   -> {"frame":12,"t":0.2,"type":"analytics","params":{"count":1}}

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace app {

class TraceWriter {
public:
    /// Records go to `out`; with null they are built and dropped (a run without --trace).
    explicit TraceWriter(std::ostream* out);
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter();

    /// Whether records go anywhere; without an output, a record that is costly to build (a
    /// label's object path, every frame) can be skipped.
    [[nodiscard]] bool Recording() const { return _out != nullptr; }

    /// The frame and unscaled seconds stamped on the records that follow.
    void SetFrame(std::int64_t frame, double seconds);

    /// Opens a record of `type`; finish it with End.
    TraceWriter& Begin(std::string_view type);
    TraceWriter& Field(std::string_view key, std::string_view value);
    TraceWriter& Field(std::string_view key, const char* value) { return Field(key, std::string_view{value}); }
    TraceWriter& Field(std::string_view key, std::int64_t value);
    TraceWriter& Field(std::string_view key, int value) { return Field(key, static_cast<std::int64_t>(value)); }
    TraceWriter& Field(std::string_view key, std::uint64_t value);
    /// Shortest text that reads back as the same float; null for NaN and infinities.
    TraceWriter& Field(std::string_view key, float value);
    TraceWriter& Field(std::string_view key, double value);
    TraceWriter& Field(std::string_view key, bool value);
    /// As [x, y].
    TraceWriter& Field(std::string_view key, const engine::Vector2& value);
    /// Opens an object under `key`; the fields that follow go into it until EndObject.
    TraceWriter& BeginObject(std::string_view key);
    TraceWriter& EndObject();
    /// Closes the record and hands it to the output.
    void End();

    /// Writes what is buffered; false when the output has failed (now or earlier).
    bool Flush();

private:
    void Key(std::string_view key);
    void String(std::string_view text);
    template <class Value>
    void Number(Value value);

    std::ostream* _out;
    std::string _buffer;
    std::int64_t _frame = 0;
    double _seconds = 0.0;
    /// An object was just opened: its first key takes no comma.
    bool _objectOpened = false;
};

}  // namespace app
