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
Error EndWithSign(const Call& call, bool succeeded) {
    if (succeeded) return EndWithStatus(call.Cells(), IoStatus::Ok);
    const bool isWide = IsWideName(call.Text(0)) || (call.IsText(1) && IsWideName(call.Text(1)));
    return EndWithStatus(call.Cells(), isWide ? 1 : -1);
}

// DeleteFile file
Error DeleteFile(Call& call) {
    const auto path = CompletePath(call.Text(0));
    if (path) CloseHandlesOfFile(*path);
    return EndWithSign(call, path && DeleteNamedFile(*path));
}

// Rename old name, new name
Error Rename(Call& call) {
    const auto from = CompletePath(call.Text(0)), to = CompletePath(call.Text(1));
    return EndWithSign(call, from && to && MoveNamedFile(*from, *to));
}

// MakeDir folder
Error MakeDir(Call& call) {
    const auto path = CompletePath(call.Text(0));
    return EndWithStatus(call.Cells(),
                         path && CreateDirectoryW(AnsiToWide(*path).c_str(), nullptr) ? 0 : -1);
}

// RemoveDir folder
Error RemoveDir(Call& call) {
    const auto path = CompletePath(call.Text(0));
    return EndWithSign(call, path && RemoveNamedFolder(*path));
}

// CreatePath folder
Error CreatePath(Call& call) {
    return EndWithStatus(call.Cells(), OkIf(::CreatePath(call.Text(0))));
}

// DeleteDirectory folder [, flags]
Error DeleteDirectory(Call& call) {
    const auto options = call.Options<DeleteOption>(1);
    const bool areKnown =
        options.Without(DeleteOption::Contents | DeleteOption::ReadOnlyToo).Empty();
    return EndWithStatus(
        call.Cells(), ::DeleteDirectory(call.Text(0), areKnown ? options : Flags<DeleteOption>()));
}

constexpr Builtin kFolderBuiltins[] = {
    {Command::DeleteFile, DeleteFile}, {Command::Rename, Rename},
    {Command::MakeDir, MakeDir},       {Command::RemoveDir, RemoveDir},
    {Command::CreatePath, CreatePath}, {Command::DeleteDirectory, DeleteDirectory},
};

}  // namespace

void RegisterFolderBuiltins() { RegisterBuiltins(kFolderBuiltins); }
