// Files that are read and written in one piece: macro sources, menu files, the builder's inputs.
//
// Unlike the methods of File, these functions talk to the user: they report their failures and show
// the wait cursor for a large file. How that looks is up to the program, through g_FileFeedback.
#pragma once

#include "base/scoped.h"
#include "platform/memory/global_block.h"

#include <optional>
#include <string>

enum class FileProblem { CannotLoad, CannotCreate, CannotWrite };

// The plain message boxes of a program without a main window.
void ShowFileProblem(FileProblem problem, const std::string& path);

struct FileFeedback {
    void (*report)(FileProblem problem, const std::string& path) = ShowFileProblem;
    void (*showWaitCursor)(bool show) = [](bool) {};
};

inline FileFeedback g_FileFeedback;

// The cursor shows for as long as the result lives.
[[nodiscard]] inline auto WaitCursorIf(bool takesLong) {
    if (takesLong) g_FileFeedback.showWaitCursor(true);
    return ScopeExit([takesLong] {
        if (takesLong) g_FileFeedback.showWaitCursor(false);
    });
}

constexpr size_t kMaxLoadSize = INT32_MAX;

struct LoadOptions {
    size_t limit = kMaxLoadSize;  // read no more than this from the start of the file
    bool quiet = false;           // do not report a file that cannot be opened
};

// Writes the content into a new file beside the old one, which it replaces only once it is
// complete: a failure at any point leaves the old file as it was. Reports nothing itself.
[[nodiscard]] std::optional<FileProblem> ReplaceWholeFile(const std::string& path,
                                                          ByteView content);

// A document that holds one file's content.
class FileDocument {
public:
    // Replaces the buffer. A file that cannot be opened leaves the old one; an empty file is fine.
    [[nodiscard]] bool LoadFile(const std::string& path, LoadOptions options = {});

    // Create or replace the file. Success clears the modified flag; after a failure the file holds
    // what it held before.
    bool SaveFile(const std::string& path, ByteView content);

    void FreeBuffer() { buffer_ = {}; }
    GlobalBlock DetachBuffer() { return std::move(buffer_); }
    ByteSpan Buffer() const { return buffer_.Bytes(); }

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }

private:
    GlobalBlock buffer_;
    bool modified_ = false;
};

// The content of a file, in a block that tests false if the file could not be read.
GlobalBlock LoadFileToBuffer(const std::string& path, LoadOptions options = {});
