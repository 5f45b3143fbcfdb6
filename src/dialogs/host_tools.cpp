#include "dialogs/host_tools.h"

#include "dialogs/display/value_display.h"
#include "dialogs/display/value_report.h"
#include "dialogs/input/input_dialogs.h"
#include "dialogs/plot/viewer_library.h"
#include "dialogs/watch/block_end.h"
#include "dialogs/watch/help_lookup.h"
#include "dialogs/watch/watch_window.h"

HostTools DialogTools(Debugger debugger) {
    HostTools tools{
        .loadViewerLibrary = [] { return LoadPixola().value_or(""); },
        .printToDataWindow = [](std::string_view text) { PrintToDataWindow(text); },
    };
    if (debugger == Debugger::Present) {
        tools.promptStopCondition = PromptStopCondition;
        tools.promptStartLabel = PromptStartLabel;
        tools.showWatchWindow = ShowWatchWindow;
        tools.showValueBox = ShowSelectedValue;
        tools.showHelp = ShowHelp;
        tools.findBlockStart = FindBlockStart;
    }
    return tools;
}
