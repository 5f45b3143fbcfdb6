// Walks over a macro's source without running it, and tells what each line begins with.
#pragma once

#include <string>

#include "interp/parse/statement.h"
#include "interp/run/source/line_reader.h"

class SourceScanner {
public:
    // Begins at an offset where a line starts. The source must outlive the scanner.
    explicit SourceScanner(const std::string& source, size_t offset = 0);

    // Moves to the next statement line. False at the end of the source.
    bool Next();

    // Of the present line. One that cannot be read has no keyword.
    Error Failure() const { return error_; }
    Command Keyword() const { return Failed(error_) ? Command::None : scanned_.command; }
    Cursor Text() const { return line_.text; }
    Cursor Parameters() const { return scanned_.parameters; }
    int LineNumber() const { return lineNumber_; }  // From 0.

private:
    Cursor cursor_;
    Cursor counted_;  // The line breaks in front of this are in lineNumber_.
    int lineNumber_ = 0;
    SourceLine line_;
    SkippedLine scanned_;
    Error error_ = Error::None;
};
