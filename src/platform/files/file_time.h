// The time stamps of files as plain numbers: ticks of 100 nanoseconds since 1601.
#pragma once

#include "platform/win32.h"

#include <bit>
#include <cstdint>

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksAt1970 = 11'644'473'600 * kTicksPerSecond;

constexpr int64_t ToTicks(FILETIME time) { return std::bit_cast<int64_t>(time); }
constexpr FILETIME ToFileTime(int64_t ticks) { return std::bit_cast<FILETIME>(ticks); }

constexpr int64_t SecondsSince1970(int64_t ticks) {
    return ticks / kTicksPerSecond - kTicksAt1970 / kTicksPerSecond;
}
