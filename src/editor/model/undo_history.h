// The edits of a document, for undo and redo, and the point among them at which it was saved.
//
// A run of typed characters, or of single deletions, grows into one edit and is undone at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class EditKind { Single, Typing, Erasing };

struct Edit {
    int position;
    std::string removed;
    std::string inserted;
};

class UndoHistory {
public:
    void Record(Edit edit, EditKind kind);
    void EndRun() { run_ = EditKind::Single; }
    void Clear();

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < edits_.size(); }

    // The edit that the caller must now take back, or make again.
    const Edit& StepBack();
    const Edit& StepForward();

    bool IsModified() const { return saved_ != done_; }
    void MarkSaved();

private:
    bool ExtendLast(const Edit& edit);

    std::vector<Edit> edits_;
    size_t done_ = 0;
    std::optional<size_t> saved_ = 0;  // none when no undo or redo leads back to the saved text
    EditKind run_ = EditKind::Single;
};
