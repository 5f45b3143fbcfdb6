// The bytes of a text, with the free room kept where the last edit happened.
//
// Typing fills the gap and moves nothing, so its cost does not depend on the size of the text.
#pragma once

#include <string>
#include <string_view>

// The positions from `start` up to, but not including, `end`.
struct Range {
    int start = 0;
    int end = 0;

    int Length() const { return end - start; }
    bool Empty() const { return start == end; }
    bool Contains(int position) const { return position >= start && position < end; }
};

class GapBuffer {
public:
    int Length() const { return static_cast<int>(bytes_.size() - gapLength_); }
    char At(int position) const {
        return bytes_[position + (position < gapStart_ ? 0 : gapLength_)];
    }
    std::string Text(Range range) const;

    // After this, a Replace that inserts at most `length` bytes cannot run out of memory.
    void Reserve(size_t length);
    void Replace(Range range, std::string_view text);

private:
    void MoveGapTo(int position);

    std::string bytes_;
    int gapStart_ = 0;
    size_t gapLength_ = 0;
};
