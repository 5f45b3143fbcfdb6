// The functions that the program takes from DLLs only when a macro calls for them.
//
// A start needs none of these: they serve the common file and find dialogs, the network places,
// the timer resolution of short pauses, automation and the system's random generator. Each is
// called as late::Name(...); see late_function.h for what happens when one is missing. A DLL that
// every start needs (OLE, the registry, user and graphics) stays in the import table.
#pragma once

#include "platform/native/late_function.h"

#include <bcrypt.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <oleauto.h>
#include <winnetwk.h>

#undef FindText  // See win32.h.

#define LATE_FUNCTION(library, function) \
    inline constinit LateFunction<decltype(::function)> function { library, #function }

namespace late {

inline constexpr char kCommonDialogs[] = "comdlg32.dll";
inline constexpr char kNetworkPlaces[] = "mpr.dll";
inline constexpr char kMultimedia[] = "winmm.dll";
inline constexpr char kAutomation[] = "oleaut32.dll";
inline constexpr char kCryptography[] = "bcrypt.dll";

LATE_FUNCTION(kCommonDialogs, GetOpenFileNameW);
LATE_FUNCTION(kCommonDialogs, GetSaveFileNameW);
LATE_FUNCTION(kCommonDialogs, GetOpenFileNameA);
LATE_FUNCTION(kCommonDialogs, GetSaveFileNameA);
LATE_FUNCTION(kCommonDialogs, FindTextA);
LATE_FUNCTION(kCommonDialogs, ReplaceTextA);

LATE_FUNCTION(kNetworkPlaces, WNetOpenEnumA);
LATE_FUNCTION(kNetworkPlaces, WNetEnumResourceA);
LATE_FUNCTION(kNetworkPlaces, WNetCloseEnum);

LATE_FUNCTION(kMultimedia, timeBeginPeriod);
LATE_FUNCTION(kMultimedia, timeEndPeriod);

LATE_FUNCTION(kAutomation, SafeArrayCreate);
LATE_FUNCTION(kAutomation, SysAllocStringLen);
LATE_FUNCTION(kAutomation, SysFreeString);
LATE_FUNCTION(kAutomation, SysStringLen);
LATE_FUNCTION(kAutomation, VariantChangeType);
LATE_FUNCTION(kAutomation, VariantClear);

LATE_FUNCTION(kCryptography, BCryptGenRandom);

}  // namespace late

#undef LATE_FUNCTION
