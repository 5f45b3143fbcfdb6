/*
 * Keeps the text, its line starts and its history in step. New, undone and redone edits all end in
 * Apply: Replace records the edit first, Undo applies a recorded one with its two texts exchanged,
 * and Redo applies it as it was. The Change that comes back tells a caller how to move positions
 * of its own along.
 */
#include "editor/model/document.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/win32.h"

namespace {

// Far enough below 2^31 that no sum of positions overflows.
constexpr size_t kMaxLength = 1 << 30;

// Maps every byte to the one it is compared as. The code page decides, so that umlauts fold too.
std::array<char, 256> ComparisonTable(bool matchCase) {
    std::array<char, 256> table;
    std::iota(table.begin(), table.end(), '\0');
    if (!matchCase) CharLowerBuffA(table.data(), table.size());
    return table;
}

}  // namespace

// With {5, 8} replaced by {5, 6}, position 7 falls back to 5, 8 becomes 6 and 10 becomes 8. A
// position at the start stays put, even when text is inserted there.
int Change::Follow(int position) const {
    if (position <= removed.start) return position;
    return position < removed.end ? removed.start : position - removed.end + inserted.end;
}

int Document::Clamp(long long position) const {
    return static_cast<int>(std::clamp<long long>(position, 0, Length()));
}

Range Document::LineContent(int line) const {
    Range range = WholeLine(line);
    // The LF goes first; the other way round, the CR of a CR LF would stay.
    if (!range.Empty() && At(range.end - 1) == '\n') --range.end;
    if (!range.Empty() && At(range.end - 1) == '\r') --range.end;
    return range;
}

std::optional<int> Document::Find(std::string_view pattern, Range range, bool backward,
                                  bool matchCase) const {
    if (pattern.empty() || std::ssize(pattern) > range.Length()) return std::nullopt;
    const auto table = ComparisonTable(matchCase);
    const auto matchesAt = [&](int position) {
        return std::ranges::all_of(pattern, [&](unsigned char wanted) {
            return table[wanted] == table[static_cast<unsigned char>(At(position++))];
        });
    };
    // The places where a match can begin: 3 bytes in {10, 20} give 10 to 17, and a backward search
    // tries 17 first.
    const Range starts{range.start, range.end - static_cast<int>(pattern.size()) + 1};
    for (int tried = 0; tried < starts.Length(); ++tried) {
        const int position = backward ? starts.end - 1 - tried : starts.start + tried;
        if (matchesAt(position)) return position;
    }
    return std::nullopt;
}

std::optional<Change> Document::Replace(Range range, std::string_view text, EditKind kind) {
    if (range.Empty() && text.empty()) return std::nullopt;
    if (Length() - range.Length() + text.size() > kMaxLength) throw std::bad_alloc();
    // Done before Record, so that an allocation failing here leaves text and history as they were.
    text_.Reserve(text.size());
    history_.Record({range.start, Text(range), std::string(text)}, kind);
    return Apply(range.start, range.Length(), text);
}

std::optional<Change> Document::Undo() {
    if (!history_.CanUndo()) return std::nullopt;
    const Edit& edit = history_.StepBack();
    return Apply(edit.position, edit.inserted.size(), edit.removed);
}

std::optional<Change> Document::Redo() {
    if (!history_.CanRedo()) return std::nullopt;
    const Edit& edit = history_.StepForward();
    return Apply(edit.position, edit.removed.size(), edit.inserted);
}

Change Document::Apply(int position, size_t removedLength, std::string_view text) {
    const Range removed{position, position + static_cast<int>(removedLength)};
    const Range inserted{position, position + static_cast<int>(text.size())};
    const int oldLineCount = LineCount();
    text_.Replace(removed, text);
    lines_.Update(text_, removed);
    // An equal count is not enough: replacing one line break by another keeps the count, but the
    // inserted text then ends on the next line.
    return {removed, inserted,
            LineCount() == oldLineCount && LineOf(position) == LineOf(inserted.end)};
}
