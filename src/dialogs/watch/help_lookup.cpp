#include "dialogs/watch/help_lookup.h"

#include <string>

#include "interp/host.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"

// Where our own viewer has no texts, the help of Windows gets its chance.
void ShowHelp(std::string_view word) {
    const std::string keyword(word.substr(0, word.find_first_of("( ;\r\n")));
    if (g_Host->OpenHelpOnWord(keyword)) return;
    const std::string file = GetProgramPath("QuodraH.hlp");
    if (!keyword.empty()) {
        WinHelpA(g_Host->MainWindow(), file.c_str(), HELP_PARTIALKEY,
                 reinterpret_cast<ULONG_PTR>(keyword.c_str()));
    } else if (FindFile(file)) {
        WinHelpA(g_Host->MainWindow(), file.c_str(), HELP_CONTENTS, 0);
    }
}
