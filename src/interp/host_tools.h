// What a program connects at start beside its Host: the debugger's prompts and tool windows, and
// two services of the dialogs that the families beneath them borrow.
//
// The interpreter does not include the dialogs, so the program that links both tells it where these
// are. Each program fills g_HostTools once, before its first run. An entry left null is something
// the program does not have, and the command that would use it does nothing.
#pragma once

#include <string>
#include <string_view>

#include "interp/run/run_state.h"

struct HostTools {
    // The debugger. Only a program in which the user can give run and editor commands needs it.

    // Lets the user edit a text that is to become the break condition. False for Cancel.
    bool (*promptStopCondition)(std::string& condition);

    // Asks for the label to start at, and whether to step. False for Cancel.
    bool (*promptStartLabel)(std::string& label, StepMode& mode);

    // Opens the watch window, and has it evaluate the expression unless that is empty.
    void (*showWatchWindow)(std::string_view expression);

    // Reports an expression's value at once, in the form that the held Shift keys choose.
    void (*showValueBox)(std::string_view expression);

    void (*showHelp)(std::string_view word);
    void (*findBlockStart)(int caretOffset);

    // What the library and automation built-ins borrow from the dialogs.

    // Loads the plot and image viewer and gives its path, which is empty if there is none.
    std::string (*loadViewerLibrary)();

    // Appends a library's output to the Data window and the console.
    void (*printToDataWindow)(std::string_view text);
};

inline HostTools g_HostTools{};
