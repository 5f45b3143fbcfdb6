#include "interp/run/calls/call_record.h"

#include "interp/values/objects.h"

CallTape& CallTape::operator=(const CallTape& other) {
    count_ = other.count_;
    std::copy_n(other.entries_.begin(), count_, entries_.begin());
    return *this;
}

bool CallTape::Record(const Value& value) {
    if (count_ == kCapacity) return false;
    Entry& entry = entries_[count_];
    entry.isText = value.kind == ValueKind::Text && value.text;
    if (entry.isText) {
        entry.text = value.text;
    } else if (value.IsPlainReal() && !value.isAddress && value.re == value.re) {
        entry.number = value.re;
    } else {
        return false;
    }
    ++count_;
    return true;
}

Value CallTape::At(int place) const {
    const Entry& entry = entries_[place];
    return entry.isText ? Value::FromText(entry.text.c_str()) : Value::FromReal(entry.number);
}

void ReturnedValue::Drop() {
    if (std::exchange(ownsObject, false)) ReleaseObject(value.re);
    if (block) block = {};
    value = Value::FromReal(0);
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
        copy.unbound = original.unbound;
    }
}

CallRecord& CallStack::Open(Cursor returnPosition, LabelId label, int loopLevel) {
    if (open_ == std::ssize(records_)) records_.emplace_back();
    CallRecord& record = records_[open_++];
    record.returned.Drop();
    record = CallRecord(returnPosition, label, loopLevel);
    return record;
}

CallRecord CallStack::TakeOut() {
    CallRecord record = std::move(back());
    Close();
    return record;
}

void CallStack::PutBack(CallRecord record) { Open(nullptr, kNoEntry, 0) = std::move(record); }
