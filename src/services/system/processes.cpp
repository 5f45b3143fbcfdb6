// Starts other programs, waits for them and finds those that run.
//
// The handles of a started program are never closed here: they belong to the macro, which hands
// them to functions of Windows.

#include "platform/win32.h"

#include <tlhelp32.h>

#include <algorithm>

#include "interp/dispatch.h"
#include "interp/run/pump.h"
#include "interp/run/run_state.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/text_case.h"
#include "services/builtins.h"
#include "services/files/io_status.h"

namespace {

HANDLE g_LastExecProcess = nullptr;

// All zeros if the program has not started.
PROCESS_INFORMATION StartProcess(std::string commandLine, STARTUPINFOA startup, DWORD flags,
                                 const char* folder = nullptr) {
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                          folder, &startup, &started)
               ? started
               : PROCESS_INFORMATION{};
}

// The exit code alone does not tell: a program may end with the one that means "still active".
bool IsProcessRunning(HANDLE process) {
    DWORD exitCode;
    return GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE &&
           WaitForSingleObject(process, 0) != WAIT_OBJECT_0;
}

void WaitForEnd(HANDLE process) {
    constexpr DWORD kPollMs = 10;  // Remote commands come without a message.
    while (IsProcessRunning(process) && PumpRunMessages(kAllMessages) && g_Run.IsMacroRunning()) {
        MsgWaitForMultipleObjects(1, &process, FALSE, kPollMs, QS_ALLINPUT);
    }
}

WORD ShowState(uint32_t show) {
    constexpr uint32_t kStateBits = 0x0F, kHidden = 0x10;
    if (show & kStateBits) return show & kStateBits;
    return show & kHidden ? SW_HIDE : SW_SHOW;
}

// Exec(command line [, show [, folder]])
Error Exec(Invocation& invocation) {
    constexpr uint32_t kThroughWinExec = 0x4000;
    const bool waits = invocation.Int(1) < 0;
    const uint32_t show = waits ? -invocation.UInt32(1) : invocation.UInt32(1);
    const char* folder = *invocation.Text(2) ? invocation.Text(2) : nullptr;

    PROCESS_INFORMATION started{};
    if (!folder && (show & kThroughWinExec)) {
        WinExec(invocation.Text(0), ShowState(show));
    } else {
        started = StartProcess(invocation.Text(0),
                               {.dwFlags = STARTF_USESHOWWINDOW, .wShowWindow = ShowState(show)}, 0,
                               folder);
    }
    g_LastExecProcess = started.hProcess;
    if (waits) WaitForEnd(started.hProcess);

    // Only now, since macro code that has run during the wait may have used the cells.
    FillResultCells(invocation.Cells(), 0, HandleToLong(started.hProcess), started.dwProcessId,
                    HandleToLong(started.hThread), started.dwThreadId);
    invocation.Cells().MarkCellsUnsigned(4);
    return invocation.ReturnAddress(started.hProcess);
}

// !ProcessStatus[handle]
Error ProcessStatus(Invocation& invocation) {
    constexpr int64_t kOfLastProcess = 0, kLastHandle = 1;
    const int64_t n = invocation.Int64(0);
    if (n == kLastHandle) return invocation.ReturnAddress(g_LastExecProcess);
    return invocation.Return(
        IsProcessRunning(n == kOfLastProcess ? g_LastExecProcess : reinterpret_cast<HANDLE>(n)));
}

// The four lowest bits of GetProcessID's flags. Any other value searches by name.
enum Lookup : uint32_t { kByWindow = 1, kStartIt = 2, kByNumber = 3, kLookupBits = 0x0F };

enum class ProcessOption : uint32_t {
    Prefix = 0x10,
    NameOnly = 0x20,
    FullPath = 0x40,
    Bitness = 0x80,
    WindowHandle = 0x100,
    Suspended = 0x200,
};
DECLARE_FLAGS(ProcessOption);

constexpr size_t kBitnessCells = 4;  // Of the process, then of the system.

template <typename Predicate>
std::optional<PROCESSENTRY32> FindProcess(Predicate isWanted) {
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{.dwSize = sizeof entry};
    for (auto next = Process32First; next(snapshot.Get(), &entry); next = Process32Next) {
        if (isWanted(entry)) return entry;
    }
    return std::nullopt;
}

KernelHandle OpenForQuery(DWORD id) {
    return KernelHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
}

// Empty if Windows does not tell us.
std::string ProgramPathOf(DWORD id) {
    std::string path(sizeof ResultCells::strResult, '\0');
    DWORD length = path.size();
    const bool known = QueryFullProcessImageNameA(OpenForQuery(id).Get(), 0, path.data(), &length);
    return path.substr(0, known ? length : 0);
}

bool IsProgramCalled(std::string_view program, std::string_view name, bool prefixWillDo) {
    constexpr size_t kLongestExtension = 4;
    if (CompareNoCase(program, name, name.size()) != 0) return false;
    const std::string_view rest = program.substr(name.size());
    return prefixWillDo || rest.empty() ||
           (rest.rfind('.') == 0 && rest.size() <= kLongestExtension);
}

DWORD ProcessOfName(ResultCells& cells, std::string path, Flags<ProcessOption> options,
                    int64_t matchesToSkip) {
    std::ranges::replace(path, '/', '\\');
    const FileNameParts parts = SplitFileName(path);
    const std::string name = parts.stem + parts.extension;
    const bool checksPath = name.size() < path.size() && !options.Has(ProcessOption::NameOnly);
    const auto found = FindProcess([&](const PROCESSENTRY32& process) {
        return IsProgramCalled(process.szExeFile, name, options.Has(ProcessOption::Prefix)) &&
               (!checksPath || CompareNoCase(ProgramPathOf(process.th32ProcessID), path) == 0) &&
               matchesToSkip-- <= 0;
    });
    if (!found) return 0;
    cells.results[0] = found->th32ParentProcessID;
    return found->th32ProcessID;
}

DWORD ProcessOfWindow(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

DWORD ProcessOfCommandLine(ResultCells& cells, const std::string& commandLine,
                           Flags<ProcessOption> options) {
    const PROCESS_INFORMATION started =
        StartProcess(commandLine, {}, options.Has(ProcessOption::Suspended) ? CREATE_SUSPENDED : 0);
    FillResultCells(cells, 0, GetCurrentProcessId(), HandleToLong(started.hProcess),
                    HandleToLong(started.hThread), started.dwThreadId);
    cells.MarkCellsUnsigned(1);
    return started.dwProcessId;
}

void PublishBitness(ResultCells& cells, DWORD id) {
    BOOL isEmulated;
    if (!IsWow64Process(OpenForQuery(id).Get(), &isEmulated)) return;
    SYSTEM_INFO system;
    GetNativeSystemInfo(&system);
    const int systemBits = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? 32 : 64;
    FillResultCells(cells, kBitnessCells, isEmulated ? 32 : systemBits, systemBits);
}

// The list of processes has the names even of those that we may not open.
std::string DescribeProgram(DWORD id, Flags<ProcessOption> options) {
    if (options.Has(ProcessOption::FullPath)) {
        if (std::string path = ProgramPathOf(id); !path.empty()) return path;
    }
    const auto found =
        FindProcess([&](const PROCESSENTRY32& process) { return process.th32ProcessID == id; });
    return found ? found->szExeFile : "";
}

// GetProcessID(name [, flags [, n]])
Error GetProcessID(Invocation& invocation) {
    const std::string name = invocation.Text(0);
    const int32_t flags = invocation.Int(1);
    const auto options = flags < 0 ? ProcessOption::Prefix : invocation.Options<ProcessOption>(1);
    const int64_t n = flags < 0 ? -int64_t{flags} - 1 : invocation.Int64(2);
    const uint32_t lookup = options.Bits() & kLookupBits;
    if (name.empty() && lookup == 0 && !options.Has(ProcessOption::Prefix)) {
        invocation.Cells().SetStrResult(g_ProgramDir + g_ExeName);
        return invocation.Return(GetCurrentProcessId());
    }

    FillResultCells(invocation.Cells(), kBitnessCells, 0, 0);
    DWORD id;
    switch (lookup) {
        case kStartIt:
            return invocation.Return(ProcessOfCommandLine(invocation.Cells(), name, options));
        case kByNumber: id = static_cast<DWORD>(n); break;
        case kByWindow:
            id = ProcessOfWindow(options.Has(ProcessOption::WindowHandle)
                                     ? reinterpret_cast<HWND>(n)
                                     : FindWindowA(nullptr, name.c_str()));
            break;
        default: id = ProcessOfName(invocation.Cells(), name, options, n);
    }
    if (id != 0) {
        if (options.Has(ProcessOption::Bitness)) PublishBitness(invocation.Cells(), id);
        invocation.Cells().SetStrResult(DescribeProgram(id, options));
    }
    return invocation.Return(id);
}

constexpr Builtin kProcessBuiltins[] = {
    {Command::Exec, Exec},
    {Command::GetProcessID, GetProcessID},
};

constexpr SystemVariable kProcessVariables[] = {
    {SysVar::ProcessStatus, ProcessStatus},
};

}  // namespace

void RegisterProcessBuiltins() {
    RegisterBuiltins(kProcessBuiltins);
    RegisterSystemVariables(kProcessVariables);
}
