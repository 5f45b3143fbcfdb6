// What goes with an error on its way to the report.
//
// An error travels as the Error that every function returns, up to the main loop or whoever else
// reports it. What the report shows besides the code cannot travel that way: the statement that
// failed and what the message is about. The innermost code that knows them leaves them here, in
// the record of its thread's evaluator, and the reporter takes them when it shows the error. A
// statement begins with a clean record.
//
// Where the error was made is the line that its context is executing, which the editor, the watch
// window and !LineNumber show while the box is up. An error that comes to light only further on,
// such as an If without EndIf at the end of the text, moves that line back to where it was made.
//
// A few errors of built-ins end only their own statement, which counts as done, so that those
// chained behind it on the line still run: the built-in returns such an error as any other, and
// marks it here; the dispatcher reports it when the built-in returns (run/error_report.h). Errors
// that a built-in meets and goes on from wait here likewise.
//
// The failure of a file operation is no error: it leaves its outcome in the status cells that
// macros read (status_cells.h), where it lasts until the next such operation, and goes no further.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "interp/parse/lexical.h"

struct ErrorRecord {
    // The line being executed, shown when no failing statement has been noted.
    Cursor executing = "";

    // A copy of the innermost line that returned an error, or of the text that is to be shown in
    // its place. Empty if none has been noted.
    std::string statement;

    // What the message is about where it says more than its number: a missing DLL or function.
    std::string detail;

    // An error that was reported while errors are silent. Every main loop ends until CatchErrors
    // takes it.
    Error caught = Error::None;

    // The error that the innermost built-in returns, when its statement counts as done with it.
    Error endsStatementOnly = Error::None;

    // Errors that the innermost built-in has met and gone on from, in the order met.
    std::vector<Error> passed;

    // The rest of the text at which a parser gave up last, for !Error[4]. It outlasts the
    // statement, so that a macro can look at it afterwards.
    std::string stopText;

    // A statement begins: no error of an earlier one is reported with it.
    void Forget() {
        statement.clear();
        detail.clear();
        endsStatementOnly = Error::None;
    }

    // An outer statement does not replace the text of the inner one that failed.
    void NoteStatement(std::string_view text) {
        if (statement.empty()) statement = text;
    }

    // The first error that is caught is the one that the catcher gets.
    void Catch(Error error) {
        if (!Failed(caught)) caught = error;
    }
    bool IsUnwinding() const { return Failed(caught); }

    // What the report shows under the message. The noted statement is used up.
    std::string TakeShownStatement() {
        std::string shown = std::exchange(statement, {});
        return shown.empty() ? std::string(executing) : shown;
    }
};
