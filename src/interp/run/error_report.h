// Shows an error to the user, and decides whether the macro goes on.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

enum class ErrorSource {
    MacroText,    // The failing statement is selected in the editor.
    Interactive,  // A line that the user typed or picked.
};

// Shows the message with the statement that failed, or else with the one being executed.
// Error::None stands for an error that the user has seen already: it does all but show the box.
void ReportMacroError(Error error, ErrorSource source = ErrorSource::MacroText);

// The same with the text to show in place of the failing statement.
void ReportMacroError(Error error, std::string_view statement,
                      ErrorSource source = ErrorSource::MacroText);

// For the errors after which a statement counts as done, so that those chained behind it still
// run: `return ReportAtOnce(Error::CannotCreateVector);`
inline Error ReportAtOnce(Error error) {
    ReportMacroError(error);
    return Error::None;
}

// After NoteShownError: stops, pauses or continues the run, by its break options and the keys held.
void SettleShownError();

// From the string table; empty for a code that has none.
std::string ErrorMessage(Error error);

struct MacroContext;

// The line that the running macro has got to, or the command string or expression that is being
// run in its context, such as a line typed while it is paused. It is read from a copy, so it is
// there even after a fault has destroyed the stack.
std::string RunningLineText();

// Makes RunningLineText name this text while it runs in the context.
class TypedTextScope {
public:
    TypedTextScope(const MacroContext& context, std::string_view text);
    ~TypedTextScope();
    TypedTextScope(const TypedTextScope&) = delete;
    TypedTextScope& operator=(const TypedTextScope&) = delete;

private:
    const MacroContext* savedContext_;
    std::string savedText_;
};

// After a fault, whose scopes are gone without having ended.
void ForgetTypedText();
