// Turns a file's time stamp into the time of a zone, in the ways that GetFileDate offers.
//
// Windows itself applies today's daylight saving to every date. The options let a macro apply that
// of the date instead, none at all, or a fixed offset.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "platform/win32.h"

enum class DateOption : uint32_t {
    HourOffset = 0x1F,       // A signed number of five bits, for ExplicitZone.
    DaylightOfDate = 0x20,   // With ExplicitZone: adds the daylight hour on dates that have it.
    SystemZone = 0x40,       // With ExplicitZone: starts from the system's standard time,
    SystemDaylight = 0x80,   // and the same with DaylightOfDate while it is summer.
    ExplicitZone = 0x100,    // Starts from UTC instead of letting Windows convert.
    Reverse = 0x200,         // Moves the count of seconds, taking it as Central European time.
    DaylightInBoth = 0x400,  // Adds the daylight hour to the count of seconds too.
    MarchChanges = 0x800,    // In March, the day before decides about DaylightInBoth.
    PlainSeconds = 0x1000,   // A time given as ">seconds" does not invert the three above.
    OneElement = 0x10000,
    WriteBack = 0x200000,
    ResultFromCalendar = 0x400000,
    Use1970 = 0x40000000,
};
DECLARE_FLAGS(DateOption);

struct ZonedTime {
    int64_t ticks;
    SYSTEMTIME calendar;  // Of the ticks; zeros for a time that has no date.
    int64_t seconds;      // Since 1970. Those of the time stamp, unless an option has moved them.
    int64_t secondsFromCalendar;  // What the zone's time means if it is read as local time.
};

ZonedTime ConvertToZone(int64_t ticks, Flags<DateOption> options);
