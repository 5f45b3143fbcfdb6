#include "services/files/folders/file_copy.h"

#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/pump.h"
#include "interp/run/run_state.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"
#include "platform/text_case.h"
#include "platform/wide_text.h"
#include "services/builtins.h"
#include "services/files/cached_files.h"
#include "services/files/folders/folders.h"
#include "services/files/io_status.h"

namespace {

std::array<double, 4> g_ProgressCells{};

enum class CopyOption : uint32_t { CreateFolders = 0x01, Ansi = 0x1000, Wide = 0x2000 };
DECLARE_FLAGS(CopyOption);

bool AsksToCancel(const CopyProgress& progress) {
    if (progress.condition.empty()) return false;
    // The copying statement goes on for long, and must not collect the temporaries of every report.
    const StatementScope scope(progress.context);
    Value value;
    double status = 0;
    const Error error =
        EvalExprText(progress.context, progress.condition, ExprText::Quiet, value, &status);
    return Failed(error) || status != 0 || RoundToInt(value.re) != 0;
}

std::wstring NameForWindows(const std::string& path, Flags<CopyOption> options) {
    if (options.Has(CopyOption::Wide)) return EscapedToWide(path);
    return options.Has(CopyOption::Ansi) ? AnsiToWide(path) : ToWideName(path);
}

DWORD ReportProgress(CopyProgress* progress, uint64_t total, uint64_t done) {
    if (!progress) return PROGRESS_CONTINUE;
    const LARGE_INTEGER size{.QuadPart = static_cast<int64_t>(total)};
    const LARGE_INTEGER copied{.QuadPart = static_cast<int64_t>(done)};
    return CopyProgressCallback(size, copied, size, copied, 1, CALLBACK_CHUNK_FINISHED, nullptr,
                                nullptr, progress);
}

bool CopyBytes(File& source, File& target, CopyProgress* progress) {
    const uint64_t total = source.GetLength().value_or(0);
    return CopyRest(source, target, [&](uint64_t done) {
        if (ReportProgress(progress, total, done) != PROGRESS_CANCEL) return true;
        SetLastError(ERROR_REQUEST_ABORTED);
        return false;
    });
}

// Two names of one file, such as "a" and ".\a": a copy onto itself fails, as Windows' copy does.
bool IsSameFile(const File& source, const std::string& target) {
    File other;
    if (!other.Open(target, File::Access::None, File::Share::DenyNone, File::Creation::MustExist)) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION a, b;
    return GetFileInformationByHandle(source.Handle(), &a) &&
           GetFileInformationByHandle(other.Handle(), &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// The target keeps its content until the copy is complete. Like the copy of Windows, it then has
// the source's attributes and time of writing.
bool CopyBeside(const std::string& from, const std::string& to, CopyProgress* progress) {
    File source;
    if (!source.Open(from, File::Access::Read, File::Share::DenyNone)) return false;
    if (IsSameFile(source, to)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    const auto facts = DescribeOpenFile(source.Handle());
    FILETIME written;
    if (!facts || !GetFileTime(source.Handle(), nullptr, nullptr, &written)) return false;

    FileReplacement target(to);
    if (!target.Create() || !CopyBytes(source, target.Output(), progress) ||
        !SetFileTime(target.Output().Handle(), nullptr, nullptr, &written) || !target.Complete()) {
        return false;
    }
    // The content is in its place: the copy has succeeded even if this fails.
    static_cast<void>(SetNamedFileAttributes(to, facts->attributes));
    return true;
}

// With a forced width the names are not as the files of this program take them, and Windows
// copies.
bool Copy(std::string_view source, std::string_view target, Flags<CopyOption> options = {},
          CopyProgress* progress = nullptr) {
    const auto from = CompletePath(source), to = CompletePath(target);
    if (!from || !to) return false;
    if (CompareNoCase(*from, *to) == 0) return true;
    CloseHandlesOfFile(*from);
    CloseHandlesOfFile(*to);
    if (options.Has(CopyOption::CreateFolders) && !CreatePathOfFile(target)) return false;
    if (!options.Any(CopyOption::Ansi | CopyOption::Wide)) return CopyBeside(*from, *to, progress);

    return CopyFileExW(NameForWindows(*from, options).c_str(), NameForWindows(*to, options).c_str(),
                       progress ? CopyProgressCallback : nullptr, progress, nullptr, 0);
}

// CopyFile source, target [, flags]
Error CopyFile(Invocation& invocation) {
    if (Copy(invocation.Text(0), invocation.Text(1)))
        return EndWithStatus(invocation.Cells(), IoStatus::Ok);
    const bool triesAgain = GetLastError() == ERROR_PATH_NOT_FOUND &&
                            invocation.Options<CopyOption>(2).Has(CopyOption::CreateFolders);
    return EndWithStatus(invocation.Cells(),
                         OkIf(triesAgain && Copy(invocation.Text(0), invocation.Text(1),
                                                 CopyOption::CreateFolders)));
}

// CopyFileEx source, target [, command, cancel condition, flags]
Error CopyFileEx(Invocation& invocation) {
    CopyProgress progress{invocation.context, invocation.Text(2), invocation.Text(3)};
    const bool isWatched = !progress.command.empty() || !progress.condition.empty();
    return EndWithStatus(invocation.Cells(), OkIf(Copy(invocation.Text(0), invocation.Text(1),
                                                       invocation.Options<CopyOption>(4),
                                                       isWatched ? &progress : nullptr)));
}

// !Progress[cell]
Error Progress(Invocation& invocation) {
    return invocation.Return(g_ProgressCells[invocation.UInt32(0) % g_ProgressCells.size()]);
}

constexpr Builtin kFileCopyBuiltins[] = {
    {Command::CopyFile, CopyFile},
    {Command::CopyFileEx, CopyFileEx},
};

constexpr SystemVariable kFileCopyVariables[] = {
    {SysVar::Progress, Progress},
};

}  // namespace

DWORD CALLBACK CopyProgressCallback(LARGE_INTEGER totalSize, LARGE_INTEGER totalDone,
                                    LARGE_INTEGER streamSize, LARGE_INTEGER streamDone, DWORD,
                                    DWORD, HANDLE, HANDLE, void* data) {
    constexpr DWORD kIntervalMs = 200;
    constexpr int kMessagesPerReport = 1000;
    auto& progress = *static_cast<CopyProgress*>(data);
    const DWORD now = GetTickCount();
    if (now - progress.lastReport < kIntervalMs) return PROGRESS_CONTINUE;
    progress.lastReport = now;
    if (!PumpRunMessages(kMessagesPerReport)) return PROGRESS_CANCEL;

    const auto number = [](LARGE_INTEGER count) { return static_cast<double>(count.QuadPart); };
    g_ProgressCells = {number(totalDone), number(totalSize), number(streamDone),
                       number(streamSize)};
    if (!g_Run.IsMacroRunning()) return PROGRESS_CANCEL;

    // A display that fails is no reason to give up the copy.
    if (!progress.command.empty()) static_cast<void>(ExecCommandString(progress.command));
    return AsksToCancel(progress) ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

BOOL WINAPI CopyFileOfEitherWidth(const void* source, const void* target,
                                  LPPROGRESS_ROUTINE routine, void* data, BOOL* cancel,
                                  DWORD flags) {
    if (flags & kCopyWideNames) {
        return CopyFileExW(static_cast<const wchar_t*>(source), static_cast<const wchar_t*>(target),
                           routine, data, cancel, flags & ~kCopyWideNames);
    }
    return CopyFileExA(static_cast<const char*>(source), static_cast<const char*>(target), routine,
                       data, cancel, flags);
}

void RegisterFileCopyBuiltins() {
    RegisterBuiltins(kFileCopyBuiltins);
    RegisterSystemVariables(kFileCopyVariables);
}
