#include "interp/run/calls/call_record.h"

#include "interp/values/objects.h"

CallTape& CallTape::operator=(const CallTape& other) {
    count_ = other.count_;
    std::copy_n(other.entries_.begin(), count_, entries_.begin());
    texts_.clear();
    if (!other.texts_.empty()) {
        texts_.reserve(kCapacity);
        texts_.insert(texts_.end(), other.texts_.begin(), other.texts_.end());
    }
    return *this;
}

bool CallTape::Record(const Value& value) {
    if (count_ == kCapacity) return false;
    Entry& entry = entries_[count_];
    if (value.kind == ValueKind::Text && value.text) {
        if (texts_.empty()) texts_.reserve(kCapacity);
        entry.text = static_cast<int>(texts_.size());
        texts_.emplace_back(value.text);
    } else if (value.IsPlainReal() && !value.isAddress && value.re == value.re) {
        entry = {value.re, kNumber};
    } else {
        return false;
    }
    ++count_;
    return true;
}

Value CallTape::At(int place) const {
    const Entry& entry = entries_[place];
    if (entry.text == kNumber) return Value::FromReal(entry.number);
    return Value::FromText(texts_[entry.text].c_str());
}

void ReturnedValue::Drop() {
    if (std::exchange(ownsObject, false)) ReleaseObject(value.re);
    if (block) block = {};
    value = Value::FromReal(0);
    argumentError = Error::None;
}

CallStack::CallStack(const CallStack& other) : records_(other.open_), open_(other.open_) {
    for (int level = 0; level < open_; ++level) {
        const CallRecord& original = other.records_[level];
        CallRecord& copy = records_[level];
        copy = CallRecord(original.returnPosition, original.label, original.loopLevel);
        copy.frame = original.frame;
        copy.hasStatics = original.hasStatics;
        copy.parametersAlone = original.parametersAlone;
        copy.bindError = original.bindError;
    }
}

CallRecord& CallStack::Open(Cursor returnPosition, LabelId label, int loopLevel) {
    if (open_ == std::ssize(records_)) records_.emplace_back();
    CallRecord& record = records_[open_++];
    record.returnPosition = returnPosition;
    record.label = label;
    record.loopLevel = loopLevel;
    record.frame = nullptr;
    record.hasStatics = false;
    record.parametersAlone.reset();
    record.bindError = Error::None;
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
