// The debugger's commands that work on the caret's line or on what is selected in it.
#pragma once

#include "interp/run/debugger/run_commands.h"

void DispatchEditorCommand(RunCommand command, SourceEditor& editor);
