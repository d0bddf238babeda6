#pragma once
// An output stream that passes everything on to another and counts the lines written through it:
// the soak counts the warnings and errors the game reports this way while still showing them.

#include <ostream>
#include <streambuf>

namespace app::soak {

class LineCountingBuffer : public std::streambuf {
public:
    explicit LineCountingBuffer(std::ostream& target) : _target(target) {}

    [[nodiscard]] int Lines() const { return _lines; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') ++_lines;
        _target.put(traits_type::to_char_type(c));
        return _target ? c : traits_type::eof();
    }
    int sync() override { return _target.flush() ? 0 : -1; }

private:
    std::ostream& _target;
    int _lines = 0;
};

/// The buffer is a base listed before std::ostream, so it exists before the stream uses it.
class CountingStream final : private LineCountingBuffer, public std::ostream {
public:
    explicit CountingStream(std::ostream& target) : LineCountingBuffer(target), std::ostream(this) {}

    using LineCountingBuffer::Lines;
};

}  // namespace app::soak
