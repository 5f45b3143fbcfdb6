#include "interp/run/calls/call_record.h"

#include "interp/values/objects.h"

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
