/*
 * Keeps the text in one string with a hole of gapLength_ bytes at gapStart_. Bytes behind the hole
 * are found by adding its length, and an edit first brings the hole to its own place.
 */
#include "editor/model/gap_buffer.h"

#include <algorithm>
#include <cstring>

std::string GapBuffer::Text(Range range) const {
    const int split = std::clamp(gapStart_, range.start, range.end);
    std::string text;
    text.reserve(range.Length());
    text.append(bytes_, range.start, split - range.start);
    text.append(bytes_, split + gapLength_, range.end - split);
    return text;
}

void GapBuffer::Reserve(size_t length) {
    if (length <= gapLength_) return;
    // Growing in proportion to the buffer spreads the copying over many insertions.
    const size_t growth = length + bytes_.size() / 2;
    bytes_.insert(gapStart_, growth, '\0');
    gapLength_ += growth;
}

void GapBuffer::Replace(Range range, std::string_view text) {
    Reserve(text.size());
    MoveGapTo(range.start);
    text.copy(bytes_.data() + gapStart_, text.size());
    gapStart_ += static_cast<int>(text.size());
    // The removed bytes lie right behind the moved gap and simply join it: a gap of 10 that gives
    // 5 to new text and takes in 3 becomes 8.
    gapLength_ = gapLength_ + range.Length() - text.size();
}

void GapBuffer::MoveGapTo(int position) {
    char* const bytes = bytes_.data();
    if (position < gapStart_) {
        std::memmove(bytes + position + gapLength_, bytes + position, gapStart_ - position);
    } else {
        std::memmove(bytes + gapStart_, bytes + gapStart_ + gapLength_, position - gapStart_);
    }
    gapStart_ = position;
}
