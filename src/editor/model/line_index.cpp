/*
 * Translates between lines and positions and keeps the line starts right through edits. Update
 * moves the seam between the two vectors to the edit, drops the starts it touched and scans only
 * the inserted stretch and its edges for new ones. Both vectors stay in ascending order, which the
 * binary searches in LineOf need.
 */
#include "editor/model/line_index.h"

#include <algorithm>

namespace {

bool FollowsLineEnd(const GapBuffer& text, int position) {
    const char previous = text.At(position - 1);
    if (previous == '\r') return position == text.Length() || text.At(position) != '\n';
    return previous == '\n';
}

}  // namespace

int LineIndex::Start(int line) const {
    if (line >= Count()) return length_;
    if (line < std::ssize(fromStart_)) return fromStart_[line];
    return length_ - fromEnd_[Count() - 1 - line];
}

int LineIndex::LineOf(int position) const {
    const auto early = std::ranges::upper_bound(fromStart_, position) - fromStart_.begin();
    const auto late = fromEnd_.end() - std::ranges::lower_bound(fromEnd_, length_ - position);
    return static_cast<int>(early + late - 1);
}

// Both edges of the edit are looked at again, since it may have joined or parted a CR LF.
void LineIndex::Update(const GapBuffer& text, Range removed) {
    // Needs the old length_, since the distances in fromEnd_ still refer to the text before the
    // edit.
    SplitAt(removed.start);
    while (!fromEnd_.empty() && length_ - fromEnd_.back() <= removed.end) fromEnd_.pop_back();

    const int insertedEnd = removed.end + (text.Length() - length_);
    length_ = text.Length();
    // Position 0 is left out: it always begins a line and has no byte before it.
    for (int position = std::max(removed.start, 1); position <= insertedEnd; ++position) {
        if (FollowsLineEnd(text, position)) fromStart_.push_back(position);
    }
}

void LineIndex::SplitAt(int position) {
    while (fromStart_.size() > 1 && fromStart_.back() >= position) {
        fromEnd_.push_back(length_ - fromStart_.back());
        fromStart_.pop_back();
    }
    while (!fromEnd_.empty() && length_ - fromEnd_.back() < position) {
        fromStart_.push_back(length_ - fromEnd_.back());
        fromEnd_.pop_back();
    }
}
