/*
 * Ties the lifetime of temporaries to statements. A StatementScope notes how full the scratch area
 * and the pool are when it opens, puts itself in front of the enclosing scope, and drops both back
 * to those levels when it closes. Scopes must therefore close in the reverse order of opening.
 * Write-backs reach their targets only through Flush; the destructor does not store them.
 */
#include "interp/parse/evaluator.h"

#include "interp/parse/assignment.h"
#include "interp/parse/var_ref.h"
#include "interp/values/objects.h"

const char* Evaluator::KeepText(std::string_view text) {
    if (const char* copy = scratch.Push(text, StrScratch::kCopyLimit)) return copy;
    VectorBlock* block = pool.TakeByteString(text);
    return block ? block->Data<char>() : nullptr;
}

StatementScope::StatementScope(MacroContext& context)
    : context_(context),
      eval_(*context.eval),
      outer_(std::exchange(eval_.statement, this)),
      scratchUsed_(eval_.scratch.Used()),
      poolLevel_(eval_.pool.Level()) {}

StatementScope::~StatementScope() {
    for (const double handle : returnedObjects_) context_.run->objects.SettleReturned(handle);
    eval_.scratch.DropTo(scratchUsed_);
    eval_.pool.DropTo(poolLevel_);
    eval_.statement = outer_;
}

Error StatementScope::AddWriteBack(const Reference& target, WriteBack*& item) {
    // This limit equals the capacity reserved below, so adding an item never reallocates the
    // vector and the pointers handed out stay valid.
    if (writeBacks_.size() == kMaxWriteBacks) return Error::OutOfMemory;
    Value value;
    RETURN_IF_FAILED(ReadReference(context_, target, value));
    if (!value.IsScalar()) return Error::WrongParameterType;
    writeBacks_.reserve(kMaxWriteBacks);  // Parameters point at the items.
    item = &writeBacks_.emplace_back(target, value);
    return Error::None;
}

Error StatementScope::StoreWriteBacks() {
    // The list is emptied before the first store, so a later Flush does not repeat it, even if an
    // Assign fails midway.
    for (WriteBack& item : std::exchange(writeBacks_, {})) {
        // A library writes the double alone, which outdates the extended copy.
        if (static_cast<double>(item.value.AsR80()) != item.value.re) item.value.ext = {};
        RETURN_IF_FAILED(Assign(context_, item.target, item.value));
    }
    return Error::None;
}

bool StatementScope::DisownObject(double handle) {
    return std::erase_if(returnedObjects_, [&](double own) { return DoubleEquals(own, handle); });
}
