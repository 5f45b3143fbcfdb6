// The commands that manage the table of the macro's variables.

#include <algorithm>

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/scopes.h"
#include "interp/values/objects.h"

namespace {

constexpr uint32_t kBytesPerVariable = 16;

enum class ClearOption : uint32_t { ForgetFlags = 0x01, FewBuckets = 0x02, LockedPool = 0x80 };
DECLARE_FLAGS(ClearOption);

TableSize SizeOfNewTable(Flags<ClearOption> options, int32_t buckets, int32_t capacity) {
    constexpr int32_t kFewestBuckets = 23, kMostBuckets = 1000003, kFewBuckets = 199;
    constexpr int32_t kLeastCapacity = 100, kMostBucketsWithCapacity = 1000000;
    constexpr uint32_t kPoolStep = 1024, kPoolReserve = 2048;

    TableSize size = kLocalTableSize;
    if (buckets >= kFewestBuckets && buckets <= kMostBuckets) {
        size.buckets = buckets;
    } else if (options.Any(ClearOption::FewBuckets | ClearOption::LockedPool)) {
        size.buckets = kFewBuckets;
    }
    if (capacity >= kLeastCapacity && buckets <= kMostBucketsWithCapacity) {
        size.capacity = capacity;
        size.poolSize = size.capacity * kBytesPerVariable / kPoolStep * kPoolStep + kPoolReserve;
    }
    return size;
}

// ClearVar [options, buckets, capacity]
Error ClearVar(Invocation& invocation) {
    constexpr uint32_t kTableFlagBits = 0xF0;
    if (!invocation.context.locals) return Error::SymbolOutsideMacro;
    VarTable& locals = *invocation.context.locals;
    const auto options = invocation.Options<ClearOption>(0);
    auto flags = Flags<TableFlag>::FromBits(options.Bits() & kTableFlagBits);
    if (!options.Has(ClearOption::ForgetFlags)) flags.Set(locals.Names().GetFlags());

    g_Lifecycle.saveKeptVariables(invocation.context);
    invocation.Objects().FreeAll();
    invocation.Pool().FreeCached();
    if (Failed(locals.Recreate(SizeOfNewTable(options, invocation.Int(1), invocation.Int(2)),
                               flags))) {
        RETURN_IF_FAILED(locals.Recreate(kLocalTableSize, {}));
    }
    DdeAdviseVariable({});
    return Error::None;
}

// These two only prepare for what may come, so a table that cannot be enlarged is no error yet.

// SetSymbolSpace pool size [, capacity, flags]
Error SetSymbolSpace(Invocation& invocation) {
    if (!invocation.context.locals) return Error::SymbolOutsideMacro;
    NameTable& names = invocation.context.locals->Names();
    const uint32_t pool = std::max(invocation.UInt32(0), names.PoolSize());
    const uint32_t capacity =
        invocation.UInt32(1) != 0 ? invocation.UInt32(1) : pool / kBytesPerVariable;
    const auto flags =
        invocation.UInt32(2) != 0 ? invocation.Options<TableFlag>(2) : names.GetFlags();
    (void)names.Resize(std::max(capacity, names.Capacity()), pool, flags);
    return Error::None;
}

// LockVarPtr on [, room]
Error LockVarPtr(Invocation& invocation) {
    constexpr uint32_t kSpareBytes = 4000, kSpareEntries = 30;
    if (!invocation.context.locals) return Error::SymbolOutsideMacro;
    invocation.context.flags.Set(ContextFlag::LockVarPtr, invocation.Bool(0));
    NameTable& names = invocation.context.locals->Names();
    const uint32_t room = std::max(invocation.Int(1), 0);
    (void)(room == 0 ? names.Grow()
                     : names.Grow(room + kSpareBytes, room / kBytesPerVariable + kSpareEntries));
    return Error::None;
}

constexpr Builtin kVariableTableBuiltins[] = {
    {Command::ClearVar, ClearVar},
    {Command::SetSymbolSpace, SetSymbolSpace},
    {Command::LockVarPtr, LockVarPtr},
};

}  // namespace

void RegisterVariableTableBuiltins() { RegisterBuiltins(kVariableTableBuiltins); }
