#include "interp/values/labels.h"

LabelId LabelTable::FindOrAdd(std::string_view name) {
    constexpr TableSize kFirstSize{200, 4096, 53};

    if (const LabelId known = Find(name)) return known;
    if (!names_) names_ = NameTable::Create(kFirstSize);
    const LabelId id = names_ ? names_->Append(name, 0) : kNoEntry;
    if (id != kNoEntry) labels_.emplace_back();
    NoteChange();
    return id;
}

std::shared_ptr<LabelTable> LabelTable::Copy() const {
    auto copy = std::make_shared<LabelTable>();
    for (LabelId id = 1; id <= Count(); ++id) {
        if (copy->FindOrAdd(Name(id)) != id) return nullptr;
        copy->labels_.back() = labels_[id - 1];
    }
    return copy;
}
