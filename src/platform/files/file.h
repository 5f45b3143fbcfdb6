// An open file that closes itself.
//
// Nothing here throws or shows a box. After a failure GetLastError has the reason.
#pragma once

#include "base/bytes.h"
#include "platform/handle.h"

#include <functional>
#include <optional>
#include <string>

class File {
public:
    enum class Access : DWORD {
        None = 0,
        Read = GENERIC_READ,
        Write = GENERIC_WRITE,
        ReadWrite = GENERIC_READ | GENERIC_WRITE,
        Append = FILE_APPEND_DATA,  // each write lands at the end, whoever else is writing
    };

    // What others may do with the file meanwhile.
    enum class Share : DWORD {
        Exclusive = 0,
        DenyWrite = FILE_SHARE_READ,
        DenyRead = FILE_SHARE_WRITE,
        DenyNone = FILE_SHARE_READ | FILE_SHARE_WRITE,
    };

    enum class Creation : DWORD {
        MustExist = OPEN_EXISTING,
        CreateOrTruncate = CREATE_ALWAYS,
        CreateOrKeep = OPEN_ALWAYS,
        MustBeNew = CREATE_NEW,
    };

    // `attributes` are the flags and attributes of CreateFile.
    [[nodiscard]] bool Open(const std::string& path, Access access, Share share,
                            Creation creation = Creation::MustExist,
                            DWORD attributes = FILE_ATTRIBUTE_NORMAL);
    bool Close();

    // Leaves the position where it is.
    std::optional<uint64_t> GetLength() const;

    // 0 for a device that has none.
    uint64_t Position() const;
    [[nodiscard]] bool Seek(uint64_t position);

    // Cuts or extends the file, and moves the position to its end.
    [[nodiscard]] bool SetLength(uint64_t length);

    // The number of bytes read, which is less than asked for only at the end of the file.
    std::optional<size_t> Read(ByteSpan buffer);

    // The same, but content with what a pipe or a port hands over at once.
    std::optional<size_t> ReadAvailable(ByteSpan buffer);

    // False unless every byte was written.
    [[nodiscard]] bool Write(ByteView bytes) { return WriteWhatFits(bytes) == bytes.size(); }

    // The number of bytes written before a failure, or else all of them.
    size_t WriteWhatFits(ByteView bytes);

    HANDLE Handle() const { return handle_.Get(); }

private:
    FileHandle handle_;
};

// Copies what `from` holds from its position on into `to`, a megabyte at a time. `afterChunk`, if
// given, hears the count of bytes copied so far; when it says false, the copy stops and fails.
bool CopyRest(File& from, File& to, const std::function<bool(uint64_t)>& afterChunk = nullptr);
