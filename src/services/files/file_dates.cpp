// GetFileDate and SetFileDate.
//
// Their vector holds up to three time stamps of eight bytes: written, created, last accessed.

#include <algorithm>
#include <cstdlib>

#include "interp/dispatch.h"
#include "platform/files/file_time.h"
#include "platform/files/program_folders.h"
#include "services/builtins.h"
#include "services/files/cached_files.h"
#include "services/files/io_status.h"
#include "services/files/zone_conversion.h"

namespace {

enum Stamp { kWritten, kCreated, kAccessed, kStampCount };

bool HoldsWords(const VectorBlock& vector) {
    return vector.elemType == ElemType::Int32 || vector.elemType == ElemType::UInt32;
}

bool CanHoldStamps(const VectorBlock& vector) {
    return HoldsWords(vector) || vector.elemType == ElemType::Int64;
}

// The cached file if it is the named one, and else `own`, opened for the occasion. Also a folder.
File* FindOrOpen(CachedFile& cached, File& own, std::string_view name, File::Access access) {
    const auto path = CompletePath(name);
    if (!path) return nullptr;
    // A file that is held already is used through its cached handle and not opened a second time.
    // Otherwise the pointer returned is to `own`, which the caller has to keep alive as long as it
    // uses the file.
    if (File* file = cached.Find(*path)) return file;
    // Windows gives a handle to a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    const bool opened = own.Open(*path, access, File::Share::DenyNone, File::Creation::MustExist,
                                 FILE_FLAG_BACKUP_SEMANTICS);
    return opened ? &own : nullptr;
}

// The stamps that were found, in the order of the vector. Without a file there is one: `fallback`.
std::vector<FILETIME> ReadStamps(ResultCells& cells, std::string_view name, FILETIME fallback) {
    File own;
    const File* file = FindOrOpen(g_ReadHandle, own, name, File::Access::Read);
    std::vector<FILETIME> stamps(kStampCount);
    const bool found = file && GetFileTime(file->Handle(), &stamps[kCreated], &stamps[kAccessed],
                                           &stamps[kWritten]);
    SetIoStatus(cells, found ? IoStatus::Ok : IoStatus::NotOpened);
    // With one stamp instead of three, GetFileDate overwrites only the first in the vector and
    // leaves any created and accessed stamps there alone.
    return found ? stamps : std::vector{fallback};
}

std::vector<FILETIME> ChooseStamps(ResultCells& cells, const std::string& name,
                                   const VectorBlock& vector, Flags<DateOption>& options) {
    using enum DateOption;
    if (!name.starts_with('>')) {
        const auto held = vector.Elements<FILETIME>();
        // With an empty name the stamp already in the vector is the one to convert. A vector of
        // another type, or without room for a stamp, gives a zero FILETIME as the fallback.
        const bool convertsHeld = name.empty() && CanHoldStamps(vector) && !held.empty();
        return ReadStamps(cells, name, convertsHeld ? held[kWritten] : FILETIME());
    }
    if ((options & (ExplicitZone | PlainSeconds)) == ExplicitZone) {
        constexpr auto kInverted = Reverse | DaylightInBoth | MarchChanges;
        // Flips the three bits instead of setting them, so one that the macro gave goes off.
        // `options` is a reference, so the conversion in GetFileDate works with the flipped bits.
        options = Flags<DateOption>::FromBits(options.Bits() ^ kInverted.Bits());
    }
    SetIoStatus(cells, IoStatus::Ok);
    // ">86400" gives the start of the second day of 1970. A lone ">" has no digits, which strtoll
    // reads as 0, so it gives the start of 1970.
    return {ToFileTime(kTicksAt1970 + std::strtoll(&name[1], nullptr, 10) * kTicksPerSecond)};
}

Error MakeRoomForStamps(VectorBlock*& vector, Flags<DateOption> options) {
    // A block of 32-bit words with room for a stamp is kept, whatever its size. Anything else,
    // 64-bit elements included, is replaced by a new block of eight bytes, which holds the written
    // stamp alone.
    if (HoldsWords(*vector) && !vector->Elements<FILETIME>().empty()) return Error::None;
    return options.Has(DateOption::OneElement)
               ? VectAlloc(vector, 1, ElemType::Int64, VectOption::NewBlock)
               : VectAlloc(vector, 2, ElemType::UInt32, VectOption::NewBlock);
}

void PublishDate(ResultCells& cells, int64_t result, const ZonedTime& time) {
    constexpr size_t kResultCopies = 4, kCalendarCells = 5;
    const SYSTEMTIME& t = time.calendar;
    cells.signedResults = 0;
    std::fill_n(cells.results.begin(), kResultCopies, static_cast<int32_t>(result));
    FillResultCells(cells, kCalendarCells, 0, t.wMilliseconds, t.wSecond, t.wMinute, t.wHour,
                    t.wDay, t.wMonth, t.wYear, t.wDayOfWeek, 0, 0, SecondsSince1970(time.ticks));
}

// GetFileDate vector, file [, flags]
Error GetFileDate(Invocation& invocation) {
    using enum DateOption;
    auto options = invocation.Options<DateOption>(2);
    VectorBlock*& vector = invocation.Holder(0);
    std::vector<FILETIME> stamps =
        ChooseStamps(invocation.Cells(), invocation.Text(1), *vector, options);
    // Must follow ChooseStamps, which may read the stamp out of the very block that is replaced
    // here.
    RETURN_IF_FAILED(MakeRoomForStamps(vector, options));

    ZonedTime time =
        ConvertToZone(options.Has(Use1970) ? kTicksAt1970 : ToTicks(stamps[kWritten]), options);
    // Has to come before the copy into the vector, which then stores the converted time. The
    // seconds are worked out again so that they match that stamp.
    if (options.Has(WriteBack)) {
        stamps[kWritten] = ToFileTime(time.ticks);
        time.seconds = SecondsSince1970(time.ticks);
    }
    const auto room = vector->Elements<FILETIME>();
    // The smaller count wins: four 32-bit words have room for two stamps, so written and created
    // are copied and accessed is dropped.
    std::copy_n(stamps.begin(), std::min(stamps.size(), room.size()), room.begin());
    PublishDate(invocation.Cells(),
                options.Has(ResultFromCalendar) ? time.secondsFromCalendar : time.seconds, time);
    return Error::None;
}

// SetFileDate vector, file
Error SetFileDate(Invocation& invocation) {
    const VectorBlock* vector = invocation.Vector(0);
    if (!vector || !CanHoldStamps(*vector)) return Error::BadParameters;
    File own;
    const File* file = FindOrOpen(g_WriteHandle, own, invocation.Text(1), File::Access::Write);
    if (!file) return EndWithStatus(invocation.Cells(), IoStatus::NotOpened);

    const auto stamps = vector->Elements<FILETIME>();
    // Null makes SetFileTime leave that stamp of the file as it is, so a vector with a single
    // stamp changes only the written time.
    const auto given = [&](size_t k) { return k < stamps.size() ? &stamps[k] : nullptr; };
    return EndWithStatus(invocation.Cells(), OkIf(SetFileTime(file->Handle(), given(kCreated),
                                                              given(kAccessed), given(kWritten))));
}

constexpr Builtin kFileDateBuiltins[] = {
    {Command::GetFileDate, WithCachedFiles<GetFileDate>},
    {Command::SetFileDate, WithCachedFiles<SetFileDate>},
};

}  // namespace

void RegisterFileDateBuiltins() { RegisterBuiltins(kFileDateBuiltins); }
