#include "platform/files/program_folders.h"

#include "platform/files/file_system.h"
#include "platform/files/paths.h"

namespace {

constexpr size_t kMaxProgramPath = 254;

std::string ProgramFilePath() {
    char path[kMaxJoinedPath + 1] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

std::string CurrentFolder() {
    char path[kMaxJoinedPath];
    const DWORD length = GetCurrentDirectoryA(sizeof path, path);
    return length > 0 && length < sizeof path ? WithTrailingSeparator(path) : std::string();
}

std::string DefaultMacroFolder() {
    for (const char* name : {"Makros", "Macros"}) {
        const auto found = FindFile(g_ProgramDir + name);
        if (found && found->IsFolder()) return g_ProgramDir + name;
    }
    return g_ProgramDir.substr(0, g_ProgramDir.size() - 1);
}

}  // namespace

void SettleProgramFolders() {
    if (!g_ProgramDir.empty()) return;

    const std::string program = ProgramFilePath();
    const std::string folder = SplitPath(program).folder;
    g_ProgramDir = WithTrailingSeparator(folder);
    g_ExeName = program.substr(folder.size());
    if (const auto found = FindFile(program)) g_ProgramTime = found->writeTime;

    g_LastFolder = DefaultMacroFolder();
    g_MacroDir = g_LastFolder + '\\';
    g_StartDir = CurrentFolder();
}

std::string GetProgramPath(std::string_view name) {
    SettleProgramFolders();
    const bool fits = g_ProgramDir.size() + name.size() <= kMaxProgramPath;
    return g_ProgramDir + std::string(fits ? name : "?");
}

std::optional<std::string> CompletePath(std::string_view name) {
    SettleProgramFolders();
    return MakeFullPath(g_ProgramDir, name, {}, PathOption::KeepEmpty);
}
