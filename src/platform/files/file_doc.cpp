/*
 * Moves whole files between disk and a memory block. LoadFile sizes the block from the file's
 * length and fills it in one read. SaveFile opens the target first and then chooses: a file
 * without data is written through that handle, one with data goes through ReplaceWholeFile.
 * FileDocument reports failures through g_FileFeedback, while ReplaceWholeFile hands its problem
 * back to the caller.
 */
#include "platform/files/file_doc.h"

#include "platform/files/file.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint64_t kMaxSizeWithoutWaitCursor = 200'000;

[[nodiscard]] auto WaitCursorForSize(uint64_t fileSize) {
    return WaitCursorIf(fileSize > kMaxSizeWithoutWaitCursor);
}

GlobalBlock ReadWholeFile(File& file, uint64_t fileLength, size_t limit) {
    const auto cursor = WaitCursorForSize(fileLength);
    GlobalBlock block(std::min<uint64_t>(fileLength, limit));
    // A failed read gives no value, which never equals the size. A file that has shrunk since its
    // length was taken fails here too, so no partly filled block gets out.
    if (!block || file.Read(block.Bytes()) != block.Size()) return {};
    return block;
}

// Takes the file over, so it is closed even if the write fails. The close counts as part of the
// save.
bool WriteAndClose(File file, ByteView content) {
    const auto cursor = WaitCursorForSize(content.size());
    return file.Write(content) && file.Close();
}

bool WriteAndFlush(File& file, ByteView content) {
    const auto cursor = WaitCursorForSize(content.size());
    // The content is flushed to disk before the old file gives way to it.
    return file.Write(content) && FlushFileBuffers(file.Handle());
}

// The file keeps its old attributes, but has changed as much as if it had been written over.
void MarkForBackup(const std::string& path) {
    const std::wstring name = ToWideName(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_ARCHIVE)) {
        SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_ARCHIVE);
    }
}

bool HoldsData(const File& file) {
    // An unknown length counts as data, which leads to the careful way of saving. Devices and
    // pipes hold nothing to preserve and are written directly.
    return GetFileType(file.Handle()) == FILE_TYPE_DISK && file.GetLength().value_or(1) != 0;
}

bool Fail(FileProblem problem, const std::string& path) {
    g_FileFeedback.report(problem, path);
    return false;
}

}  // namespace

std::optional<FileProblem> ReplaceWholeFile(const std::string& path, ByteView content) {
    FileReplacement file(path, FileReplacement::OldFile::MayBeHeld);
    // A file that is there but may not be written is no matter of its name.
    if (!file.Create())
        return FindFile(path) ? FileProblem::CannotWrite : FileProblem::CannotCreate;
    if (!WriteAndFlush(file.Output(), content) || !file.Complete()) return FileProblem::CannotWrite;
    // Only now does the path name the new file; earlier, the mark would go to the old one.
    MarkForBackup(path);
    return std::nullopt;
}

void ShowFileProblem(FileProblem problem, const std::string& path) {
    const auto warn = [&](const char* caption) {
        MessageBoxA(nullptr, path.c_str(), caption, MB_ICONWARNING);
    };
    switch (problem) {
        case FileProblem::CannotLoad: return warn("File not found.");
        case FileProblem::CannotCreate: return warn("Invalid file name.");
        case FileProblem::CannotWrite: return warn("Failed to save document.");
    }
}

bool FileDocument::LoadFile(const std::string& path, LoadOptions options) {
    File file;
    if (!file.Open(path, File::Access::Read, File::Share::DenyWrite)) {
        return options.quiet ? false : Fail(FileProblem::CannotLoad, path);
    }
    // The old content goes before the new is read, so the two never take up memory together. A
    // read that fails from here on leaves the document empty.
    FreeBuffer();
    const auto length = file.GetLength();
    // Without a length the buffer stays empty, and the load is reported as failed even when quiet
    // is set.
    if (length) buffer_ = ReadWholeFile(file, *length, options.limit);
    file.Close();
    return buffer_ || Fail(FileProblem::CannotLoad, path);
}

// A file that holds data is replaced only by a complete copy of the new content. The open comes
// first all the same: it tells whether the file may be written at all.
bool FileDocument::SaveFile(const std::string& path, ByteView content) {
    File file;
    if (!file.Open(path, File::Access::ReadWrite, File::Share::Exclusive,
                   File::Creation::CreateOrKeep)) {
        return Fail(FileProblem::CannotCreate, path);
    }
    // The handle is exclusive and must be closed before the file can be replaced. ReplaceWholeFile
    // returns a problem, so an empty result is the success; whichever problem it names, the user
    // is told CannotWrite.
    const bool written = HoldsData(file) ? file.Close() && !ReplaceWholeFile(path, content)
                                         : WriteAndClose(std::move(file), content);
    if (!written) return Fail(FileProblem::CannotWrite, path);
    SetModifiedFlag(false);
    return true;
}

GlobalBlock LoadFileToBuffer(const std::string& path, LoadOptions options) {
    FileDocument document;
    // The block is moved out before the document goes and would free it.
    return document.LoadFile(path, options) ? document.DetachBuffer() : GlobalBlock();
}
