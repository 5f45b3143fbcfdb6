// What the watch window lists about a macro and about the language.
#pragma once

#include <string_view>

#include "dialogs/display/variable_list.h"
#include "dialogs/watch/combo_box.h"
#include "interp/host.h"

// Where a call level stands: from the start of a line to the end of the statement that runs there.
struct CallPlace {
    ListEntry entry;
    SourceEditor::Selection range;
};

// Of the running macro, the top level first. Empty if none runs.
std::vector<CallPlace> CallStack();

struct LabelListStyle {
    bool withJumps = false;  // GoTo and GoSub too.
    bool sorted = false;
};

ListEntries LabelList(const std::string& source, LabelListStyle style);

// Those of the current call, then those of the macro; each group sorted.
ListEntries VariableEntries(const MacroContext& context, VariableListStyle style);

struct Vocabulary {
    bool commands = false;
    bool functions = false;
    bool systemVariables = false;
};

// Patterns to fill in, sorted.
ListEntries KeywordList(Vocabulary wanted);
