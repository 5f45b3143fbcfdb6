#include "platform/files/file_doc.h"

#include "platform/files/file.h"

#include <algorithm>

namespace {

constexpr uint64_t kMaxSizeWithoutWaitCursor = 200'000;

[[nodiscard]] auto WaitCursorForSize(uint64_t fileSize) {
    return WaitCursorIf(fileSize > kMaxSizeWithoutWaitCursor);
}

GlobalBlock ReadWholeFile(CFile& file, uint64_t fileLength, size_t limit) {
    const auto cursor = WaitCursorForSize(fileLength);
    GlobalBlock block(std::min<uint64_t>(fileLength, limit));
    if (!block || file.Read(block.Bytes()) != block.Size()) return {};
    return block;
}

bool WriteAndClose(CFile file, ByteView content) {
    const auto cursor = WaitCursorForSize(content.size());
    return file.Write(content) && file.Close();
}

bool Fail(FileProblem problem, const std::string& path) {
    g_FileFeedback.report(problem, path);
    return false;
}

}  // namespace

void ShowFileProblem(FileProblem problem, const std::string& path) {
    const auto warn = [&](const char* caption) {
        MessageBoxA(nullptr, path.c_str(), caption, MB_ICONWARNING);
    };
    switch (problem) {
        case FileProblem::CannotLoad: return warn("File not found.");
        case FileProblem::CannotCreate: return warn("Invalid file name.");
        case FileProblem::CannotWrite: return warn("Failed to save document.");
        case FileProblem::NothingToWrite:
            MessageBoxA(nullptr, "Fehler beim schreiben", nullptr, MB_ICONINFORMATION);
    }
}

bool CFileDoc::LoadFile(const std::string& path, LoadOptions options) {
    CFile file;
    if (!file.Open(path, CFile::Access::Read, CFile::Share::DenyWrite)) {
        return options.quiet ? false : Fail(FileProblem::CannotLoad, path);
    }
    FreeBuffer();
    const auto length = file.GetLength();
    if (length) buffer_ = ReadWholeFile(file, *length, options.limit);
    file.Close();
    fileLength_ = buffer_ ? length.value_or(0) : 0;
    return buffer_ || Fail(FileProblem::CannotLoad, path);
}

bool CFileDoc::SaveFile(const std::string& path, ByteView content) {
    CFile file;
    if (!file.Open(path, CFile::Access::ReadWrite, CFile::Share::Exclusive,
                   CFile::Creation::CreateOrTruncate)) {
        return Fail(FileProblem::CannotCreate, path);
    }
    if (!WriteAndClose(std::move(file), content)) return Fail(FileProblem::CannotWrite, path);
    SetModifiedFlag(false);
    return true;
}

bool CFileDoc::SaveBuffer(const std::string& path) {
    return buffer_ ? SaveFile(path, Buffer()) : Fail(FileProblem::NothingToWrite, path);
}

bool CFileDoc::AllocBuffer(size_t size) {
    if (buffer_ && buffer_.Size() == size) return true;
    FreeBuffer();
    buffer_ = GlobalBlock(size);
    return static_cast<bool>(buffer_);
}

GlobalBlock LoadFileToBuffer(const std::string& path, LoadOptions options) {
    CFileDoc document;
    return document.LoadFile(path, options) ? document.DetachBuffer() : GlobalBlock();
}
