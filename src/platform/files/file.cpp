/*
 * Wraps one Windows file handle and cuts large transfers into pieces. Reads and writes share the
 * handle's single position, so a Seek decides where the next of either begins. Read repeats
 * ReadAvailable until the buffer is full or nothing more comes, and CopyRest is built on Read and
 * Write.
 */
#include "platform/files/file.h"

#include "platform/files/file_system.h"

#include <algorithm>
#include <vector>

namespace {

// Windows counts in 32 bits, and network drives refuse very large requests.
constexpr size_t kMaxTransfer = 16 << 20;

// A request for 40 MB goes out as 16, 16 and 8 MB.
DWORD NextTransferSize(size_t remaining) { return std::min(remaining, kMaxTransfer); }

}  // namespace

bool File::Open(const std::string& path, Access access, Share share, Creation creation,
                DWORD attributes) {
    // The old file is closed first, or its share mode could block opening the same path again.
    handle_.Reset();
    handle_ = OpenNamedFile(path, static_cast<DWORD>(access), static_cast<DWORD>(share),
                            static_cast<DWORD>(creation), attributes);
    return static_cast<bool>(handle_);
}

// Closing with nothing open succeeds. Release gives up the handle, so the destructor does not
// close it twice.
bool File::Close() { return !handle_ || CloseHandle(handle_.Release()); }

std::optional<uint64_t> File::GetLength() const {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(handle_.Get(), &length)) return std::nullopt;
    return length.QuadPart;
}

uint64_t File::Position() const {
    LARGE_INTEGER position;
    return SetFilePointerEx(handle_.Get(), {}, &position, FILE_CURRENT) ? position.QuadPart : 0;
}

bool File::Seek(uint64_t position) {
    const LARGE_INTEGER distance = {.QuadPart = static_cast<int64_t>(position)};
    return SetFilePointerEx(handle_.Get(), distance, nullptr, FILE_BEGIN);
}

bool File::SetLength(uint64_t length) { return Seek(length) && SetEndOfFile(handle_.Get()); }

std::optional<size_t> File::Read(ByteSpan buffer) {
    size_t total = 0;
    while (total < buffer.size()) {
        const auto count = ReadAvailable(buffer.subspan(total));
        if (!count) return std::nullopt;
        // Only a count of zero ends the loop early, as a short count from a pipe does not mean its
        // end.
        if (*count == 0) break;
        total += *count;
    }
    return total;
}

std::optional<size_t> File::ReadAvailable(ByteSpan buffer) {
    size_t total = 0;
    while (total < buffer.size()) {
        const DWORD wanted = NextTransferSize(buffer.size() - total);
        DWORD count = 0;
        if (!ReadFile(handle_.Get(), &buffer[total], wanted, &count, nullptr)) return std::nullopt;
        total += count;
        // Asking again after a short piece could block on a pipe that has nothing more yet.
        if (count < wanted) break;
    }
    return total;
}

size_t File::WriteWhatFits(ByteView bytes) {
    size_t total = 0;
    while (total < bytes.size()) {
        const DWORD wanted = NextTransferSize(bytes.size() - total);
        DWORD count = 0;
        if (!WriteFile(handle_.Get(), &bytes[total], wanted, &count, nullptr)) break;
        total += count;
        if (count < wanted) {
            // WriteFile reports success for a short write and so leaves no reason behind; this
            // supplies one.
            SetLastError(ERROR_DISK_FULL);
            break;
        }
    }
    return total;
}

bool CopyRest(File& from, File& to, const std::function<bool(uint64_t)>& afterChunk) {
    constexpr size_t kChunkSize = 1 << 20;
    std::vector<uint8_t> chunk(kChunkSize);
    for (uint64_t done = 0;;) {
        const auto count = from.Read(chunk);
        if (!count) return false;
        if (*count == 0) return true;
        if (!to.Write(ByteView(chunk).first(*count))) return false;
        done += *count;
        // For 2.5 MB the callback hears 1048576, 2097152 and 2621440. Saying false after the last
        // chunk still fails the copy, and what was written stays in the target.
        if (afterChunk && !afterChunk(done)) return false;
    }
}
