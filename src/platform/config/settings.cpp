#include "platform/config/settings.h"

#include "platform/config/ini_file.h"
#include "platform/win32.h"

#include <algorithm>

namespace {

constexpr char kSection[] = "Settings";

constexpr int kDefaultCallDepth = 64;
constexpr int kMinCallDepth = 31;
constexpr int kMaxCallDepth = 1000;

// A colour with none of these bits is too dark for black text.
constexpr int32_t kBrightBits = 0x1C0C0C0;

// In the ini file, 1 chooses the beige as well.
constexpr int32_t kBeigeSetting = 1;

COLORREF DialogColor(int32_t setting) {
    if (setting == kBeigeColorCode || setting == kBeigeSetting) return kBuiltInDialogColor;
    if (setting < 0 || (setting & kBrightBits) == 0) return GetSysColor(COLOR_BTNFACE);
    return setting;
}

}  // namespace

Settings ReadSettings() {
    const IniFile ini = ProgramIni();
    const int callDepth = ini.GetInt(kSection, "CallStack", kDefaultCallDepth);
    return {.callStackSize = std::clamp(callDepth, kMinCallDepth, kMaxCallDepth) + 1,
            .dialogColor = DialogColor(ini.GetInt(kSection, "DialogColor", 0)),
            .configFlags = Flags<Config>::FromBits(ini.GetInt(kSection, "ConfigFlags", 0))};
}
