#include "platform/files/file_system.h"

#include <algorithm>
#include <cstdio>

#include "base/ascii.h"

#include "platform/files/file_time.h"
#include "platform/wide_text.h"

namespace {

constexpr int64_t kNoTime = -1;

constexpr char kTemporaryMark[] = ".~qs", kTemporaryEnd[] = ".tmp";

// The search also finds names that merely resemble one: a short name, or other characters in
// place of the number.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    const std::string_view end = kTemporaryEnd;
    if (name.size() <= prefix.size() + end.size()) return false;
    if (!StartsWithNoCase(name, prefix) || !EndsWithNoCase(name, end)) return false;
    const std::string_view number =
        name.substr(prefix.size(), name.size() - prefix.size() - end.size());
    return std::ranges::all_of(number, IsHexDigit);
}

uint64_t JoinHalves(DWORD high, DWORD low) { return uint64_t{high} << 32 | low; }

int64_t SecondsOrNone(FILETIME time) {
    return ToTicks(time) == 0 ? kNoTime : SecondsSince1970(ToTicks(time));
}

template <typename FindData>
FoundFile Describe(const FindData& data, std::string name) {
    return {.name = std::move(name),
            .attributes = data.dwFileAttributes,
            .creationTime = SecondsOrNone(data.ftCreationTime),
            .accessTime = SecondsOrNone(data.ftLastAccessTime),
            .writeTime = SecondsOrNone(data.ftLastWriteTime),
            .size = JoinHalves(data.nFileSizeHigh, data.nFileSizeLow)};
}

}  // namespace

bool IsWideName(std::string_view name) { return g_Utf8Mode && HasWideEscape(name); }

std::wstring ToWideName(std::string_view name) {
    return IsWideName(name) ? EscapedToWide(name) : AnsiToWide(name);
}

FileHandle OpenNamedFile(const std::string& name, DWORD access, DWORD sharing, DWORD creation,
                         DWORD attributes) {
    return FileHandle(CreateFileW(ToWideName(name).c_str(), access, sharing, nullptr, creation,
                                  attributes, nullptr));
}

bool IsNamedFolder(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(ToWideName(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteNamedFile(const std::string& name) { return DeleteFileW(ToWideName(name).c_str()); }

bool CreateNamedFolder(const std::string& name) {
    return CreateDirectoryW(ToWideName(name).c_str(), nullptr);
}

bool RemoveNamedFolder(const std::string& name) {
    return RemoveDirectoryW(ToWideName(name).c_str());
}

bool SetNamedFileAttributes(const std::string& name, DWORD attributes) {
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
                                FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD settable = attributes & kSettable;
    return SetFileAttributesW(ToWideName(name).c_str(),
                              settable ? settable : FILE_ATTRIBUTE_NORMAL);
}

bool MoveNamedFile(const std::string& from, const std::string& to) {
    return MoveFileW(ToWideName(from).c_str(), ToWideName(to).c_str());
}

bool ReplaceNamedFile(const std::string& target, const std::string& replacement) {
    const std::wstring targetName = ToWideName(target);
    const std::wstring replacementName = ToWideName(replacement);
    return ReplaceFileW(targetName.c_str(), replacementName.c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
           MoveFileExW(replacementName.c_str(), targetName.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

std::string TemporaryNameBeside(const std::string& path, int attempt) {
    char number[24];
    std::snprintf(number, sizeof number, "%lx%lx", GetCurrentProcessId(), GetTickCount() + attempt);
    return path + kTemporaryMark + number + kTemporaryEnd;
}

void RemoveTemporariesBeside(const std::string& path) {
    const size_t nameStart = path.find_last_of("\\/:") + 1;  // 0 if there is no folder
    const std::string_view folder = std::string_view(path).substr(0, nameStart);
    const std::string prefix = path.substr(nameStart) + kTemporaryMark;
    for (FileSearch search(path + kTemporaryMark + '*' + kTemporaryEnd);
         const auto file = search.Next();) {
        if (IsTemporaryName(file->name, prefix)) DeleteNamedFile(std::string(folder) + file->name);
    }
}

std::optional<FoundFile> DescribeOpenFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION data;
    if (!GetFileInformationByHandle(file, &data)) return std::nullopt;
    return Describe(data, {});
}

std::optional<FoundFile> FileSearch::Next() {
    WIN32_FIND_DATAW data;
    if (handle_) {
        if (!FindNextFileW(handle_.Get(), &data)) return std::nullopt;
    } else {
        const bool hasEscapes = wide_ && HasWideEscape(pattern_);
        const std::wstring pattern = hasEscapes ? EscapedToWide(pattern_) : AnsiToWide(pattern_);
        handle_.Reset(FindFirstFileW(pattern.c_str(), &data));
        if (!handle_) return std::nullopt;
    }
    const std::wstring_view name = data.cFileName;
    return Describe(data, wide_ ? WideToEscaped(name) : ToCodePage(name, CP_ACP));
}
