#include "platform/files/file.h"

#include "platform/files/file_system.h"

#include <algorithm>

namespace {

// Windows counts in 32 bits, and network drives refuse very large requests.
constexpr size_t kMaxTransfer = 16 << 20;

DWORD NextTransferSize(size_t remaining) { return std::min(remaining, kMaxTransfer); }

}  // namespace

bool CFile::Open(const std::string& path, Access access, Share share, Creation creation) {
    handle_.Reset();
    handle_ = OpenNamedFile(path, static_cast<DWORD>(access), static_cast<DWORD>(share),
                            static_cast<DWORD>(creation));
    return static_cast<bool>(handle_);
}

bool CFile::Close() { return !handle_ || CloseHandle(handle_.Release()); }

std::optional<uint64_t> CFile::GetLength() const {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(handle_.Get(), &length)) return std::nullopt;
    return length.QuadPart;
}

bool CFile::Seek(uint64_t position) {
    const LARGE_INTEGER distance = {.QuadPart = static_cast<int64_t>(position)};
    return SetFilePointerEx(handle_.Get(), distance, nullptr, FILE_BEGIN);
}

bool CFile::SetLength(uint64_t length) { return Seek(length) && SetEndOfFile(handle_.Get()); }

std::optional<size_t> CFile::Read(ByteSpan buffer) {
    ByteSpan rest = buffer;
    while (!rest.empty()) {
        DWORD count = 0;
        if (!ReadFile(handle_.Get(), rest.data(), NextTransferSize(rest.size()), &count, nullptr)) {
            return std::nullopt;
        }
        if (count == 0) break;
        rest = rest.subspan(count);
    }
    return buffer.size() - rest.size();
}

bool CFile::Write(ByteView bytes) {
    while (!bytes.empty()) {
        const DWORD wanted = NextTransferSize(bytes.size());
        DWORD count = 0;
        if (!WriteFile(handle_.Get(), bytes.data(), wanted, &count, nullptr)) return false;
        if (count != wanted) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes = bytes.subspan(count);
    }
    return true;
}
