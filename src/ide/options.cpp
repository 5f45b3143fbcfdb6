#include "ide/options.h"

#include <utility>

#include "base/numbers/number_text.h"
#include "ide/framework/application.h"
#include "interp/run/debugger/profiler.h"
#include "interp/run/display_flags.h"
#include "platform/config/ini_file.h"

namespace {

constexpr int kHexDisplayBit = 0x01;

std::string g_DamagedSettings;

}  // namespace

void ReadOptions() {
    const IniFile ini = ProgramIni();
    ini.WriteInt("State", "AppOpen", 1);
    g_HexDisplay = ParseInt(ini.GetString("State", "BinSettings", "0")) & kHexDisplayBit;
    g_Run.profilerOn = ini.GetInt("Options", "UseProfiler", 0);
    g_Options = {.autoSave = ini.GetInt("Options", "AutoSave", 1) != 0,
                 .onDesktop = ini.GetInt("Options", "OnDesktop", 0) != 0,
                 .loadMacro = ini.GetInt("StartOptions", "LoadMacro", 1) != 0,
                 .executeMacro = ini.GetInt("StartOptions", "ExecuteMacro", 1) != 0};
}

void WriteOptions() {
    const IniFile ini = ProgramIni();
    ini.WriteInt("Options", "OnDesktop", g_Options.onDesktop);
    ini.WriteInt("State", "AppOpen", 0);
    ini.WriteString("State", "BinSettings", Format("0x%04x", g_HexDisplay ? kHexDisplayBit : 0));
}

void NoteDamagedSetting(const std::string& section, const std::string& key) {
    g_DamagedSettings += "\n[" + section + "] " + key;
}

void ReportDamagedSettings() {
    if (g_DamagedSettings.empty()) return;
    Application::Instance().DoMessageBox("These entries of " + MakeIniPath() + " are damaged:\n" +
                                         std::exchange(g_DamagedSettings, {}));
}
