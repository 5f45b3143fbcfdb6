// Shows an error to the user, and decides whether the macro goes on.
#pragma once

#include "base/error.h"

enum class ErrorSource {
    MacroText,    // The failing statement is selected in the editor.
    Interactive,  // A line that the user typed or picked.
};

// Shows the message with the statement that failed, or else with the one being executed.
void ReportMacroError(Error error, ErrorSource source = ErrorSource::MacroText);

// For the errors after which a statement counts as done, so that those chained behind it still
// run: `return ReportAtOnce(Error::CannotCreateVector);`
inline Error ReportAtOnce(Error error) {
    ReportMacroError(error);
    return Error::None;
}
