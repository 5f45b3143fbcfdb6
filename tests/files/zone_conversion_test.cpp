// CTest runs this in Central European time.
#include "services/files/zone_conversion.h"

#include <gtest/gtest.h>

#include "platform/files/file_time.h"

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kWinterNoon = 1'579'089'600;  // 15 January 2020, 12:00 UTC
constexpr int64_t kSummerNoon = 1'594'814'400;  // 15 July

TEST(ZoneConversion, MovesClockAndSecondsAsTheOptionsSay) {
    TIME_ZONE_INFORMATION zone;
    const int summerNow = GetTimeZoneInformation(&zone) == TIME_ZONE_ID_DAYLIGHT;
    ASSERT_EQ(zone.Bias, -60);

    const struct {
        int64_t seconds;
        uint32_t options;
        int hour;
        int secondsMovedByHours;
    } cases[] = {
        {kWinterNoon, 0, 13 + summerNow, 0},
        {kSummerNoon, 0, 13 + summerNow, 0},
        {kSummerNoon, 0x100, 12, 0},
        {kSummerNoon, 0x140, 13, 0},
        {kSummerNoon, 0x15F, 12, 0},
        {kWinterNoon, 0x160, 13, 0},
        {kSummerNoon, 0x160, 14, 0},
        {kSummerNoon, 0x180, 13 + summerNow, 0},
        {kWinterNoon, 0x540, 13, 0},
        {kSummerNoon, 0x540, 14, 1},
        {kWinterNoon, 0x300, 12 - summerNow, -summerNow},
        {kWinterNoon, 0x340, 13 - summerNow, -summerNow},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.seconds << " 0x" << std::hex << test.options);
        const ZonedTime time = ConvertToZone(kTicksAt1970 + test.seconds * kTicksPerSecond,
                                             Flags<DateOption>::FromBits(test.options));
        EXPECT_EQ(time.calendar.wHour, test.hour);
        EXPECT_EQ(time.seconds, test.seconds + test.secondsMovedByHours * kHour);
    }

    const int64_t ticks = kTicksAt1970 + kSummerNoon * kTicksPerSecond;
    EXPECT_EQ(ConvertToZone(ticks, DateOption::ExplicitZone).secondsFromCalendar,
              kSummerNoon - 2 * kHour);
}

}  // namespace
