// A file that receives new content as a whole.
//
// A failure, a stop, a kill or a full disk must not cost the old file its content. So a file that
// holds data is written beside it, under the name that TemporaryNameBeside gives (file_system.h),
// and takes its place only once the new content is complete. A file that holds nothing yet, or a
// device, is written where it is. Every writer first clears away what a killed one left behind.
#pragma once

#include <string>

#include "platform/files/file.h"

class FileReplacement {
public:
    // Whether the old file must be open to writing. One that others hold open can still be
    // replaced if they let it be deleted, as an editor may.
    enum class OldFile { MustBeWritable, MayBeHeld };

    explicit FileReplacement(std::string path, OldFile old = OldFile::MustBeWritable);
    ~FileReplacement() { Discard(); }

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // `attributes` as CreateFile takes them. False, with GetLastError, if the file cannot be
    // written at all: that shows before anything has changed.
    [[nodiscard]] bool Create(DWORD attributes = FILE_ATTRIBUTE_NORMAL);

    File& Output() { return file_; }

    // Closes the file and puts it in its place. False, with GetLastError, if that fails; the new
    // content is then gone.
    [[nodiscard]] bool Complete();

    // Closes the file and deletes what it made: the file beside, or a file that was not there
    // before. GetLastError stays as it was. True if nothing of the new content is left.
    bool Discard();

private:
    const std::string path_;
    const OldFile old_;
    std::string written_;  // the path itself, or the file beside it
    File file_;
    bool isNew_ = false;
};
