#include "platform/files/paths.h"

#include "platform/config/config_flags.h"
#include "platform/win32.h"

#include <algorithm>

namespace {

constexpr char kVerbatimMark = '|';
constexpr size_t kDriveLength = 2;
constexpr size_t kMaxExtension = 49;

// Windows wants room for an 8.3 name in every folder that it creates.
constexpr size_t kLongFilePath = MAX_PATH;
constexpr size_t kLongFolderPath = MAX_PATH - 12;

bool IsUnc(std::string_view path) { return path.starts_with("\\\\") || path.starts_with("//"); }

bool HasDrive(std::string_view path) {
    return path.size() >= kDriveLength && path[0] >= 'A' && path[1] == ':';
}

size_t LastComponentStart(std::string_view path) {
    const size_t separator = path.find_last_of("\\/:");
    return separator == path.npos ? 0 : separator + 1;
}

std::string_view ParentFolder(std::string_view folder) {
    if (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
    return folder.substr(0, LastComponentStart(folder));
}

std::optional<std::string> JoinRelative(std::string_view base, std::string_view name) {
    constexpr std::string_view kUp = "..";
    while (name.starts_with(kUp) && !name.starts_with("...")) {
        base = ParentFolder(base);
        name.remove_prefix(kUp.size());
        if (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
    }
    std::string path = WithTrailingSeparator(base).append(name);
    if (path.size() <= kMaxJoinedPath) return path;
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
}

std::optional<std::string> MakeAbsolute(std::string_view base, std::string_view name) {
    if (IsUnc(name) || HasDrive(name)) return std::string(name);
    base.remove_prefix(std::min(base.find_first_not_of(' '), base.size()));
    if (!name.empty() && IsSeparator(name.front())) {
        return std::string(base.substr(0, kDriveLength)).append(name);
    }
    return JoinRelative(base, name);
}

void AddExtension(std::string& path, std::string_view extension, bool replace) {
    if (const size_t dot = path.find('.', LastComponentStart(path)); dot != path.npos) {
        if (!replace) return;
        path.resize(dot);
    }
    path.append(".").append(extension.substr(0, kMaxExtension));
}

void AddLongPathPrefix(std::string& path) {
    if (path[2] == '?') return;
    if (IsUnc(path)) {
        path.replace(0, 2, R"(\\?\UNC\)");
    } else {
        path.insert(0, R"(\\?\)");
    }
}

}  // namespace

std::optional<std::string> MakeFullPath(std::string_view base, std::string_view name,
                                        std::string_view extension, Flags<PathOption> options) {
    if (name.starts_with(kVerbatimMark)) return std::string(name.substr(1));
    if (name.empty() && options.Has(PathOption::KeepEmpty)) return std::string();

    auto path = MakeAbsolute(base, name);
    if (!path) return std::nullopt;
    if (!extension.empty()) AddExtension(*path, extension, options.Has(PathOption::ForceExtension));

    const size_t longPath = options.Has(PathOption::Folder) ? kLongFolderPath : kLongFilePath;
    if (path->size() >= longPath && !g_ConfigFlags.Has(Config::NoLongPathPrefix)) {
        AddLongPathPrefix(*path);
    }
    return path;
}

PathParts SplitPath(std::string_view path) {
    size_t nameStart = 0;
    // In a double-byte code page the second byte of a character may look like a backslash.
    for (size_t i = 0; i < path.size(); i += IsDBCSLeadByte(path[i]) ? 2 : 1) {
        if (path[i] == '\\' || path[i] == ':') nameStart = i + 1;
    }
    return {std::string(path.substr(0, nameStart)),
            std::string(path.substr(nameStart, kMaxSplitName))};
}

FileNameParts SplitFileName(const std::string& path) {
    const size_t folder = path.size() >= kDriveLength && path[1] == ':' ? kDriveLength : 0;
    const size_t stem = std::max(path.find_last_of("\\/") + 1, folder);
    const size_t dot = path.rfind('.');
    const size_t extension = dot != path.npos && dot >= stem ? dot : path.size();
    return {path.substr(0, folder), path.substr(folder, stem - folder),
            path.substr(stem, extension - stem), path.substr(extension)};
}

std::string WithTrailingSeparator(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || !IsSeparator(path.back())) path += '\\';
    return path;
}
