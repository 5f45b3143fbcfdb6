#include "services/files/block_transfer.h"

#include <algorithm>
#include <cmath>

#include "base/numbers/convert.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"

namespace {

// Pipes and ports have no position, so there every offset is as good as any other.
bool MoveTo(File& file, int64_t offset) {
    return offset < 0 || file.Seek(offset) || GetFileType(file.Handle()) != FILE_TYPE_DISK;
}

WriteStart StartFor(int64_t offset, Flags<WriteOption> options) {
    if (options.Has(WriteOption::Truncate)) return WriteStart::Truncate;
    return offset < 0 ? WriteStart::AtEnd : WriteStart::AtBeginning;
}

}  // namespace

WholeFileWrite ReplaceFileContent(std::string_view name, ByteView bytes, int64_t offset,
                                  DWORD attributes) {
    const auto path = CompletePath(name);
    if (!path) return {IoStatus::NotOpened};
    CloseHandlesOfFile(*path);
    FileReplacement file(*path);
    if (!file.Create(WithDefaultAttribute(attributes))) return {IoStatus::NotOpened};

    const size_t written = MoveTo(file.Output(), offset) ? file.Output().WriteWhatFits(bytes) : 0;
    if (written != bytes.size() || !file.Complete()) {
        return {IoStatus::Failed, file.Discard() ? 0 : written};
    }
    // A file that was replaced has kept its old attributes, where a new one would have these.
    if (attributes & kAttributeBits) static_cast<void>(SetNamedFileAttributes(*path, attributes));
    return {IoStatus::Ok, written};
}

std::optional<int64_t> ToFileOffset(double number) {
    constexpr double kMaxOffset = 2e15;
    if (std::abs(number) <= kMaxOffset) return RoundToInt64(number);
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
}

void PublishByteCount(ResultCells& cells, size_t count) {
    cells.MarkCellsUnsigned(1);
    cells.results[0] = static_cast<int32_t>(count);
}

IoStatus WriteFileBin(ResultCells& cells, std::string_view name, ByteView bytes, int64_t offset,
                      Flags<WriteOption> options, DWORD attributes) {
    PublishByteCount(cells, 0);
    if (IsWholeFile(options)) {
        const WholeFileWrite write = ReplaceFileContent(name, bytes, offset, attributes);
        PublishByteCount(cells, write.count);
        return write.status;
    }
    File* file = OpenForWriting(
        name,
        {.start = StartFor(offset, options), .attributes = attributes, .length = bytes.size()});
    if (!file) return IoStatus::NotOpened;

    const size_t written = MoveTo(*file, offset) ? file->WriteWhatFits(bytes) : 0;
    if (options.Has(WriteOption::CloseAfter)) g_WriteHandle.Close();
    PublishByteCount(cells, written);
    return OkIf(written == bytes.size());
}

IoStatus BlockReader::Open(std::string_view name, int64_t offset, DWORD attributes) {
    PublishByteCount(cells_, 0);
    const auto path = CompletePath(name);
    if (!path) return IoStatus::NotOpened;

    g_WriteHandle.CloseIfHolding(*path);
    file_ = g_ReadHandle.Find(*path);
    if (!file_) {
        if (!own_.Open(*path, File::Access::Read, File::Share::DenyNone, File::Creation::MustExist,
                       WithDefaultAttribute(attributes))) {
            return IoStatus::NotOpened;
        }
        file_ = &own_;
    }
    offset_ = offset;
    return OkIf(MoveTo(*file_, offset));
}

size_t BlockReader::CountToRead(int64_t count) const {
    const auto length =
        GetFileType(file_->Handle()) == FILE_TYPE_DISK ? file_->GetLength() : std::nullopt;
    if (!length) return std::max<int64_t>(count, 0);

    // At kCurrentPosition this is more than is left, which is how a macro that reads record after
    // record gets to hear of the end of the file.
    const int64_t rest = std::clamp<int64_t>(*length - offset_, 0, INT32_MAX);
    return count < 0 ? rest : std::min(count, rest);
}

IoStatus BlockReader::Read(ByteSpan buffer) {
    SetLastError(NO_ERROR);
    const auto count = file_->ReadAvailable(buffer);
    PublishByteCount(cells_, count.value_or(0));
    return OkIf(count == buffer.size());
}
