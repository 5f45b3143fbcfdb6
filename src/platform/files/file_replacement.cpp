#include "platform/files/file_replacement.h"

#include "platform/files/file_system.h"

namespace {

// Opening the file tells both whether it is there with data and whether it may be written.
bool HoldsData(const std::string& path, FileReplacement::OldFile old) {
    const auto access =
        old == FileReplacement::OldFile::MustBeWritable ? File::Access::Write : File::Access::None;
    File file;
    return file.Open(path, access, File::Share::DenyNone, File::Creation::MustExist) &&
           GetFileType(file.Handle()) == FILE_TYPE_DISK && file.GetLength().value_or(0) != 0;
}

// A program that holds the old file open and lets others write but not delete it keeps it from
// being replaced; the complete new content is then copied over it, as a write in place would have
// put it there.
bool IsHeldByOthers(DWORD reason) {
    return reason == ERROR_SHARING_VIOLATION || reason == ERROR_LOCK_VIOLATION ||
           reason == ERROR_ACCESS_DENIED;
}

bool CopyOver(const std::string& target, const std::string& source) {
    File from, to;
    if (!from.Open(source, File::Access::Read, File::Share::DenyWrite, File::Creation::MustExist) ||
        !to.Open(target, File::Access::Write, File::Share::DenyNone,
                 File::Creation::CreateOrTruncate)) {
        return false;
    }
    return CopyRest(from, to) && to.Close();
}

}  // namespace

FileReplacement::FileReplacement(std::string path, OldFile old)
    : path_(std::move(path)), old_(old) {}

bool FileReplacement::Create(DWORD attributes) {
    RemoveTemporariesBeside(path_);
    if (!HoldsData(path_, old_)) {
        if (!file_.Open(path_, File::Access::Write, File::Share::DenyNone,
                        File::Creation::CreateOrTruncate, attributes)) {
            return false;
        }
        isNew_ = GetLastError() != ERROR_ALREADY_EXISTS;
        written_ = path_;
        return true;
    }

    // Another writer's name is never taken over.
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        written_ = TemporaryNameBeside(path_, attempt);
        if (file_.Open(written_, File::Access::Write, File::Share::Exclusive,
                       File::Creation::MustBeNew, attributes)) {
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    written_.clear();
    return false;
}

bool FileReplacement::Complete() {
    const bool besides = written_ != path_;
    if (file_.Close() && (!besides || ReplaceNamedFile(path_, written_))) {
        written_.clear();
        return true;
    }
    if (besides && IsHeldByOthers(GetLastError()) && CopyOver(path_, written_)) {
        DeleteNamedFile(written_);
        written_.clear();
        return true;
    }
    Discard();
    return false;
}

bool FileReplacement::Discard() {
    if (written_.empty()) return true;
    const DWORD reason = GetLastError();
    file_.Close();
    const bool removes = written_ != path_ || isNew_;
    if (removes) DeleteNamedFile(written_);
    written_.clear();
    SetLastError(reason);
    return removes;
}
