#include "host/start_macro.h"

#include "base/ascii.h"
#include "interp/run/run_state.h"
#include "platform/config/ini_file.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/system/resource.h"

namespace {

std::optional<ByteView> FindStartResource(const std::string& ownName) {
    if (const auto macro = FindRcData("MACRO")) return macro;
    const auto pointer = FindRcData("STARTMACRO");
    if (!pointer) return FindRcData(ownName);
    const std::string name(AsText(*pointer));
    const auto named = FindRcData(name);
    return named ? named : FindRcData(name + ".mac");
}

bool IsFile(const std::string& path) {
    const auto found = FindFile(path);
    return found && !found->IsFolder();
}

std::string OnlyMacroInFolder() {
    FileSearch search(g_MacroSearchDir + "*.mac");
    const auto first = search.Next();
    return first && !search.Next() ? g_MacroSearchDir + first->name : "";
}

}  // namespace

StartMacro FindStartMacro() {
    const std::string ownName = g_ExeName.substr(0, g_ExeName.rfind('.')) + ".mac";
    const std::string ownPath = g_ProgramDir + ownName;
    if (const auto resource = FindStartResource(ownName)) return {ownPath, resource, true};
    if (IsFile(ownPath)) return {ownPath, {}, !StartsWithNoCase(g_ExeName, "Quodrex")};

    const std::string setting = ProgramIni().GetString("Path", "Run", "Run.mac");
    const auto path = MakeFullPath(g_MacroSearchDir, setting, "mac");
    return {path && IsFile(*path) ? *path : OnlyMacroInFolder()};
}
