#pragma once
// The local wall-clock time that analytics and attribution records are stamped with. The clock is
// handed in, so that a headless run can set it.

#include <chrono>
#include <functional>
#include <string>

namespace sdk {

using LocalMilliseconds = std::chrono::local_time<std::chrono::milliseconds>;
using RecordClock = std::function<LocalMilliseconds()>;

/// "YYYY-MM-DDTHH:MM:SS.mmm", local time without a zone, e.g. "2024-03-10T12:00:00.250".
[[nodiscard]] std::string FormatRecordTime(LocalMilliseconds time);

}  // namespace sdk
