// The IDE's own switches in Quodra.ini, and what it does about entries that make no sense.
#pragma once

#include <string>

struct Options {
    bool autoSave = true;      // a changed macro is copied to a file before it runs
    bool onDesktop = false;    // the dialogs and plots of macros do not belong to the main window
    bool loadMacro = true;     // the macro on the command line is opened
    bool executeMacro = true;  // and run
};

inline Options g_Options;

// These include the profiler's switch and the hexadecimal display, which the interpreter holds.
void ReadOptions();
void WriteOptions();

// Such an entry is passed over. One message names all that have been noted since the last.
void NoteDamagedSetting(const std::string& section, const std::string& key);
void ReportDamagedSettings();
