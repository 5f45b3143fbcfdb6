// The two files that stay open between statements: one for reading and one for writing.
//
// Macros name a file in every call and never open or close it. A call that names the file of the
// call before goes on at its position; any other name takes the handle over. No file is ever held
// by both. Paths count as equal if they differ only in case or in the kind of slash. ReadString
// reads ahead; any other use of the read handle gives back what it has not handed out yet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interp/dispatch.h"
#include "platform/files/file.h"

// What ReadString has read of a file beyond the position that macros see, so that reading a file
// in order costs no call of Windows a line. The file's own position lies behind these bytes.
class ReadAhead {
public:
    std::string_view Unread() const { return std::string_view(bytes_).substr(used_); }
    void Consume(size_t count) { used_ += count; }

    // Reads at least `count` bytes more, if the file has them. False if none came.
    bool Extend(File& file, size_t count);

    // Moves the file's position back to the first byte that is unread, and forgets the rest.
    void GiveBack(File& file);
    void Forget();

private:
    std::string bytes_;
    size_t used_ = 0;
    uint64_t start_ = 0;  // Where the first of the bytes lies in the file.
};

class CachedFile {
public:
    // The open file if it is this one, and otherwise null. Its position is the one that macros see.
    File* Find(std::string_view path);

    // The same, with what has been read ahead of its position. Null for a device or a pipe, which
    // cannot be read ahead of a macro.
    File* FindReadingAhead(std::string_view path, ReadAhead*& ahead);

    // The same by the name that a macro gave, before it is completed to a path: the one noted
    // since the file was opened.
    File* FindReadingAheadByName(std::string_view name, ReadAhead*& ahead);
    void NoteName(std::string_view name) { name_ = name; }

    void Close();
    void CloseIfHolding(std::string_view path);

    // Null after a failure, which leaves no file open.
    File* Reopen(const std::string& path, File::Access access, File::Share share,
                 File::Creation creation, DWORD attributes);

    // Gives the file what was read ahead back, so that its position is the macro's.
    void GiveBackReadAhead();

private:
    File* WithReadAhead(ReadAhead*& ahead);

    File file_;
    std::string path_;
    std::string name_;  // as a macro named it, if noted
    ReadAhead ahead_;
    bool canReadAhead_ = false;
};

inline CachedFile g_ReadHandle;
inline CachedFile g_WriteHandle;

// The two files are the run's, and a macro thread uses them as well as the interpreter thread.
// Whoever finds, opens, uses or closes them holds this from the finding to the last use, so that
// what one thread writes never goes into the file that the other has just opened. A thread may
// take it again while it holds it.
class CachedFilesLock {
public:
    CachedFilesLock();
    ~CachedFilesLock();
    CachedFilesLock(const CachedFilesLock&) = delete;
    CachedFilesLock& operator=(const CachedFilesLock&) = delete;
};

// For a thread that was terminated, or whose scopes were abandoned, while it held the lock.
void ReleaseCachedFilesOf(uint32_t thread);

// A file built-in's handler, run with the lock held.
template <Handler handler>
Error WithCachedFiles(Invocation& invocation) {
    const CachedFilesLock lock;
    return handler(invocation);
}

// Where a file that has just been opened is written. One that was open keeps its position.
enum class WriteStart { AtEnd, AtBeginning, Truncate };

struct WriteOpening {
    WriteStart start = WriteStart::AtEnd;
    File::Share share = File::Share::DenyNone;
    DWORD attributes = 0;

    // What is about to be written. A file is not truncated if the disk cannot hold that much.
    uint64_t length = 0;
};

// Both take a complete path and give null if it cannot be opened. A file to write is created.
File* OpenReadHandle(const std::string& path, File::Share share = File::Share::DenyNone);
File* OpenWriteHandle(const std::string& path, const WriteOpening& opening = {});

// The same for a name as a macro gives it.
File* OpenForReading(std::string_view name);

// For reading the file in order: as OpenForReading, with what has been read ahead of the position,
// or null where nothing may be.
File* OpenForReadingAhead(std::string_view name, ReadAhead*& ahead);
File* OpenForWriting(std::string_view name, const WriteOpening& opening = {});

// For whoever is about to delete, replace or load a file.
void CloseHandlesOfFile(std::string_view path);

// For whoever hands the read handle to code of others, which may use it by its number.
void GiveBackReadAhead();
void CloseCachedFiles();

// The flags and attributes that a macro gives, as CreateFile wants them. Without any of these
// bits, the file's attributes are left to Windows.
constexpr DWORD kAttributeBits = 0x3FFF;
DWORD WithDefaultAttribute(DWORD attributes);
