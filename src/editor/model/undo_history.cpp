/*
 * Treats the edits before done_ as made and those from done_ on as open to redo, and merges like
 * edits while a run lasts.
 */
#include "editor/model/undo_history.h"

void UndoHistory::Record(Edit edit, EditKind kind) {
    if (kind != EditKind::Single && kind == run_ && ExtendLast(edit)) return;
    // The saved text lay among the edits to redo, which are dropped next.
    if (saved_ > done_) saved_.reset();
    edits_.resize(done_);
    edits_.push_back(std::move(edit));
    ++done_;
    run_ = kind;
}

bool UndoHistory::ExtendLast(const Edit& edit) {
    Edit& last = edits_.back();
    if (run_ == EditKind::Typing) {
        if (!edit.removed.empty()) return false;
        if (edit.position != last.position + std::ssize(last.inserted)) return false;
        last.inserted += edit.inserted;
    } else if (edit.position == last.position) {
        last.removed += edit.removed;
    } else if (edit.position + std::ssize(edit.removed) == last.position) {
        last.removed.insert(0, edit.removed);
        last.position = edit.position;
    } else {
        return false;
    }
    return true;
}

void UndoHistory::Clear() {
    // Read before the reset, which makes the empty history look saved.
    const bool modified = IsModified();
    *this = {};
    if (modified) saved_.reset();
}

const Edit& UndoHistory::StepBack() {
    EndRun();
    return edits_[--done_];
}

const Edit& UndoHistory::StepForward() {
    EndRun();
    return edits_[done_++];
}

void UndoHistory::MarkSaved() {
    // Without this, the next typed character could join the last edit and leave done_ equal to
    // saved_, so the changed text would pass for the saved one.
    EndRun();
    saved_ = done_;
}
