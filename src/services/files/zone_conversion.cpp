#include "services/files/zone_conversion.h"

#include "base/dates/time_text.h"
#include "platform/files/file_time.h"

namespace {

constexpr int kMinute = 60;  // In seconds.
constexpr int kHour = 60;    // In minutes.

// A bias is the number of minutes that a zone's clocks are behind.
constexpr int kCentralEuropeanBias = -kHour;

struct Zone {
    int bias = 0;
    int daylightBias = -kHour;
    bool isSummerNow = false;
};

Zone ChooseZone(Flags<DateOption> options) {
    using enum DateOption;
    if (!options.Has(ExplicitZone) || !options.Any(SystemZone | SystemDaylight | Reverse))
        return {};
    TIME_ZONE_INFORMATION system{};
    const DWORD state = GetTimeZoneInformation(&system);
    return {system.Bias, system.DaylightBias, state == TIME_ZONE_ID_DAYLIGHT};
}

int HourOffsetOf(Flags<DateOption> options) {
    constexpr int kSignBit = 0x10;
    return (static_cast<int>((options & DateOption::HourOffset).Bits()) ^ kSignBit) - kSignBit;
}

void ApplyBias(ZonedTime& time, int bias) { time.ticks -= bias * kMinute * kTicksPerSecond; }

void ApplyExplicitZone(ZonedTime& time, const Zone& zone, Flags<DateOption> options) {
    using enum DateOption;
    int bias = zone.bias;
    if (options.Has(Reverse)) {
        time.seconds += (zone.bias - kCentralEuropeanBias) * kMinute;
        bias = kCentralEuropeanBias - (options.Any(SystemZone | SystemDaylight) ? 0 : zone.bias);
        if (zone.isSummerNow) {
            bias += kHour;
            time.seconds += zone.daylightBias * kMinute;
        }
    }
    ApplyBias(time, bias - HourOffsetOf(options) * kHour);
}

void ApplyWindowsZone(ZonedTime& time) {
    const FILETIME utc = ToFileTime(time.ticks);
    if (FILETIME local; FileTimeToLocalFileTime(&utc, &local)) time.ticks = ToTicks(local);
}

SYSTEMTIME CalendarOf(int64_t ticks) {
    const FILETIME time = ToFileTime(ticks);
    SYSTEMTIME calendar;
    return ticks >= 0 && FileTimeToSystemTime(&time, &calendar) ? calendar : SYSTEMTIME();
}

struct LocalReading {
    int64_t seconds;
    bool isSummer;
};

LocalReading ReadAsLocalTime(const SYSTEMTIME& calendar, int daysBefore = 0) {
    tm fields{.tm_sec = calendar.wSecond,
              .tm_min = calendar.wMinute,
              .tm_hour = calendar.wHour,
              .tm_mday = calendar.wDay - daysBefore,
              .tm_mon = calendar.wMonth - 1,
              .tm_year = calendar.wYear - kBaseYear,
              .tm_isdst = -1};
    const int64_t seconds = _mktime64(&fields);
    return {seconds, fields.tm_isdst > 0};
}

bool MayChangeClocks(const SYSTEMTIME& day, Flags<DateOption> options) {
    constexpr int kMarch = 3, kOctober = 10, kLastWeek = 24, kSunday = 0;
    if (day.wMonth == kMarch) return options.Has(DateOption::MarchChanges);
    return day.wMonth == kOctober && day.wDay >= kLastWeek && day.wDayOfWeek == kSunday;
}

}  // namespace

ZonedTime ConvertToZone(int64_t ticks, Flags<DateOption> options) {
    using enum DateOption;
    ZonedTime time{.ticks = ticks, .seconds = SecondsSince1970(ticks)};
    const Zone zone = ChooseZone(options);
    if (options.Has(SystemDaylight) && zone.isSummerNow) options.Set(DaylightOfDate);
    options.Has(ExplicitZone) ? ApplyExplicitZone(time, zone, options) : ApplyWindowsZone(time);

    const SYSTEMTIME day = CalendarOf(time.ticks);
    const LocalReading reading = ReadAsLocalTime(day);
    const bool dayBeganInSummer =
        MayChangeClocks(day, options) ? ReadAsLocalTime(day, 1).isSummer : reading.isSummer;
    if (dayBeganInSummer && options.Has(DaylightInBoth)) {
        ApplyBias(time, zone.daylightBias);
        time.seconds -= zone.daylightBias * kMinute;
    }
    if (reading.isSummer && options.Has(ExplicitZone | DaylightOfDate)) {
        ApplyBias(time, zone.daylightBias);
    }
    time.calendar = CalendarOf(time.ticks);
    time.secondsFromCalendar = reading.seconds;
    return time;
}
