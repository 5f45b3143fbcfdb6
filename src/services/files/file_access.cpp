// The built-ins that read and write inside a file, search it and move its positions.

#include <algorithm>

#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/pump.h"
#include "platform/files/program_folders.h"
#include "platform/memory/address_probe.h"
#include "services/builtins.h"
#include "services/files/block_transfer.h"
#include "services/files/text_scanning.h"

#include <winioctl.h>

namespace {

// WriteFile file, text [, flags]
Error WriteFile(Invocation& invocation) {
    const auto options = invocation.Options<WriteOption>(2);
    const ByteView bytes = AsBytes(invocation.Text(1));
    if (IsWholeFile(options)) {
        return EndWithStatus(invocation.Cells(),
                             ReplaceFileContent(invocation.Text(0), bytes).status);
    }
    // Truncate matters only when this call opens the file. Further writes to the same name go on
    // at the write handle's position, so they don't wipe out what the first one wrote.
    const auto start =
        options.Has(WriteOption::Truncate) ? WriteStart::Truncate : WriteStart::AtEnd;
    File* file = OpenForWriting(invocation.Text(0), {.start = start, .length = bytes.size()});
    if (!file) return EndWithStatus(invocation.Cells(), IoStatus::NotOpened);

    const bool written = file->Write(bytes);
    if (options.Has(WriteOption::CloseAfter)) g_WriteHandle.Close();
    return EndWithStatus(invocation.Cells(), OkIf(written));
}

// Gives the memory at parameter 1 as bytes, or nothing if it can't be read. For text, a count
// above 0 is an upper limit, while 0 and -1 alike become SIZE_MAX, so that the text alone decides
// where it ends.
std::optional<ByteView> BytesToWrite(const Invocation& invocation, int64_t count, bool isText) {
    if (!isText) return invocation.ReadableBytes(1, count);
    const auto text = ReadableText(invocation.Address(1), count > 0 ? count : SIZE_MAX);
    return text ? std::optional(AsBytes(*text)) : std::nullopt;
}

// WriteFileBin file, address, byte count [, offset, attributes, flags]
Error WriteFileBin(Invocation& invocation) {
    constexpr int64_t kTextFlag = 0x04, kWholeText = -1;
    const int64_t count = invocation.Int64(2);
    int64_t flags = invocation.Int64(5);
    auto offset = ToFileOffset(invocation.Number(3));

    // An offset below -1 is a short way to give the flags, and writes at the start.
    if (offset && invocation.Number(3) < kCurrentPosition) {
        // Flags given outright win over the short form. An offset of -4 without flags becomes
        // flags 4, which is kTextFlag, and offset 0. Comparing with the number as given keeps a
        // fraction from passing as flags: -4.5 leaves them at 0.
        if (flags == 0 && *offset == invocation.Number(3)) flags = -*offset;
        offset = 0;
    }

    // Has to follow the decoding of the offset, which may just have set kTextFlag. A count of -1
    // means text even without the flag.
    const auto bytes = BytesToWrite(invocation, count, (flags & kTextFlag) || count == kWholeText);
    if (!bytes) return Error::BadAddress;
    PublishByteCount(invocation.Cells(), 0);
    if (!offset) return EndWithStatus(invocation.Cells(), IoStatus::BadOffset);
    return EndWithStatus(invocation.Cells(),
                         WriteFileBin(invocation.Cells(), invocation.Text(0), *bytes, *offset,
                                      Flags<WriteOption>::FromBits(flags), invocation.UInt32(4)));
}

// ReadFileBin file, address, byte count, offset [, attributes]
Error ReadFileBin(Invocation& invocation) {
    const int64_t count = invocation.Int64(2);
    // A positive count has to be writable in full, even if the file turns out to be shorter, and
    // is checked before the file is touched. Zero and negative counts are left to the reader, once
    // it is open.
    if (count > 0 && !invocation.WritableBytes(1, count)) return Error::BadAddress;
    PublishByteCount(invocation.Cells(), 0);
    const auto offset = ToFileOffset(invocation.Number(3));
    if (!offset) return EndWithStatus(invocation.Cells(), IoStatus::BadOffset);

    BlockReader reader(invocation.Cells());
    const IoStatus opened = reader.Open(invocation.Text(0), *offset, invocation.UInt32(4));
    if (opened != IoStatus::Ok) return EndWithStatus(invocation.Cells(), opened);
    // CountToRead may differ from the count given, so the memory is probed again for exactly the
    // bytes that Read is to fill. If they aren't writable, nothing is read.
    const auto buffer = invocation.WritableBytes(1, reader.CountToRead(count));
    if (!buffer) SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return EndWithStatus(invocation.Cells(), buffer ? reader.Read(*buffer) : IoStatus::BadBuffer);
}

// Stores the size in bytes as one 64-bit value across result cells 2 and 3. The product is 64 bits
// wide from its first factor on: 1000 cylinders of 255 tracks, 63 sectors and 512 bytes give
// 8,225,280,000, too much for one cell. The geometry starts as zeros, so a query that fills in
// nothing stores 0.
Error PublishDiskSize(ResultCells& cells, const File& disk) {
    constexpr int kSizeCells = 2;
    DISK_GEOMETRY geometry{};
    DWORD returned;
    const bool answered = DeviceIoControl(disk.Handle(), IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0,
                                          &geometry, sizeof geometry, &returned, nullptr);
    StoreUnaligned(&cells.results[kSizeCells],
                   geometry.Cylinders.QuadPart * geometry.TracksPerCylinder *
                       geometry.SectorsPerTrack * geometry.BytesPerSector);
    return EndWithStatus(cells, OkIf(answered));
}

// ReadString variable, file, terminators [, length, skip]
Error ReadString(Invocation& invocation) {
    constexpr int32_t kAskDiskSize = -267;
    const VarRef variable = invocation.Variable(0);
    const std::string_view name = invocation.Text(1), terminators = invocation.Text(2);
    const int32_t length = invocation.Int(3), skip = invocation.Int(4);
    if (length > 0) RETURN_IF_FAILED(variable.GrowStringVar(length));

    ReadAhead* ahead = nullptr;
    File* file = OpenForReadingAhead(name, ahead);
    ResultCells& cells = invocation.Cells();
    cells.MarkCellsUnsigned(4);
    cells.results[0] = file ? HandleToLong(file->Handle()) : 0;
    if (!file) return EndWithStatus(cells, IoStatus::NotOpened);
    // A skip of -267 asks for the size of the disk instead of a record. It has to be caught before
    // the loop, which takes negative skips for 0.
    if (skip == kAskDiskSize) return PublishDiskSize(cells, *file);

    // Length 0 uses the room that the variable already has. A negative length gives an empty
    // buffer: `read` starts at 0, the loop never runs, and the call reports success with the
    // variable's text as it was.
    const std::span buffer(variable.Text(),
                           length == 0 ? variable.Capacity() : std::max(length, 0));
    std::optional<size_t> read = buffer.size();
    // A record without characters stands before a NUL, which no further read gets past.
    for (int64_t left = std::max(skip, 0); left >= 0 && read > 0u; --left) {
        // Runs up to skip + 1 times, each record overwriting the one before, so a skip of 2 leaves
        // the third. A failed read makes `read` empty, which doesn't compare as above 0 and so
        // ends the loop too.
        read = ahead ? ReadRecord(*file, *ahead, buffer, terminators)
                     : ReadRecord(*file, buffer, terminators);
        if (read) variable.SetLength(*read);
    }
    SetIoStatus(cells, OkIf(read.has_value()));
    invocation.NotifyChange(0);
    return Error::None;
}

// The number that follows `skip` others, counting only those before the delimiter if there is one.
std::optional<ScannedNumber> ReadChosenNumber(File& file, int32_t skip, uint8_t delimiter) {
    while (const auto number = ReadNumber(file)) {
        const auto follower = static_cast<uint8_t>(number->follower);
        // A follower of 0 is what ReadAscii reports as the end of the file, so this number is
        // returned even if skips are left: "7,8" with a skip of 5 gives 8.
        if (follower == 0) return number;
        // The order of the tests matters, as `skip` goes down only for a number whose follower
        // fits. With skip 1 and a comma as delimiter, "1,2;3,4" uses up the skip on 1, passes over
        // 2 uncounted and returns 3.
        if ((delimiter == 0 || delimiter == follower) && skip-- <= 0) return number;
    }
    return std::nullopt;
}

// ReadAscii number variable, character variable, file [, skip, delimiter]
Error ReadAscii(Invocation& invocation) {
    constexpr int kNoNumber = 0, kEndOfFile = -1;
    File* file = OpenForReading(invocation.Text(2));
    const auto number =
        file ? ReadChosenNumber(*file, invocation.Int(3), invocation.Int(4)) : std::nullopt;
    SetIoStatus(invocation.Cells(), OkIf(number.has_value()));
    if (number) {
        invocation.SetNumber(0, number->value);
        // The cast keeps characters above 127 positive, so that 255 isn't mistaken for the -1 that
        // marks the end of the file.
        invocation.SetNumber(
            1, number->follower ? static_cast<uint8_t>(number->follower) : kEndOfFile);
    } else {
        // The number variable keeps its old value here; only the character variable and the status
        // tell that nothing was found.
        invocation.SetNumber(1, kNoNumber);
    }
    return Error::None;
}

// WriteEndOfFile file, offset
Error WriteEndOfFile(Invocation& invocation) {
    const auto offset = ToFileOffset(invocation.Number(1));
    if (offset && *offset < 0) SetLastError(ERROR_NEGATIVE_SEEK);
    // Rejected before the file is opened, because OpenForWriting creates a missing file. The -1
    // that means the current position elsewhere is an error here.
    if (!offset || *offset < 0) return EndWithStatus(invocation.Cells(), IoStatus::BadOffset);
    File* file = OpenForWriting(invocation.Text(0), {WriteStart::AtBeginning});
    return EndWithStatus(invocation.Cells(),
                         file ? OkIf(file->SetLength(*offset)) : IoStatus::NotOpened);
}

// CloseFiles
Error CloseFiles(Invocation&) {
    CloseCachedFiles();
    return Error::None;
}

enum class HandleOption : uint32_t {
    Write = 0x01,
    AtBeginning = 0x02,
    OnlyIfOpen = 0x04,
    DenyWrite = 0x10,
    DenyRead = 0x20,
};

File* ChooseHandle(const std::string& path, Flags<HandleOption> options) {
    using enum HandleOption;
    if (options.Has(OnlyIfOpen))
        return (options.Has(Write) ? g_WriteHandle : g_ReadHandle).Find(path);

    // DenyRead alone leaves FILE_SHARE_WRITE. Both bits together leave 0, which shares the file
    // with nobody.
    const auto share = static_cast<File::Share>((options.Has(DenyRead) ? 0 : FILE_SHARE_READ) |
                                                (options.Has(DenyWrite) ? 0 : FILE_SHARE_WRITE));
    if (!options.Has(Write)) return OpenReadHandle(path, share);
    const auto start = options.Has(AtBeginning) ? WriteStart::AtBeginning : WriteStart::AtEnd;
    return OpenWriteHandle(path, {start, share});
}

// GetFileHandle(path [, flags])
Error GetFileHandle(Invocation& invocation) {
    const File* file = ChooseHandle(invocation.Text(0), invocation.Options<HandleOption>(1));
    // The cache goes on owning the handle, so the number is good only until another name takes the
    // handle over or the files are closed.
    return invocation.ReturnAddress(file ? file->Handle() : nullptr);
}

// Looks the file up without opening it, so that asking for a position doesn't take the read handle
// away from another file.
File* FindReadHandle(std::string_view name) {
    const auto path = CompletePath(name);
    return path ? g_ReadHandle.Find(*path) : nullptr;
}

Error ReturnPosition(Invocation& invocation, const File* file) {
    return invocation.Return(file ? static_cast<double>(file->Position()) : 0);
}

// FReadPos(file)
Error FReadPos(Invocation& invocation) {
    return ReturnPosition(invocation, FindReadHandle(invocation.Text(0)));
}

// FWritePos(file)
Error FWritePos(Invocation& invocation) {
    // Unlike FReadPos this opens the file, and creates it if need be. One just opened stands at
    // its end, so the result is then its size.
    const std::string_view name = invocation.Text(0);
    return ReturnPosition(invocation, name.empty() ? nullptr : OpenForWriting(name));
}

// SetFReadPos file, position
Error SetFReadPos(Invocation& invocation) {
    const std::string_view name = invocation.Text(0);
    const int64_t position = invocation.Int64(1);
    SetLastError(NO_ERROR);
    // Position -1 asks whether the read handle holds this file, and neither opens it nor moves its
    // position.
    if (position == kCurrentPosition)
        return EndWithStatus(invocation.Cells(), OkIf(FindReadHandle(name)));
    File* file = name.empty() ? nullptr : OpenForReading(name);
    return EndWithStatus(invocation.Cells(), OkIf(file && file->Seek(position)));
}

// No value means that the stop check broke the search off, which is passed on as Stopped and not
// as "not found".
Error EndSearch(Invocation& invocation, std::optional<bool> found) {
    return found ? EndWithStatus(invocation.Cells(), OkIf(*found)) : Error::Stopped;
}

// FindFReadPos file, text [, ignore case, byte limit]
Error FindFReadPos(Invocation& invocation) {
    File* file = OpenForReading(invocation.Text(0));
    if (!file) return EndWithStatus(invocation.Cells(), IoStatus::NotOpened);
    // A copy, as the messages that reach the run meanwhile may run macro code.
    const std::string text(invocation.Text(1));
    const StopCheck stopCheck;
    return EndSearch(invocation, FindInFile(*file, {text, invocation.Bool(2)}, invocation.Int64(3),
                                            stopCheck.NowAndThen()));
}

// FindRTFReadPos file, text [, ignore case]
Error FindRTFReadPos(Invocation& invocation) {
    File* file = OpenForReading(invocation.Text(0));
    if (!file) return EndWithStatus(invocation.Cells(), IoStatus::NotOpened);
    const std::string text(invocation.Text(1));
    const StopCheck stopCheck;
    return EndSearch(invocation,
                     FindInRtfFile(*file, {text, invocation.Bool(2)}, stopCheck.NowAndThen()));
}

// Each handler goes through WithCachedFiles, since the File pointers it works with hold good only
// under the lock. A new entry that touches either handle needs the same wrapper.
constexpr Builtin kFileAccessBuiltins[] = {
    {Command::WriteFile, WithCachedFiles<WriteFile>},
    {Command::WriteFileBin, WithCachedFiles<WriteFileBin>},
    {Command::ReadFileBin, WithCachedFiles<ReadFileBin>},
    {Command::ReadString, WithCachedFiles<ReadString>},
    {Command::ReadAscii, WithCachedFiles<ReadAscii>},
    {Command::WriteEndOfFile, WithCachedFiles<WriteEndOfFile>},
    {Command::CloseFiles, WithCachedFiles<CloseFiles>},
    {Command::GetFileHandle, WithCachedFiles<GetFileHandle>},
    {Command::FReadPos, WithCachedFiles<FReadPos>},
    {Command::FWritePos, WithCachedFiles<FWritePos>},
    {Command::SetFReadPos, WithCachedFiles<SetFReadPos>},
    {Command::FindFReadPos, WithCachedFiles<FindFReadPos>},
    {Command::FindRTFReadPos, WithCachedFiles<FindRTFReadPos>},
};

}  // namespace

// Besides adding the table, this ties the two handles to the life of a run: three hooks close
// them, and the fourth frees the lock of an abandoned thread, which would otherwise keep the other
// threads out of these built-ins.
void RegisterFileAccessBuiltins() {
    RegisterBuiltins(kFileAccessBuiltins);
    g_Lifecycle.textEnded.Add(CloseCachedFiles);
    g_Lifecycle.releaseResources.Add(CloseCachedFiles);
    g_Lifecycle.shutDown.Add(CloseCachedFiles);
    g_Lifecycle.threadAbandoned.Add(ReleaseCachedFilesOf);
}
