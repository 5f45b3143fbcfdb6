#include "interp/run/calls/call_record.h"

#include "interp/run/run_state.h"

CallTape::More& CallTape::Behind() {
    if (!more_) more_ = std::make_unique<More>();
    return *more_;
}

void CallTape::AddBehind(const Entry& entry) {
    Behind().entries.push_back(entry);
    ++count_;
}

const CallTape::Entry& CallTape::EntryBehind(int place) const {
    return more_->entries[place - kInline];
}

const char* CallTape::TextBehind(int text) const { return more_->texts[text - kInline].c_str(); }

void CallTape::CopyTexts(const CallTape& other) {
    texts_.clear();
    if (other.texts_.empty()) return;
    texts_.reserve(kInline);
    texts_.insert(texts_.end(), other.texts_.begin(), other.texts_.end());
}

void CallTape::DropMore() { more_.reset(); }

void CallTape::CopyMore(const CallTape& other) {
    more_ = other.more_ ? std::make_unique<More>(*other.more_) : nullptr;
}

bool CallTape::RecordText(const Value& value) {
    if (value.kind != ValueKind::Text || !value.text) return false;
    const int text = static_cast<int>(texts_.size() + (more_ ? more_->texts.size() : 0));
    if (texts_.empty()) texts_.reserve(kInline);
    if (text < kInline) {
        texts_.emplace_back(value.text);
    } else {
        Behind().texts.emplace_back(value.text);
    }
    Add({0, text});
    return true;
}

void ReturnedValue::Drop() {
    if (std::exchange(ownsObject, false)) g_Run.objects.Release(value.re);
    if (block) block = {};
    value = Value::FromReal(0);
    argumentError = Error::None;
}

CallStack::CallStack(const CallStack& other) : records_(other.open_), open_(other.open_) {
    for (int level = 0; level < open_; ++level) {
        static_cast<CallLevel&>(records_[level]) = other.records_[level];
    }
}

CallRecord& CallStack::Open(Cursor returnPosition, LabelId label, int loopLevel) {
    if (open_ == std::ssize(records_)) records_.emplace_back();
    CallRecord& record = records_[open_++];
    // The record keeps the room of what passed through it last.
    record.Begin(returnPosition, label, loopLevel);
    record.unbound.reset();
    record.waitingLine.reset();
    record.returned.Drop();
    return record;
}

CallRecord CallStack::TakeOut() {
    CallRecord record = std::move(back());
    Close();
    return record;
}

void CallStack::PutBack(CallRecord record) { Open(nullptr, kNoEntry, 0) = std::move(record); }
