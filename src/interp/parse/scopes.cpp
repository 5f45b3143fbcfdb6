#include "interp/parse/scopes.h"

#include <string>

#include "base/numbers/number_text.h"
#include "interp/run/run_state.h"
#include "interp/values/objects.h"
#include "platform/config/config_flags.h"

namespace {

constexpr TableSize kFrameTableSize{200, 2048, 199};

Flags<TableFlag> ConfiguredTableFlags() {
    return g_ConfigFlags.Has(Config::NewNamesFirst) ? TableFlag::NewestFirst : Flags<TableFlag>();
}

// A Static variable is one of the macro's, with the number of its function in front of its name.
std::string NumberedName(const MacroContext& context, std::string_view name) {
    return std::to_string(StaticNumber(context)).append(name);
}

VarRef FindInCall(const MacroContext& context, std::string_view name) {
    const CallRecord& level = context.calls.back();
    if (level.frame) {
        if (const VarRef local = level.frame->Find(name)) return local;
    }
    return level.hasStatics ? context.locals->Find(NumberedName(context, name)) : VarRef();
}

// Follows a reference parameter, and lets a declared variable take its kind.
Error Settle(LookUp lookUp, VarRef& variable) {
    const VarEntry* entry = variable.Entry();
    if (entry->kind == VarKind::Reference) {
        variable = std::bit_cast<VarRef>(entry->bits);
        entry = variable.Entry();
        if (!entry) return Error::UndefinedVariable;
    }
    if (entry->kind != VarKind::Declared || !(lookUp.create || lookUp.isOperand)) {
        return Error::None;
    }
    return variable.ChangeVarKind(lookUp.kind);
}

// A variable that rests in a frame wakes only when it is declared in its turn; no other entry of
// the frame can have its name then, since a frame gets its names here alone.
Error Declare(VarTable& table, std::string_view name, uint32_t hash, VarKind kind,
              VarRef& variable) {
    variable = table.Wake(name, kind, hash);
    if (!variable) variable = table.Find(name, hash);
    if (!variable) variable = table.Add(name, kind, hash);
    return variable ? Error::None : Error::OutOfMemory;
}

}  // namespace

const MacroContext* ContextOfName(const MacroContext* context, std::string_view& name) {
    constexpr std::string_view kOutermost = "@_@";
    if (name.starts_with(kOutermost) && context->caller) {
        name.remove_prefix(kOutermost.size());
        while (context->caller) context = context->caller;
    }
    while (context && name.starts_with('@')) {
        name.remove_prefix(1);
        while (context->caller && context->flags.Has(ContextFlag::SharesLocals)) {
            context = context->caller;
        }
        context = context->caller;
    }
    return context;
}

Error FindOrCreateVar(MacroContext& context, std::string_view name, LookUp lookUp,
                      VarRef& variable) {
    variable = {};
    if (!context.locals) return Error::SymbolOutsideMacro;
    if (name.starts_with('@')) {
        const MacroContext* owner = ContextOfName(&context, name);
        if (!owner) return Error::AtSignOutsideCall;
        return FindOrCreateIn(*owner->locals, name, lookUp, variable);
    }
    variable = FindInCall(context, name);
    if (variable) return Settle(lookUp, variable);
    return FindOrCreateIn(*context.locals, name, lookUp, variable);
}

Error FindOrCreateIn(VarTable& table, std::string_view name, LookUp lookUp, VarRef& variable) {
    if (name.empty() || IsDigit(name.front())) return Error::BadSymbolName;
    variable = table.Find(name);
    if (variable) return Settle(lookUp, variable);
    if (!lookUp.create) return Error::None;
    variable = table.Add(name, lookUp.kind);
    return variable ? Error::None : Error::OutOfMemory;
}

Error DeclareLocalVar(MacroContext& context, std::string_view name, VarKind kind,
                      VarRef& variable) {
    return DeclareLocalVar(context, name, NameTable::Hash(name), kind, variable);
}

Error DeclareLocalVar(MacroContext& context, std::string_view name, uint32_t hash, VarKind kind,
                      VarRef& variable) {
    const int level = context.CallDepth();
    if (level >= std::ssize(context.frameTables)) context.frameTables.resize(level + 1);
    std::shared_ptr<VarTable>& frame = context.frameTables[level];
    if (!frame) {
        frame = VarTable::Create(TableRole::Frame, level, kFrameTableSize, ConfiguredTableFlags());
        if (!frame) return Error::OutOfMemory;
    }
    context.calls.back().frame = frame.get();
    return Declare(*frame, name, hash, kind, variable);
}

Error DeclareStaticVar(MacroContext& context, std::string_view name, VarRef& variable) {
    if (!context.locals) return Error::SymbolOutsideMacro;
    context.calls.back().hasStatics = true;
    const std::string numbered = NumberedName(context, name);
    return Declare(*context.locals, numbered, NameTable::Hash(numbered), VarKind::Declared,
                   variable);
}

std::shared_ptr<VarTable> CreateLocalTable() {
    return VarTable::Create(TableRole::Locals, 0, kLocalTableSize, ConfiguredTableFlags());
}

Error KeepRoomForVariables(const MacroContext& context) {
    constexpr uint32_t kSpareEntries = 20, kSpareBytes = 4000;
    if (!context.locals) return Error::None;
    NameTable& names = context.locals->Names();
    if (names.Highest() + kSpareEntries < names.Capacity() &&
        names.PoolUsed() + kSpareBytes < names.PoolSize()) {
        return Error::None;
    }
    const bool mustStay = context.flags.Has(ContextFlag::LockVarPtr) || g_RunningThreadMask != 0;
    return mustStay ? Error::None : names.Grow();
}

Error EndStatement(MacroContext& context, StatementScope& scope) {
    RETURN_IF_FAILED(scope.Flush());
    return KeepRoomForVariables(context);
}

void ResetNumberedVars(VarTable& locals, uint32_t base) {
    for (EntryNumber entry = 1; entry <= locals.Count(); ++entry) {
        const VarRef variable = locals[entry];
        if (variable.Kind() == VarKind::String) continue;
        if (ParseUnsigned(variable.Name(), 10).value > base) {
            static_cast<void>(variable.ChangeVarKind(VarKind::Declared));
        }
    }
}

VarRef VariableOfWord(const MacroContext& context, uint32_t word) {
    const EntryNumber entry = word % kWordHasTable;
    if (!(word & kWordHasTable)) return context.locals ? (*context.locals)[entry] : VarRef();

    const uint32_t number = (word & kWordTableMask) >> kWordTableShift;
    const uint32_t level = kFirstFrameTable - number;
    const VarTable* table = level < context.frameTables.size()
                                ? context.frameTables[level].get()
                                : context.run->objects.MembersAt(number);
    return table ? (*table)[entry & ~kWordTableMask] : VarRef();
}
