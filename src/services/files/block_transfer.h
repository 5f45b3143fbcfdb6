// Moves one block of bytes between memory and a file that a macro has named.
//
// Every transfer leaves the number of bytes that it has moved in result cell 0.
#pragma once

#include <optional>
#include <string_view>

#include "base/flags.h"
#include "services/files/cached_files.h"
#include "services/files/io_status.h"

// As an offset: wherever the open file stands. Every negative offset means this.
constexpr int64_t kCurrentPosition = -1;

// The offset that a macro's number stands for; nothing if no file could be that large.
std::optional<int64_t> ToFileOffset(double number);

enum class WriteOption : uint32_t {
    Truncate = 0x01,
    CloseAfter = 0x02,
};
DECLARE_FLAGS(WriteOption);

// Truncate with CloseAfter: the write gives the file the whole of its new content.
inline bool IsWholeFile(Flags<WriteOption> options) {
    return options.Has(WriteOption::Truncate | WriteOption::CloseAfter);
}

// Writes through the write handle. A file that is not open yet is appended to at kCurrentPosition.
// Truncate with CloseAfter gives a whole file, which ReplaceFileContent writes.
IoStatus WriteFileBin(ResultCells& cells, std::string_view name, ByteView bytes, int64_t offset,
                      Flags<WriteOption> options = {}, DWORD attributes = 0);

struct WholeFileWrite {
    IoStatus status;
    size_t count = 0;  // the bytes that the file holds of what was to be written
};

// Gives a file new content. One that holds data keeps it until the new content is complete, and
// after a failure; what fails to be written to another file is deleted.
WholeFileWrite ReplaceFileContent(std::string_view name, ByteView bytes, int64_t offset = 0,
                                  DWORD attributes = 0);

// Reads through the read handle if that holds the file, and otherwise leaves the handle alone.
class BlockReader {
public:
    explicit BlockReader(ResultCells& cells) : cells_(cells) {}

    IoStatus Open(std::string_view name, int64_t offset, DWORD attributes = 0);

    // `count`, or the rest of the file if that is less or the count is negative.
    size_t CountToRead(int64_t count) const;

    IoStatus Read(ByteSpan buffer);

private:
    ResultCells& cells_;
    File own_;
    File* file_ = nullptr;
    int64_t offset_ = 0;
};

void PublishByteCount(ResultCells& cells, size_t count);
