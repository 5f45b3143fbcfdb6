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

struct MacroContext;

// For an error after which a built-in's statement counts as done, so that those chained behind it
// still run: `return EndsStatementOnly(invocation.context, Error::CannotCreateVector);`. The error
// goes back as any other, and is reported where the built-in returns, which gives its caller no
// error.
Error EndsStatementOnly(MacroContext& context, Error error);

// For an error that a built-in meets and goes on from. It is reported where the built-in returns,
// before the error that the built-in returns, if any.
void PassError(MacroContext& context, Error error);

// Where a built-in returns to the engine: reports what it has passed, and the error that it returns
// if that ends its statement only. Gives the error that is left.
Error SettleBuiltinErrors(MacroContext& context, Error error);

// After NoteShownError: stops, pauses or continues the run, by its break options and the keys held.
void SettleShownError();

// From the string table; empty for a code that has none.
std::string ErrorMessage(Error error);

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
