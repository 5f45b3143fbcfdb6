// The commands that make, rename and delete files and folders.

#include "interp/dispatch.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"
#include "platform/wide_text.h"
#include "services/builtins.h"
#include "services/files/cached_files.h"
#include "services/files/folders/folders.h"
#include "services/files/io_status.h"

namespace {

// Macros know a failure of these commands as -1, but as 1 where a name has wide characters.
Error EndWithSign(const Invocation& invocation, bool succeeded) {
    if (succeeded) return EndWithStatus(invocation.Cells(), IoStatus::Ok);
    const bool isWide =
        IsWideName(invocation.Text(0)) || (invocation.IsText(1) && IsWideName(invocation.Text(1)));
    return EndWithStatus(invocation.Cells(), isWide ? 1 : -1);
}

// DeleteFile file
Error DeleteFile(Invocation& invocation) {
    const auto path = CompletePath(invocation.Text(0));
    if (path) CloseHandlesOfFile(*path);
    return EndWithSign(invocation, path && DeleteNamedFile(*path));
}

// Rename old name, new name
Error Rename(Invocation& invocation) {
    const auto from = CompletePath(invocation.Text(0)), to = CompletePath(invocation.Text(1));
    return EndWithSign(invocation, from && to && MoveNamedFile(*from, *to));
}

// MakeDir folder
Error MakeDir(Invocation& invocation) {
    const auto path = CompletePath(invocation.Text(0));
    return EndWithStatus(invocation.Cells(),
                         path && CreateDirectoryW(AnsiToWide(*path).c_str(), nullptr) ? 0 : -1);
}

// RemoveDir folder
Error RemoveDir(Invocation& invocation) {
    const auto path = CompletePath(invocation.Text(0));
    return EndWithSign(invocation, path && RemoveNamedFolder(*path));
}

// CreatePath folder
Error CreatePath(Invocation& invocation) {
    return EndWithStatus(invocation.Cells(), OkIf(::CreatePath(invocation.Text(0))));
}

// DeleteDirectory folder [, flags]
Error DeleteDirectory(Invocation& invocation) {
    const auto options = invocation.Options<DeleteOption>(1);
    const bool areKnown =
        options.Without(DeleteOption::Contents | DeleteOption::ReadOnlyToo).Empty();
    return EndWithStatus(
        invocation.Cells(),
        ::DeleteDirectory(invocation.Text(0), areKnown ? options : Flags<DeleteOption>()));
}

constexpr Builtin kFolderBuiltins[] = {
    {Command::DeleteFile, DeleteFile}, {Command::Rename, Rename},
    {Command::MakeDir, MakeDir},       {Command::RemoveDir, RemoveDir},
    {Command::CreatePath, CreatePath}, {Command::DeleteDirectory, DeleteDirectory},
};

}  // namespace

void RegisterFolderBuiltins() { RegisterBuiltins(kFolderBuiltins); }
