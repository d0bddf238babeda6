#include "game/services/DateTicks.h"

#include <cassert>
#include <charconv>

namespace {

using namespace std::chrono;

constexpr local_days kTicksEpoch{year{1} / January / 1};
constexpr LocalTicks kLatest = local_days{year{10000} / January / 1} - DateTicks{1};

}  // namespace

std::string FormatDateTicks(LocalTicks time) {
    assert(time >= kTicksEpoch && time <= kLatest && "date outside years 1 to 9999");
    return std::to_string((time - kTicksEpoch).count());
}

std::optional<LocalTicks> ParseDateTicks(std::string_view text) {
    std::int64_t count = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (error != std::errc{} || stop != end || count < 0) return std::nullopt;
    const LocalTicks time = kTicksEpoch + DateTicks{count};
    // A marked count (top bits set) lies beyond the last representable date, so this rejects it too.
    if (time > kLatest) return std::nullopt;
    return time;
}
