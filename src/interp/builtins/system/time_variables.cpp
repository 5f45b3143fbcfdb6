// The system variables that tell the time and the date.
//
// Their argument chooses a moment: now, a packed date, or a count of seconds since 1970. Each also
// spreads that moment over the result cells.

#include <intrin.h>
#include <sys/timeb.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "base/dates/easter.h"
#include "base/dates/time_text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "platform/system/elapsed_time.h"
#include "platform/win32.h"

namespace {

// Every argument below 0x20 means now. Only 1 asks for UTC fields; the others below 0x20, and all
// second counts, are broken down as local time.
constexpr uint32_t kNowInUtc = 1;
constexpr uint32_t kFirstPackedDate = 0x20;
// Values from 0x20 to 0xFFFFF are read as packed dates, so a second count that falls in the first
// twelve days of 1970 cannot be given.
constexpr uint32_t kFirstSecondCount = 0x100000;

// A packed date is ((year - 1900) * 16 + month) * 32 + day.
constexpr int kPackedMonths = 16;
// 15 March 2024 packs to (124 * 16 + 3) * 32 + 15 = 63599. Unpacked, 63599 % 32 is day 15, 63599 /
// 32 = 1987, 1987 % 16 is month 3, and 1987 / 16 is 124 years after 1900.
constexpr int kPackedDays = 32;

// What _mktime64 returns for a date it cannot express.
constexpr int64_t kNoSuchTime = -1;

// Positions in the result cells, which macros rely on. The file time takes two cells, 3 and 4, and
// the eleven fields from cell 5 on end at 15, just before the UTC offset. A twelfth field would
// overwrite it.
enum Cell {
    kTextWeekdayCell = 0,
    kSecondsCell = 2,
    kFileTimeCells = 3,
    kFirstFieldCell = 5,
    kUtcOffsetCell = 16,
    kSecondOfDayCell = 17,
};

// Goes into tm_isdst. Unknown lets the C library decide whether summer time applied on that date.
// No declares midnight to be standard time, which _mktime64 turns into 01:00 if summer time was in
// force.
enum class SummerTime { Unknown = -1, No = 0 };

struct Moment {
    int64_t seconds = 0;
    int milliseconds = 0;
    int zoneBias = 0;  // Minutes west of Greenwich.
    // Empty when the C library cannot break the seconds down. A packed date has fields even if its
    // seconds are kNoSuchTime, so test both before relying on the weekday.
    std::optional<tm> fields;
};

// The clock is read for each argument, since zoneBias is taken from the present settings even when
// the moment itself is given.
Moment ChooseMoment(uint32_t n, SummerTime ofPackedDate) {
    __timeb64 now;
    _ftime64(&now);
    Moment moment{now.time, n < kFirstPackedDate ? now.millitm : 0, now.timezone};
    if (n >= kFirstSecondCount) moment.seconds = n;

    if (n >= kFirstPackedDate && n < kFirstSecondCount) {
        const auto packed = static_cast<int>(n);
        // The hours, minutes and seconds stay zero, so a packed date means midnight, local time.
        moment.fields = tm{.tm_mday = packed % kPackedDays,
                           .tm_mon = packed / kPackedDays % kPackedMonths - 1,
                           .tm_year = packed / kPackedDays / kPackedMonths,
                           .tm_isdst = static_cast<int>(ofPackedDate)};
        // This also rewrites the fields: it works out the weekday and the day of the year, and
        // carries a day that is out of range into the neighbouring month.
        moment.seconds = _mktime64(&*moment.fields);
    } else if (const tm* fields = (n == kNowInUtc ? _gmtime64 : _localtime64)(&moment.seconds)) {
        // Copied at once, because the C library reuses the buffer behind this pointer in its next
        // conversion.
        moment.fields = *fields;
    }
    return moment;
}

FILETIME FieldsAsFileTime(const tm& t) {
    const auto word = [](int value) { return static_cast<WORD>(value); };
    const SYSTEMTIME time{.wYear = word(t.tm_year + kBaseYear),
                          .wMonth = word(t.tm_mon + 1),
                          .wDay = word(t.tm_mday),
                          .wHour = word(t.tm_hour),
                          .wMinute = word(t.tm_min),
                          .wSecond = word(t.tm_sec)};
    // Zeroed first, so that a date which SystemTimeToFileTime refuses gives 0 and not chance
    // bytes.
    FILETIME fileTime{};
    SystemTimeToFileTime(&time, &fileTime);
    return fileTime;
}

enum class FileTimeZone { Local, Utc };

// The zone counts only for a moment that was given. For now the file time is UTC in either case.
void StoreMoment(ResultCells& cells, const Moment& moment, uint32_t n, FileTimeZone zone) {
    // Cut to 32 bits. !SystemTime returns the full count as its value.
    cells.results[kSecondsCell] = static_cast<int32_t>(moment.seconds);
    if (!moment.fields) return;

    const tm& t = *moment.fields;
    // The order is that of the cells from kFirstFieldCell on: the bias lands in 5, the seconds in
    // 7, the year in 12 and the summer time flag in 15. Months are stored from 1, but weekdays and
    // days of the year from 0.
    const int32_t fields[] = {
        moment.zoneBias, moment.milliseconds,   t.tm_sec,  t.tm_min,  t.tm_hour, t.tm_mday,
        t.tm_mon + 1,    t.tm_year + kBaseYear, t.tm_wday, t.tm_yday, t.tm_isdst};
    std::ranges::copy(fields, &cells.results[kFirstFieldCell]);

    const FILETIME local = FieldsAsFileTime(t);
    FILETIME fileTime = local;
    if (n < kFirstPackedDate) {
        // Read afresh from the system, because the fields hold only whole seconds. It may
        // therefore be a little later than the seconds cell.
        GetSystemTimeAsFileTime(&fileTime);
    } else if (zone == FileTimeZone::Utc) {
        LocalFileTimeToFileTime(&local, &fileTime);
    }
    StoreUnaligned(&cells.results[kFileTimeCells], fileTime);
}

// Takes the fields by value, as _mkgmtime64 may change them.
void StoreUtcOffset(ResultCells& cells, int64_t seconds, tm fields) {
    cells.results[kUtcOffsetCell] = cells.results[kSecondOfDayCell] = 0;
    if (seconds == kNoSuchTime) return;
    // 12:30:15 gives (12 * 60 + 30) * 60 + 15 = 45015.
    cells.results[kSecondOfDayCell] = (fields.tm_hour * 60 + fields.tm_min) * 60 + fields.tm_sec;
    // Reading local fields as if they were UTC shows how far local time is from UTC. One hour east
    // of Greenwich, noon is 11:00 UTC, so the offset is -3600; that is why the cell is marked as
    // signed.
    cells.results[kUtcOffsetCell] = static_cast<int32_t>(seconds - _mkgmtime64(&fields));
    cells.signedResults |= 1 << kUtcOffsetCell;
}

// !SystemTime[moment]
Error SystemTime(Invocation& invocation) {
    // The selectors run from -6 to -2. They return a bare clock value and leave the result cells
    // as they were; any other argument goes on to ChooseMoment.
    enum Clock { kCounter = -6, kTicks, kSecondsOfFineClock, kSeconds, kNone };
    ResultCells& cells = invocation.Cells();
    cells.signedResults = 0;
    switch (invocation.Int(0)) {
        case kCounter: return invocation.Return(static_cast<double>(ReadPerformanceCounter()));
        case kTicks: return invocation.Return(GetTickCount());
        case kSecondsOfFineClock:
        case kSeconds: return invocation.Return(static_cast<double>(_time64(nullptr)));
        case kNone: return invocation.Return(0);
    }
    const Moment moment = ChooseMoment(invocation.UInt32(0), SummerTime::No);
    StoreMoment(cells, moment, invocation.UInt32(0), FileTimeZone::Utc);
    if (moment.fields) StoreUtcOffset(cells, moment.seconds, *moment.fields);
    return invocation.Return(static_cast<double>(moment.seconds));
}

std::string_view WeekdayLetters(const Moment& moment, TimeForm form) {
    // Without a successful _mktime64 the weekday of a packed date was never computed.
    if (!moment.fields || moment.seconds == kNoSuchTime) return "??";
    const std::string_view days = form == TimeForm::German ? "SoMoDiMiDoFrSa" : "SuMoTuWeThFrSa";
    // Sunday is 0. Wednesday, 3, starts at character 6: Mi or We.
    return days.substr(2 * moment.fields->tm_wday, 2);
}

// Relies on every form of FormatTime putting the date into its first ten characters.
constexpr size_t kDateOnly = 10;

// !Time[moment], !Date[moment] and their relatives
template <TimeForm kForm, size_t kLength = std::string::npos>
Error TimeText(Invocation& invocation) {
    ResultCells& cells = invocation.Cells();
    cells.signedResults = 0;
    const Moment moment = ChooseMoment(invocation.UInt32(0), SummerTime::Unknown);
    StoreMoment(cells, moment, invocation.UInt32(0), FileTimeZone::Local);
    cells.SetStrResult(WeekdayLetters(moment, kForm));
    if (!moment.fields) return invocation.ReturnText(kNoTimeText);
    cells.results[kTextWeekdayCell] = moment.fields->tm_wday;
    return invocation.ReturnText(FormatTime(*moment.fields, kForm).substr(0, kLength));
}

// !EasterDay[year]
Error EasterDay(Invocation& invocation) {
    const int64_t year = invocation.Int(0);
    const auto [month, day] = ComputeEaster(static_cast<unsigned>(std::abs(year)));
    // A year of zero or less asks for a readable number instead of a packed date: -2024 gives 331
    // for 31 March, while 2024 gives 63615, which !Date accepts.
    if (year <= 0) return invocation.Return(month * 100 + day);
    const int64_t packed = ((year - kBaseYear) * kPackedMonths + month) * kPackedDays + day;
    return invocation.Return(static_cast<double>(packed));
}

// !WinTime
Error WinTime(Invocation& invocation) { return invocation.Return(GetTickCount() / 1000.0); }

// !RelTime[mode]
Error RelTime(Invocation& invocation) {
    // A mode out of range becomes the nearest valid one, so the cast below cannot make an unknown
    // ClockMode.
    const int32_t mode = std::clamp(invocation.Int(0), 0, static_cast<int32_t>(ClockMode::Lap));
    return invocation.Return(ElapsedSeconds(static_cast<ClockMode>(mode)));
}

// !TSC
Error TimeStampCounter(Invocation& invocation) {
    // The two counters take two cells each. Each __cpuid call fills four, so leaf 1 ends at 27,
    // right before leaf 0.
    enum Cell { kCycles = 0, kCounter = 2, kModel = 4, kUnused = 6, kLeaf1 = 24, kLeaf0 = 28 };
    // Read first, so that the slower calls below do not count towards it.
    const uint64_t cycles = __rdtsc();
    ResultCells& cells = invocation.Cells();
    cells.signedResults = 0;
    StoreUnaligned(&cells.results[kCycles], cycles);
    StoreUnaligned(&cells.results[kCounter], ReadPerformanceCounter());
    __cpuid(&cells.results[kLeaf0], 0);
    __cpuid(&cells.results[kLeaf1], 1);
    std::copy_n(&cells.results[kLeaf1], 2, &cells.results[kModel]);
    cells.results[kUnused] = 0;
    // A double is exact only up to 2^53; cells 0 and 1 keep all 64 bits.
    return invocation.Return(static_cast<double>(cycles));
}

constexpr SystemVariable kTimeVariables[] = {
    {SysVar::SystemTime, SystemTime},
    {SysVar::Time, TimeText<TimeForm::German>},
    {SysVar::TimeE, TimeText<TimeForm::English>},
    {SysVar::TimeF, TimeText<TimeForm::FileName>},
    {SysVar::Date, TimeText<TimeForm::German, kDateOnly>},
    {SysVar::DateE, TimeText<TimeForm::English, kDateOnly>},
    {SysVar::DateF, TimeText<TimeForm::FileName, kDateOnly>},
    {SysVar::EasterDay, EasterDay},
    {SysVar::WinTime, WinTime},
    {SysVar::RelTime, RelTime},
    {SysVar::TSC, TimeStampCounter},
};

}  // namespace

void RegisterTimeVariables() { RegisterSystemVariables(kTimeVariables); }
