// The two files that stay open between statements: one for reading and one for writing.
//
// Macros name a file in every call and never open or close it. A call that names the file of the
// call before goes on at its position; any other name takes the handle over. No file is ever held
// by both. Paths count as equal if they differ only in case or in the kind of slash.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file.h"

class CachedFile {
public:
    // The open file if it is this one, and otherwise null.
    CFile* Find(std::string_view path);

    void Close();
    void CloseIfHolding(std::string_view path);

    // Null after a failure, which leaves no file open.
    CFile* Reopen(const std::string& path, CFile::Access access, CFile::Share share,
                  CFile::Creation creation, DWORD attributes);

private:
    CFile file_;
    std::string path_;
};

inline CachedFile g_ReadHandle;
inline CachedFile g_WriteHandle;

// Where a file that has just been opened is written. One that was open keeps its position.
enum class WriteStart { AtEnd, AtBeginning, Truncate };

struct WriteOpening {
    WriteStart start = WriteStart::AtEnd;
    CFile::Share share = CFile::Share::DenyNone;
    DWORD attributes = 0;

    // What is about to be written. A file is not truncated if the disk cannot hold that much.
    uint64_t length = 0;
};

// Both take a complete path and give null if it cannot be opened. A file to write is created.
CFile* OpenReadHandle(const std::string& path, CFile::Share share = CFile::Share::DenyNone);
CFile* OpenWriteHandle(const std::string& path, const WriteOpening& opening = {});

// The same for a name as a macro gives it.
CFile* OpenForReading(std::string_view name);
CFile* OpenForWriting(std::string_view name, const WriteOpening& opening = {});

// For whoever is about to delete, replace or load a file.
void CloseHandlesOfFile(std::string_view path);
void CloseCachedFiles();

// The flags and attributes that a macro gives, as CreateFile wants them. Without any of these
// bits, the file's attributes are left to Windows.
constexpr DWORD kAttributeBits = 0x3FFF;
DWORD WithDefaultAttribute(DWORD attributes);
