/*
 * Reads JSON text in one forward pass by recursive descent and builds the nlohmann value in place,
 * giving up at the first thing it does not accept. Document reads a single value and the
 * whitespace around it; Value chooses a method by the first character, and Object and Array call
 * Value again for their contents with one level less to spend. Number tries a 64-bit integer, then
 * ExactDecimal, then ReadNumber. The methods share one cursor, which a failure leaves where it
 * stopped, so a false result has to go straight up to Document.
 */
#include "engine/content/WellFormedJson.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/ReadNumber.h"

namespace engine {

namespace {

using nlohmann::json;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects a code point up to U+10FFFF that is no surrogate, which Escape ensures. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Decimal digits as an integer, as long as they fit one.
struct Digits {
    std::uint64_t value = 0;
    int count = 0;

    void Add(char digit) {
        // Any 19 digits fit 64 bits, so the value cannot overflow. Later digits are counted but
        // not stored, and a count above 19 tells the caller that the value is incomplete.
        if (++count <= std::numeric_limits<std::uint64_t>::digits10) {
            value = value * 10 + static_cast<unsigned>(digit - '0');
        }
    }
};

// Exponents with more digits than this are far beyond any double either way.
constexpr int kLongestExponent = 4;
// Stands in for any longer exponent. It is far outside the powers ExactDecimal takes, and a
// fraction long enough to bring the sum back in range has too many digits for it anyway.
constexpr int kFarExponent = 100000;

// The digits times ten to `power`, exactly as strtod rounds it, when that is a single correctly
// rounded product or quotient of two values a double holds exactly: digits below 2^53 and a power
// of ten up to 10^22. Most numbers people write are such.
std::optional<double> ExactDecimal(const Digits& digits, int power) {
    constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << std::numeric_limits<double>::digits;
    constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kLargestExactPower = static_cast<int>(std::size(kPowersOfTen)) - 1;
    // 2^53 itself passes, since a double holds it exactly. The count is tested as well because a
    // cut-off value could look small enough, for instance after many leading zeros.
    if (digits.count > std::numeric_limits<std::uint64_t>::digits10 || digits.value > kExactIntegers) {
        return std::nullopt;
    }
    if (power < -kLargestExactPower || power > kLargestExactPower) return std::nullopt;
    const auto significand = static_cast<double>(digits.value);
    // Negative powers divide because 0.01 has no exact double while 100 has: 1.25 arrives as 125
    // with power -2 and gives 125 / 100, rounded once.
    return power < 0 ? significand / kPowersOfTen[-power] : significand * kPowersOfTen[power];
}

// A cursor over text it does not own, so the text must outlive it. After a failure the output may
// be half filled; Document drops it then.
class Reader {
public:
    explicit Reader(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    std::optional<json> Document(std::size_t maxNesting) {
        json root;
        SkipWhitespace();
        if (!Value(root, maxNesting)) return std::nullopt;
        SkipWhitespace();
        // Anything left after the root refuses the text, so "1 2" gives nothing although "1" was
        // read.
        if (_at != _end) return std::nullopt;
        return root;
    }

private:
    // `levelsLeft` is how many arrays or objects may still open, this value included.
    bool Value(json& out, std::size_t levelsLeft) {
        if (_at == _end) return false;
        switch (*_at) {
            case '{':
                // The limit also bounds this reader's own recursion. With one level, [1] is read,
                // but [[1]] fails because the inner array finds none left.
                return levelsLeft > 0 && Object(out, levelsLeft - 1);
            case '[':
                return levelsLeft > 0 && Array(out, levelsLeft - 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                out = true;
                return Word("true");
            case 'f':
                out = false;
                return Word("false");
            case 'n':
                out = nullptr;
                return Word("null");
            default:
                // Any other character ends up here, and Number refuses it unless it is a minus
                // sign or a digit.
                return Number(out);
        }
    }

    bool Object(json& out, std::size_t levelsLeft) {
        ++_at;
        // Starting from a fresh object matters for repeated keys: in {"a":{"b":1},"a":{"c":2}} the
        // second value replaces the first instead of merging with it.
        out = json::object();
        json::object_t& members = *out.get_ptr<json::object_t*>();
        SkipWhitespace();
        // The empty object is settled before the loop, so inside it a key must follow each comma
        // and {"a":1,} is refused.
        if (Take('}')) return true;
        do {
            SkipWhitespace();
            std::string key;
            if (_at == _end || *_at != '"' || !String(key)) return false;
            SkipWhitespace();
            if (!Take(':')) return false;
            SkipWhitespace();
            // A repeated key keeps its last value, as the general parser does.
            if (!Value(members[std::move(key)], levelsLeft)) return false;
            SkipWhitespace();
        } while (Take(','));
        return Take('}');
    }

    bool Array(json& out, std::size_t levelsLeft) {
        ++_at;
        out = json::array();
        json::array_t& elements = *out.get_ptr<json::array_t*>();
        SkipWhitespace();
        if (Take(']')) return true;
        do {
            SkipWhitespace();
            // The reference to the new element stays valid while Value fills it, because this
            // array does not grow again until Value returns.
            if (!Value(elements.emplace_back(), levelsLeft)) return false;
            SkipWhitespace();
        } while (Take(','));
        return Take(']');
    }

    // From the opening quote to past the closing one. Control characters and malformed UTF-8
    // (overlong forms, surrogates, beyond U+10FFFF) are refused, as the general parser refuses them.
    bool String(std::string& out) {
        ++_at;
        for (;;) {
            // Plain bytes are copied a whole run at a time; only a quote, a backslash, a refused
            // byte or the end of the text breaks the run.
            const char* run = _at;
            while (_at != _end && *_at != '"' && *_at != '\\' && static_cast<unsigned char>(*_at) >= 0x20) {
                if (static_cast<unsigned char>(*_at) < 0x80) {
                    ++_at;
                } else if (!SkipUtf8Sequence()) {
                    return false;
                }
            }
            out.append(run, _at);
            if (_at == _end || static_cast<unsigned char>(*_at) < 0x20) return false;
            // After the check above the byte is either a quote or a backslash. It is consumed in
            // both cases, so Escape starts behind the backslash.
            if (*_at++ == '"') return true;
            if (!Escape(out)) return false;
        }
    }

    // Moves past one multi-byte character, or returns false with the cursor unmoved. The lead byte
    // sets the length and, for some leads, a narrower range for the second byte: E0 needs at least
    // A0 to rule out overlong forms, ED at most 9F to rule out surrogates, F4 at most 8F to stay
    // within U+10FFFF.
    bool SkipUtf8Sequence() {
        const auto lead = static_cast<unsigned char>(*_at);
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        int continuations = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The lead byte counts too, so the remaining text must be longer than the number of
        // continuation bytes.
        if (_end - _at <= continuations) return false;
        for (int i = 1; i <= continuations; ++i) {
            const auto next = static_cast<unsigned char>(_at[i]);
            if (next < low || next > high) return false;
            // The narrowed range holds for the second byte alone; later ones may be anything from
            // 80 to BF.
            low = 0x80;
            high = 0xBF;
        }
        _at += continuations + 1;
        return true;
    }

    // After the backslash.
    bool Escape(std::string& out) {
        if (_at == _end) return false;
        switch (*_at++) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        std::uint32_t codePoint = 0;
        // A low surrogate is valid only as the second half of a pair, so one that comes first is
        // refused.
        if (!Hex4(codePoint) || (codePoint >= 0xDC00 && codePoint <= 0xDFFF)) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, codePoint);
        return true;
    }

    // Adds four hex digits to `value`, which must start at zero; the result then fits 16 bits.
    bool Hex4(std::uint32_t& value) {
        if (_end - _at < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(*_at++);
            if (digit < 0) return false;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // Integers become unsigned (no sign) or signed 64-bit values while they fit, anything else a
    // double, as in the general parser.
    bool Number(json& out) {
        const char* start = _at;
        const bool negative = Take('-');
        if (_at == _end || !IsDigit(*_at)) return false;
        Digits significand;
        if (*_at == '0') {
            // Takes just one digit after a leading zero. In 012 the rest stays unread, and the
            // caller refuses it because it expects a comma, a closing bracket or the end.
            significand.Add(*_at++);
        } else {
            ReadDigits(significand);
        }
        bool integral = true;
        int fractionDigits = 0;
        if (Take('.')) {
            integral = false;
            if (_at == _end || !IsDigit(*_at)) return false;
            // Fraction digits continue the same significand, and their count lowers the power
            // later: 12.50 becomes 1250 with two fraction digits.
            fractionDigits = ReadDigits(significand);
        }
        int exponent = 0;
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            integral = false;
            ++_at;
            const bool negativeExponent = Take('-');
            if (!negativeExponent) Take('+');
            if (_at == _end || !IsDigit(*_at)) return false;
            Digits power;
            ReadDigits(power);
            exponent = power.count > kLongestExponent ? kFarExponent : static_cast<int>(power.value);
            if (negativeExponent) exponent = -exponent;
        }
        if (integral) {
            if (negative) {
                std::int64_t value = 0;
                // The digits were checked above, so this fails only when the value is out of
                // range, and the number then goes on as a double. "-0" becomes the integer 0 here,
                // while "-0.0" takes the path below and keeps its sign.
                if (std::from_chars(start, _at, value).ec == std::errc{}) {
                    out = value;
                    return true;
                }
            } else {
                std::uint64_t value = 0;
                if (std::from_chars(start, _at, value).ec == std::errc{}) {
                    out = value;
                    return true;
                }
            }
        }
        // For 6.02e3 the significand is 602 and the power 3 - 2 = 1, which gives 6020.
        if (const std::optional<double> quick = ExactDecimal(significand, exponent - fractionDigits)) {
            out = negative ? -*quick : *quick;
            return true;
        }
        // strtod, as in the general parser; a number too long for it is left to that parser.
        double value = 0.0;
        // Accepted only if ReadNumber stops exactly where this scan did, so both agree on where
        // the number ends.
        if (ReadNumber(start, _at, value) != _at) return false;
        out = value;
        return true;
    }

    // Returns how many digits were read, including those Digits no longer stores, so the fraction
    // length stays right.
    int ReadDigits(Digits& digits) {
        const char* first = _at;
        while (_at != _end && IsDigit(*_at)) digits.Add(*_at++);
        return static_cast<int>(_at - first);
    }

    bool Word(std::string_view word) {
        // The length is compared first, so the view cannot reach past the end of the text.
        if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        return true;
    }

    // Moves only on a match, which lets callers probe for optional characters such as a sign or a
    // decimal point.
    bool Take(char c) {
        if (_at == _end || *_at != c) return false;
        ++_at;
        return true;
    }

    void SkipWhitespace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    // The unread text runs from here up to, but not including, `_end`. No terminating zero is
    // assumed, so each read needs a bounds check first.
    const char* _at;
    const char* _end;
};

}  // namespace

std::optional<json> ReadWellFormedJson(std::string_view text, std::size_t maxNesting) {
    return Reader(text).Document(maxNesting);
}

}  // namespace engine
