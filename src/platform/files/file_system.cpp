#include "platform/files/file_system.h"

#include "platform/wide_text.h"

namespace {

constexpr int64_t kFileTimeTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
constexpr int64_t kNoTime = -1;

uint64_t JoinHalves(DWORD high, DWORD low) { return uint64_t{high} << 32 | low; }

int64_t SecondsSince1970(FILETIME time) {
    const int64_t ticks = JoinHalves(time.dwHighDateTime, time.dwLowDateTime);
    return ticks == 0 ? kNoTime : ticks / kFileTimeTicksPerSecond - kSecondsFrom1601To1970;
}

template <typename FindData>
FoundFile Describe(const FindData& data, std::string name) {
    return {.name = std::move(name),
            .attributes = data.dwFileAttributes,
            .creationTime = SecondsSince1970(data.ftCreationTime),
            .accessTime = SecondsSince1970(data.ftLastAccessTime),
            .writeTime = SecondsSince1970(data.ftLastWriteTime),
            .size = JoinHalves(data.nFileSizeHigh, data.nFileSizeLow)};
}

template <typename Ansi, typename Wide, typename... Rest>
auto CallWithName(Ansi ansi, Wide wide, const std::string& name, Rest... rest) {
    return IsWideName(name) ? wide(EscapedToWide(name).c_str(), rest...)
                            : ansi(name.c_str(), rest...);
}

template <typename Ansi, typename Wide, typename... Rest>
bool CallWithTwoNames(Ansi ansi, Wide wide, const std::string& from, const std::string& to,
                      Rest... rest) {
    return IsWideName(from) || IsWideName(to)
               ? wide(EscapedToWide(from).c_str(), EscapedToWide(to).c_str(), rest...)
               : ansi(from.c_str(), to.c_str(), rest...);
}

}  // namespace

bool IsWideName(std::string_view name) { return g_Utf8Mode && HasWideEscape(name); }

FileHandle OpenNamedFile(const std::string& name, DWORD access, DWORD sharing, DWORD creation,
                         DWORD attributes) {
    return FileHandle(CallWithName(CreateFileA, CreateFileW, name, access, sharing, nullptr,
                                   creation, attributes, nullptr));
}

bool DeleteNamedFile(const std::string& name) {
    return CallWithName(DeleteFileA, DeleteFileW, name);
}

bool CreateNamedFolder(const std::string& name) {
    return CallWithName(CreateDirectoryA, CreateDirectoryW, name, nullptr);
}

bool RemoveNamedFolder(const std::string& name) {
    return CallWithName(RemoveDirectoryA, RemoveDirectoryW, name);
}

bool MoveNamedFile(const std::string& from, const std::string& to) {
    return CallWithTwoNames(MoveFileA, MoveFileW, from, to);
}

bool CopyNamedFile(const std::string& from, const std::string& to) {
    return CallWithTwoNames(CopyFileA, CopyFileW, from, to, /*bFailIfExists=*/FALSE);
}

std::optional<FoundFile> FileSearch::Next() {
    const auto advance = [this](auto findFirst, auto findNext, const auto& pattern, auto& data) {
        if (handle_) return findNext(handle_.Get(), &data) != FALSE;
        handle_.Reset(findFirst(pattern.c_str(), &data));
        return static_cast<bool>(handle_);
    };
    if (wide_) {
        WIN32_FIND_DATAW data;
        if (!advance(FindFirstFileW, FindNextFileW, EscapedToWide(pattern_), data)) return {};
        return Describe(data, WideToEscaped(data.cFileName));
    }
    WIN32_FIND_DATAA data;
    if (!advance(FindFirstFileA, FindNextFileA, pattern_, data)) return {};
    return Describe(data, data.cFileName);
}
