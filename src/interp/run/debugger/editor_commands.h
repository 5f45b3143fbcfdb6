// The debugger's commands that work on the caret's line or on what is selected in it.
#pragma once

#include "interp/run/debugger/run_commands.h"

struct Word {
    std::string text;
    SourceEditor::Selection range;
};

// The name that the caret touches, with the '!' of a system variable. It may be empty.
Word WordAtCaret(const SourceEditor& editor);

void DispatchEditorCommand(RunCommand command, SourceEditor& editor);
