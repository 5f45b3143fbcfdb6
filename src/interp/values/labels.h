// The labels and functions of one macro text.
//
// Nothing is looked for in advance. A label is entered when it is first mentioned, and learns its
// position when the run passes it. Labels are numbered in that order, from 1.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "interp/values/name_table.h"

using LabelId = EntryNumber;

struct FormalList;

struct Label {
    // Behind a Label line, or at the start of a Function line. Null until it has been passed.
    const char* position = nullptr;
    bool isFunction = false;

    // Of a function: its parameters, once its Function line has bound a call.
    std::shared_ptr<const FormalList> formals;
};

class LabelTable {
public:
    LabelId Count() const { return static_cast<LabelId>(labels_.size()); }

    // Both give kNoEntry when they fail.
    LabelId Find(std::string_view name) const { return names_ ? names_->Find(name) : kNoEntry; }
    LabelId FindOrAdd(std::string_view name);

    // A table of its own with the same labels under the same ids, for a thread that looks for
    // labels beside the macro. Null without memory.
    std::shared_ptr<LabelTable> Copy() const;

    // For ids from 1 to Count(). The reference is good until the next label is added. Whoever
    // changes a label through it calls NoteChange.
    Label& operator[](LabelId id) { return labels_[id - 1]; }
    std::string_view Name(LabelId id) const { return names_->Name(id); }

    // Grows whenever a label is added, learns its position, becomes or stops being a function, or
    // learns its parameters, so that what was found in the table can be trusted while it stands.
    uint64_t Changes() const { return changes_; }
    void NoteChange() { ++changes_; }

private:
    std::unique_ptr<NameTable> names_;
    std::vector<Label> labels_;
    uint64_t changes_ = 0;
};
