// The system variables that describe the program and the machine: versions, folders, windows, the
// vocabulary, keys and power.

#include <cstdlib>
#include <optional>
#include <string>

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/host.h"
#include "interp/run/pump.h"
#include "interp/run/status_cells.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/gui/key_state.h"

namespace {

constexpr int kVersionTimes100 = 150;
constexpr int kBitWidth = 64;

enum ProgramKind { kIde = 1, kStandAlone = 2 };

int ProgramKind() { return g_Host->IsIde() ? kIde : kStandAlone; }
int RuntimeModeComplement() { return g_Host->IsIde() ? 0xFFFF : 0xFFFE; }

double ProgramVersion(ResultCells& cells) {
    const int32_t fields[] = {kVersionTimes100, ProgramKind(), static_cast<int32_t>(g_ProgramTime),
                              RuntimeModeComplement(), kBitWidth};
    std::ranges::copy(fields, cells.results.begin());
    cells.MarkCellsUnsigned(4);
    return kVersionTimes100 / 100.0;
}

double WindowsVersion(ResultCells& cells) {
    OSVERSIONINFOA info{sizeof info};
    GetVersionExA(&info);
    const DWORD fields[] = {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                            info.dwPlatformId};
    std::ranges::copy(fields, cells.results.begin());
    return info.dwMajorVersion + info.dwMinorVersion / 10.0;
}

// !Version[what]
Error Version(Invocation& invocation) {
    enum What { kProgram, kKind, kTimeStamp, kWindows, kBits, kRuntimeMode = 10, kIs64Bit = 0x40 };
    constexpr std::pair<int32_t, int32_t> kBuildMarks[] = {
        {991, 1600}, {992, 160040219}, {994, 100}};

    switch (invocation.Int(0)) {
        case kProgram: return invocation.Return(ProgramVersion(invocation.Cells()));
        case kKind: return invocation.Return(ProgramKind());
        case kTimeStamp: return invocation.Return(static_cast<uint32_t>(g_ProgramTime));
        case kWindows: return invocation.Return(WindowsVersion(invocation.Cells()));
        case kBits: return invocation.Return(kBitWidth);
        case kRuntimeMode: return invocation.Return(RuntimeModeComplement());
        case kIs64Bit: return invocation.Return(1);
    }
    for (const auto& [what, mark] : kBuildMarks) {
        if (what == invocation.Int(0)) return invocation.Return(mark);
    }
    return invocation.Return(0);
}

// !AppFileName, !AppPath, !MacroPath, !WorkingDir
template <const std::string& kText>
Error ShowText(Invocation& invocation) {
    return invocation.ReturnText(kText);
}

std::optional<std::string> EnvironmentValue(const char* name) {
    std::string value(GetEnvironmentVariableA(name, nullptr, 0), '\0');
    if (value.empty()) return std::nullopt;
    value.resize(GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// As the command interpreter does, this leaves the name of a variable that is not set.
std::string Expanded(const std::string& name) {
    return EnvironmentValue(name.c_str()).value_or("%" + name + "%");
}

enum class Folder : uint8_t {
    MacroSearch = 1,
    Macro,
    Start,
    Windows,
    Temp,
    AllUsers,
    UserProfile,
    HomeDrive,
    ExpandedTemp,
    LastUsed,
    MacroPool,
    ProgramFile,
};

std::optional<std::string> FolderPath(Folder folder) {
    switch (folder) {
        case Folder::MacroSearch: return g_MacroSearchDir;
        case Folder::Macro: return g_MacroDir.empty() ? g_MacroSearchDir : g_MacroDir;
        case Folder::Start: return g_StartDir;
        case Folder::Windows: return EnvironmentValue("windir");
        case Folder::Temp: return EnvironmentValue("TEMP");
        case Folder::AllUsers: return Expanded("ALLUSERSPROFILE");
        case Folder::UserProfile: return Expanded("UserProfile");
        case Folder::HomeDrive: return Expanded("HomeDrive");
        case Folder::ExpandedTemp: return Expanded("temp");
        case Folder::LastUsed: return g_LastFolder;
        case Folder::MacroPool: return g_Hooks.macroPoolFolder ? g_Hooks.macroPoolFolder() : "";
        case Folder::ProgramFile: return g_ProgramDir + g_ExeName;
        default: return g_ProgramDir;
    }
}

// !DefPath[folder + form]
Error DefPath(Invocation& invocation) {
    constexpr int32_t kWithoutSeparator = 0x100, kUnchanged = 0x200;
    const auto folder = static_cast<Folder>(invocation.Int(0));
    auto path = FolderPath(folder);
    if (!path) return Error::BadSymbolName;
    if (folder == Folder::ProgramFile || (invocation.Int(0) & kUnchanged))
        return invocation.ReturnText(*path);

    path->resize(std::min(path->size(), kMaxJoinedPath));
    if (invocation.Int(0) & kWithoutSeparator) {
        if (path->ends_with('\\')) path->pop_back();
    } else if (!path->empty() && !path->ends_with('\\') && path->size() < kMaxJoinedPath) {
        *path += '\\';
    }
    return invocation.ReturnText(*path);
}

// !hInstance
Error Instance(Invocation& invocation) {
    return invocation.ReturnAddress(GetModuleHandleA(nullptr));
}

// !hWndMain
Error MainWindow(Invocation& invocation) { return invocation.ReturnAddress(g_Host->MainWindow()); }

constexpr int32_t kEditWindowOptions = 0xFF0000;

// !WndEdit[number]
Error WndEdit(Invocation& invocation) {
    if (invocation.Int(0) == 0) return invocation.Return(g_Host->CurrentEditWindowNumber());
    return invocation.ReturnAddress(
        g_Host->GetEditWindowHandle(invocation.Int(0) & ~kEditWindowOptions));
}

// !EditName[number + options]
Error EditName(Invocation& invocation) {
    constexpr int32_t kFullPath = 0x10000, kActivate = 0x20000;
    const int32_t n = invocation.Int(0);
    return invocation.ReturnText(
        g_Host->GetEditWindowName(n & ~kEditWindowOptions, n & kFullPath, n & kActivate));
}

// !MacroWord[number]
Error MacroWord(Invocation& invocation) {
    const int64_t n = invocation.Int(0);
    if (std::abs(n) > UINT16_MAX) return invocation.ReturnText("");
    if (n > 0) return invocation.ReturnText(KeywordName(static_cast<Command>(n)));
    const std::string name(SysVarName(static_cast<SysVar>(-n)));
    return invocation.ReturnText(name.empty() ? "" : "!" + name);
}

// !Fnr[what]
Error NumberRanges(Invocation& invocation) {
    enum What { kFunctions = 1, kChessFunctions, kEnd, kLibraryFunctions, kEndOfLibraryFunctions };
    // The numbers of the functions that macros declare from libraries.
    constexpr int32_t kFirstLibraryFunction = 0x4000000, kLibraryFunctionsEnd = 0x6000000;
    switch (invocation.Int(0)) {
        case kFunctions: return invocation.Return(static_cast<int>(kFirstFunction));
        case kChessFunctions: return invocation.Return(static_cast<int>(Command::quoChessWert));
        case kEnd: return invocation.Return(static_cast<int>(kLastFunction) + 1);
        case kLibraryFunctions: return invocation.Return(kFirstLibraryFunction);
        case kEndOfLibraryFunctions: return invocation.Return(kLibraryFunctionsEnd);
        default: return invocation.Return(static_cast<int>(kFirstCommand));
    }
}

// !Upper[character], !Lower[character]
template <bool kUpper>
Error ChangeCase(Invocation& invocation) {
    auto character = static_cast<char>(invocation.Int(0));
    (kUpper ? CharUpperBuffA : CharLowerBuffA)(&character, 1);
    return invocation.Return(static_cast<uint8_t>(character));
}

// !KeyStat[key + options]
Error KeyStat(Invocation& invocation) {
    constexpr int32_t kRightNow = 0x100, kToggled = 0x200;
    const int key = static_cast<uint8_t>(invocation.Int(0));
    const SHORT state = invocation.Int(0) & kRightNow ? GetAsyncKeyState(key) : GetKeyState(key);
    const uint32_t isSet = invocation.Int(0) & kToggled ? state & kKeyToggledOn : state < 0;
    return invocation.Return(
        g_Hooks.recordKeyState ? g_Hooks.recordKeyState(invocation.context, isSet, key) : isSet);
}

constexpr uint32_t kOnBattery = 1u << 31;

SYSTEM_POWER_STATUS PowerStatus() {
    SYSTEM_POWER_STATUS status{};
    GetSystemPowerStatus(&status);
    return status;
}

// Windows reports a change of status for every step of the charge. Of those, only a change between
// mains and battery reaches the macro.
uint32_t TakePowerEvents(bool askWindows, bool hideLowBattery) {
    constexpr uint32_t kBatteryLow = 1 << PBT_APMBATTERYLOW;
    constexpr uint32_t kStatusChanged = 1 << PBT_APMPOWERSTATUSCHANGE;
    uint32_t events = g_PowerEvents;
    if (askWindows || (events & kStatusChanged)) {
        const uint32_t source = PowerStatus().ACLineStatus == 0 ? kOnBattery : 0;
        const bool changed = source != (events & kOnBattery);
        events &= ~(kOnBattery | kStatusChanged | (hideLowBattery ? kBatteryLow : 0));
        events |= source | (changed ? kStatusChanged : 0);
    }
    g_PowerEvents = events & kOnBattery;
    return events;
}

// !PowerBroadcast[what]
Error PowerBroadcast(Invocation& invocation) {
    enum What { kEvents, kWithSource, kPeek, kMains, kBattery, kPercent, kLife, kFullLife, kAsk };
    const int32_t what = invocation.Int(0);
    switch (what) {
        case kPeek: return invocation.Return(g_PowerEvents);
        case kMains: return invocation.Return(PowerStatus().ACLineStatus);
        case kBattery: return invocation.Return(PowerStatus().BatteryFlag);
        case kPercent: return invocation.Return(PowerStatus().BatteryLifePercent);
        case kLife: return invocation.Return(PowerStatus().BatteryLifeTime);
        case kFullLife: return invocation.Return(PowerStatus().BatteryFullLifeTime);
    }
    const uint32_t events = TakePowerEvents(what == kAsk, what == kEvents);
    return invocation.Return(what == kWithSource ? events : events & ~kOnBattery);
}

constexpr SystemVariable kProgramVariables[] = {
    {SysVar::Version, Version},
    {SysVar::AppFileName, ShowText<g_ExeName>},
    {SysVar::AppPath, ShowText<g_MacroSearchDir>},
    {SysVar::MacroPath, ShowText<g_MacroDir>},
    {SysVar::WorkingDir, ShowText<g_StartDir>},
    {SysVar::DefPath, DefPath},
    {SysVar::hInstance, Instance},
    {SysVar::hWndMain, MainWindow},
    {SysVar::WndEdit, WndEdit},
    {SysVar::EditName, EditName},
    {SysVar::MacroWord, MacroWord},
    {SysVar::Fnr, NumberRanges},
    {SysVar::Upper, ChangeCase<true>},
    {SysVar::Lower, ChangeCase<false>},
    {SysVar::KeyStat, KeyStat},
    {SysVar::PowerBroadcast, PowerBroadcast},
};

}  // namespace

void RegisterProgramVariables() { RegisterSystemVariables(kProgramVariables); }
