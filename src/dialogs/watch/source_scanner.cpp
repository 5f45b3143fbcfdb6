#include "dialogs/watch/source_scanner.h"

#include <algorithm>

SourceScanner::SourceScanner(const std::string& source, size_t offset)
    : cursor_(source.c_str() + std::min(offset, source.size())), counted_(source.c_str()) {}

bool SourceScanner::Next() {
    error_ = ReadSourceLine(cursor_, line_);
    if (line_.IsEndOfText()) return false;
    lineNumber_ += std::count(std::exchange(counted_, line_.start), line_.start, '\n');
    if (!Failed(error_)) error_ = ScanSkippedLine(line_.text, scanned_);
    return true;
}
