// Copying a file, while the macro watches the progress and may call it off.
#pragma once

#include <string>

#include "interp/run/context.h"
#include "platform/win32.h"

struct CopyProgress {
    MacroContext& context;
    std::string command;    // Executed at every report.
    std::string condition;  // Cancels the copy once it holds, or if it cannot be evaluated.
    DWORD lastReport = 0;   // A tick count.
};

// A progress routine for CopyFileEx, whose data is a CopyProgress. It reports five times a second.
DWORD CALLBACK CopyProgressCallback(LARGE_INTEGER totalSize, LARGE_INTEGER totalDone,
                                    LARGE_INTEGER streamSize, LARGE_INTEGER streamDone,
                                    DWORD stream, DWORD reason, HANDLE source, HANDLE target,
                                    void* data);

constexpr DWORD kCopyWideNames = 0x40000;

// Exported as CopyFileExA. It is the function of Windows, but takes UTF-16 names with the flag
// above.
extern "C" BOOL WINAPI CopyFileOfEitherWidth(const void* source, const void* target,
                                             LPPROGRESS_ROUTINE routine, void* data, BOOL* cancel,
                                             DWORD flags);
