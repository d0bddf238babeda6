#include "engine/core/ReadNumber.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Longer than any number a person or our own writer puts in a file, short enough for the stack.
constexpr long kLongestNumber = 63;

void ParseText(const char* text, char** end, float& value) { value = std::strtof(text, end); }
void ParseText(const char* text, char** end, double& value) { value = std::strtod(text, end); }

template <class Number>
const char* Read(const char* first, const char* last, Number& value) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') return nullptr;
    char text[kLongestNumber + 1];
    const long length = std::min<long>(last - first, kLongestNumber);
    std::copy(first, first + length, text);
    text[length] = '\0';
    // strto* also take hexadecimal, which a decimal reader must refuse.
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return nullptr;
    char* end = nullptr;
    errno = 0;
    Number read{};
    ParseText(text, &end, read);
    // Too large for the type is out of range; too small reads as the nearest value, zero included.
    if (end == text || (errno == ERANGE && std::isinf(read))) return nullptr;
    value = read;
    return first + (end - text);
}

}  // namespace

const char* ReadNumber(const char* first, const char* last, float& value) { return Read(first, last, value); }
const char* ReadNumber(const char* first, const char* last, double& value) { return Read(first, last, value); }

}  // namespace engine
