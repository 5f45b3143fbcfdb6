// A text with its lines and its undo history. Several controls may show the same document.
#pragma once

#include <memory>
#include <optional>

#include "editor/model/gap_buffer.h"
#include "editor/model/line_index.h"
#include "editor/model/undo_history.h"

// What an edit did to the text: `removed` gave way to `inserted`, which starts at the same place.
struct Change {
    Range removed;
    Range inserted;
    bool withinLine;  // no other line has changed or moved

    // Where a position of the old text lies in the new one.
    int Follow(int position) const;
};

class Document : public std::enable_shared_from_this<Document> {
public:
    int Length() const { return text_.Length(); }
    char At(int position) const { return text_.At(position); }
    std::string Text(Range range) const { return text_.Text(range); }
    int Clamp(long long position) const;

    int LineCount() const { return lines_.Count(); }
    int LineOf(int position) const { return lines_.LineOf(position); }
    Range WholeLine(int line) const { return {lines_.Start(line), lines_.Start(line + 1)}; }
    Range LineContent(int line) const;  // without the line end

    // The first match inside the range, or the last one when searching backward.
    std::optional<int> Find(std::string_view pattern, Range range, bool backward,
                            bool matchCase) const;

    // Each gives nothing when the text stays as it is. Replace throws when memory runs out.
    std::optional<Change> Replace(Range range, std::string_view text, EditKind kind);
    std::optional<Change> Undo();
    std::optional<Change> Redo();

    UndoHistory& History() { return history_; }

private:
    Change Apply(int position, size_t removedLength, std::string_view text);

    GapBuffer text_;
    LineIndex lines_;
    UndoHistory history_;
};
