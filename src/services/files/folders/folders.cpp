#include "services/files/folders/folders.h"

#include "base/ascii.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"

namespace {

constexpr std::wstring_view kLongPathPrefix = LR"(\\?\)";

bool CreateFolder(std::string_view name) {
    const auto path =
        MakeFullPath(g_ProgramDir, name, {}, PathOption::KeepEmpty | PathOption::Folder);
    return path && (IsNamedFolder(*path) || CreateNamedFolder(*path));
}

// Empty at a root, and for a name without a folder.
std::string_view ParentOf(std::string_view name) {
    const size_t separator = name.find_last_of("\\/");
    if (separator == name.npos || separator == 0) return {};
    const char before = name[separator - 1];
    return before == ':' || IsSeparator(before) ? std::string_view() : name.substr(0, separator);
}

// A tree is walked under its UTF-16 names, because it can hold any, whatever the macro knows of.
class TreeRemover {
public:
    explicit TreeRemover(Flags<DeleteOption> options) : options_(options) {}

    DeleteStatus RemoveFolder(const std::wstring& path, DWORD attributes) const {
        constexpr DWORD kRetryDelayMs = 20;
        if (options_.Has(DeleteOption::Contents) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            const DeleteStatus status = RemoveContents(path);
            if (status != DeleteStatus::Removed) return status;
        }
        if (RemoveDirectoryW(path.c_str())) return DeleteStatus::Removed;

        // A deleted file lingers while a scanner or an indexer still has it open.
        Sleep(kRetryDelayMs);
        Unprotect(path, attributes);
        return RemoveDirectoryW(path.c_str()) ? DeleteStatus::Removed : DeleteStatus::FolderStays;
    }

private:
    DeleteStatus RemoveContents(const std::wstring& folder) const {
        WIN32_FIND_DATAW entry;
        const FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &entry));
        if (!search) return DeleteStatus::NotSearched;
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const DeleteStatus status = RemoveEntry(folder + L'\\' + name, entry.dwFileAttributes);
            if (status != DeleteStatus::Removed) return status;
        } while (FindNextFileW(search.Get(), &entry));
        return GetLastError() == ERROR_NO_MORE_FILES ? DeleteStatus::Removed
                                                     : DeleteStatus::NotSearched;
    }

    DeleteStatus RemoveEntry(const std::wstring& path, DWORD attributes) const {
        if (path.size() > kLongPathPrefix.size() + kMaxJoinedPath + 1) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return DeleteStatus::NotSearched;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return RemoveFolder(path, attributes);
        Unprotect(path, attributes);
        return DeleteFileW(path.c_str()) ? DeleteStatus::Removed : DeleteStatus::FileStays;
    }

    void Unprotect(const std::wstring& path, DWORD attributes) const {
        if (options_.Has(DeleteOption::ReadOnlyToo) && (attributes & FILE_ATTRIBUTE_READONLY)) {
            SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        }
    }

    Flags<DeleteOption> options_;
};

std::optional<std::string> FindBelow(std::string_view name, const std::string& folder, int levels) {
    if (std::string path = folder + std::string(name); FindFile(path)) return path;
    if (levels == 0) return std::nullopt;
    for (FileSearch search(folder + '*'); const auto entry = search.Next();) {
        if (!entry->IsFolder() || entry->IsDotEntry()) continue;
        if (auto path = FindBelow(name, folder + entry->name + '\\', levels - 1)) return path;
    }
    return std::nullopt;
}

}  // namespace

bool CreatePath(std::string_view name) {
    if (!name.empty() && IsSeparator(name.back())) name.remove_suffix(1);
    if (CreateFolder(name)) return true;
    const std::string_view parent = ParentOf(name);
    return GetLastError() == ERROR_PATH_NOT_FOUND && !parent.empty() && CreatePath(parent) &&
           CreateFolder(name);
}

bool CreatePathOfFile(std::string_view name) {
    const std::string_view parent = ParentOf(name);
    return parent.empty() || CreatePath(parent);
}

std::optional<std::wstring> DeletablePath(std::string_view path) {
    constexpr size_t kRootLength = sizeof "C:\\" - 1;
    if (path.size() <= kRootLength || !IsLetter(path[0]) || !path.substr(1).starts_with(":\\")) {
        return std::nullopt;
    }
    const std::wstring given = ToWideName(path);
    std::wstring resolved(GetFullPathNameW(given.c_str(), 0, nullptr, nullptr), L'\0');
    resolved.resize(GetFullPathNameW(given.c_str(), resolved.size(), resolved.data(), nullptr));
    resolved.resize(resolved.find_last_not_of(L'\\') + 1);

    // A name such as C:\NUL resolves to a device.
    if (resolved.size() <= kRootLength || resolved[1] != L':') return std::nullopt;
    return std::wstring(kLongPathPrefix) + resolved;
}

DeleteStatus DeleteDirectory(std::string_view path, Flags<DeleteOption> options) {
    const auto folder = DeletablePath(path);
    if (!folder) {
        SetLastError(ERROR_BAD_PATHNAME);
        return DeleteStatus::Refused;
    }
    const DWORD attributes = GetFileAttributesW(folder->c_str());
    const bool isFolder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    return TreeRemover(options).RemoveFolder(*folder, isFolder ? attributes : 0);
}

std::optional<std::string> FindFileInTree(std::string_view name, std::string_view folder,
                                          TreeDepth depth) {
    constexpr int kMaxLevels = 30;
    return FindBelow(name, WithTrailingSeparator(folder),
                     depth == TreeDepth::Flat ? 0 : kMaxLevels);
}
