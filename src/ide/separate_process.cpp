#include "ide/separate_process.h"

#include "base/ascii.h"
#include "ide/framework/application.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"

namespace {

KernelHandle g_LastProcess;

}  // namespace

std::string GetRuntimePath(const std::string& name, bool want64) {
    constexpr std::string_view kExtension = ".exe";
    const std::string path = MakeFullPath(g_ProgramDir, name).value_or(name);
    if (!want64 || !EndsWithNoCase(path, kExtension) || EndsWithNoCase(path, "64.exe")) return path;

    const std::string path64 = path.substr(0, path.size() - kExtension.size()) + "64.exe";
    const bool isOurs = EqualsNoCase(name, kStandardRuntime) || EqualsNoCase(name, kCustomRuntime);
    return isOurs || FindFile(path64) ? path64 : path;
}

void StartSeparateProcess(const std::string& macroPath, const std::string& runtime) {
    const std::string program = GetRuntimePath(runtime, true);
    std::string commandLine = '"' + program + "\" \"" + macroPath + '"';
    STARTUPINFOA startup{
        .cb = sizeof startup, .dwFlags = STARTF_USESHOWWINDOW, .wShowWindow = SW_SHOW};
    PROCESS_INFORMATION started;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        g_ProgramDir.c_str(), &startup, &started)) {
        Application::Instance().DoMessageBox("Cannot start  \"" + program + '"');
        return;
    }
    const KernelHandle thread(started.hThread);
    g_LastProcess.Reset(started.hProcess);
}

bool IsLastProcessRunning() {
    if (g_LastProcess && WaitForSingleObject(g_LastProcess.Get(), 0) != WAIT_TIMEOUT) {
        g_LastProcess.Reset();
    }
    return static_cast<bool>(g_LastProcess);
}

void StopLastProcess() {
    IsLastProcessRunning() ? TerminateProcess(g_LastProcess.Get(), 0) : MessageBeep(MB_OK);
}
