// Where the lines of a text begin. A line ends with CR LF, a lone LF or a lone CR.
//
// Lines before the last edit are measured from the start of the text and those behind it from
// the end, so a further edit in the same place changes none of them.
#pragma once

#include <vector>

#include "editor/model/gap_buffer.h"

class LineIndex {
public:
    int Count() const { return static_cast<int>(fromStart_.size() + fromEnd_.size()); }

    // The line behind the last one starts at the end of the text.
    int Start(int line) const;
    int LineOf(int position) const;

    // `text` has just had `removed` replaced by other bytes.
    void Update(const GapBuffer& text, Range removed);

private:
    void SplitAt(int position);

    std::vector<int> fromStart_{0};
    std::vector<int> fromEnd_;  // the last line comes first
    int length_ = 0;
};
