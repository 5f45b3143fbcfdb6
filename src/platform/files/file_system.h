// The file functions of Windows, for names that may hold wide characters.
//
// A name is wide when it holds an escape and g_Utf8Mode is set (see wide_text.h); any other is in
// the code page. Both go to the W functions, because only those take long paths. After a failure
// GetLastError has the reason.
#pragma once

#include "platform/handle.h"

#include <cstdint>
#include <optional>
#include <string>

bool IsWideName(std::string_view name);
std::wstring ToWideName(std::string_view name);

// The arguments are those of CreateFile. Child processes do not inherit the handle.
FileHandle OpenNamedFile(const std::string& name, DWORD access, DWORD sharing, DWORD creation,
                         DWORD attributes = FILE_ATTRIBUTE_NORMAL);

// Takes no wildcards, but a root and a name that ends in a separator.
bool IsNamedFolder(const std::string& name);

bool DeleteNamedFile(const std::string& name);
bool CreateNamedFolder(const std::string& name);
bool RemoveNamedFolder(const std::string& name);

// Those that SetFileAttributes accepts; the others are left out.
bool SetNamedFileAttributes(const std::string& name, DWORD attributes);

// An existing target is not replaced.
bool MoveNamedFile(const std::string& from, const std::string& to);

// Gives `target` the content of `replacement`, which is gone afterwards. The target keeps its
// attributes and its creation time. On failure both files are as they were.
bool ReplaceNamedFile(const std::string& target, const std::string& replacement);

// A name for a new file in the same folder, so that it can take the file's place without moving
// across volumes: the file's own name followed by ".~qs<hexadecimal digits>.tmp", which tells a
// user what a file that a killed program has left behind belongs to. Another attempt gives another
// name.
std::string TemporaryNameBeside(const std::string& path, int attempt);

// Deletes the files that TemporaryNameBeside can have named for `path`, if nobody has them open:
// those of a writer that is still at work stay.
void RemoveTemporariesBeside(const std::string& path);

struct FoundFile {
    std::string name;  // without its folder
    uint32_t attributes;
    int64_t creationTime;  // all three in seconds since 1970, UTC; -1 if the volume keeps none
    int64_t accessTime;
    int64_t writeTime;
    uint64_t size;

    bool IsFolder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY; }
    bool IsDotEntry() const { return name == "." || name == ".."; }
};

// All but the name. Nothing for most devices.
std::optional<FoundFile> DescribeOpenFile(HANDLE file);

// Walks through the matches of a name with wildcards.
//
//   for (FileSearch search(pattern); const auto file = search.Next();) ...
class FileSearch {
public:
    // A wide search delivers escaped names, even for a pattern without escapes.
    FileSearch(std::string pattern, bool wide) : pattern_(std::move(pattern)), wide_(wide) {}
    explicit FileSearch(const std::string& pattern) : FileSearch(pattern, IsWideName(pattern)) {}

    std::optional<FoundFile> Next();

private:
    std::string pattern_;
    bool wide_;
    FindHandle handle_;
};

// The first match of a name, which may hold wildcards.
inline std::optional<FoundFile> FindFile(const std::string& name) {
    return FileSearch(name).Next();
}
