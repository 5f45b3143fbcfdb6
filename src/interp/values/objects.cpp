#include "interp/values/objects.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/ascii.h"
#include "base/scoped.h"
#include "interp/values/handles.h"

namespace {

struct Object {
    std::shared_ptr<VarTable> members;  // Null in a free slot.
    std::vector<std::string> names;
    bool unclaimed = false;  // Returned by a function, and held by the variables of calls only.
};

// Every slot that a handle can name, so that the store never moves under a thread that reads it
// while another makes an object. Making and releasing take the SharedGrowthLock.
std::array<Object, kObjectHandles.count> g_SymbolTables;

constexpr TableSize kMemberTableSize{50, 512, 37};

Object* FindObject(double handle) {
    const auto slot = kObjectHandles.Slot(handle);
    return slot && GetSymbolTableSlot(*slot) ? &g_SymbolTables[*slot] : nullptr;
}

std::string NameForObjectOf(VarRef variable) {
    const VarTable& table = *variable.Table();
    const bool isMember =
        table.Role() == TableRole::Members && GetSymbolTableSlot(table.RoleIndex());
    std::string name = isMember ? g_SymbolTables[table.RoleIndex()].names.front() + "." : "";
    return name.append(variable.Name());
}

// Puts a new, empty object where the variable's handle points, or else into a free slot.
Error MakeObject(VarRef variable) {
    if (!variable.Exists()) return Error::UndefinedVariable;
    const SharedGrowthLock making;
    const auto free = std::ranges::find(g_SymbolTables, nullptr, &Object::members);
    const uint32_t slot =
        kObjectHandles.Slot(variable.GetNumber()).value_or(free - g_SymbolTables.begin());
    if (slot >= kObjectHandles.count) return Error::OutOfMemory;

    Object object{VarTable::Create(TableRole::Members, slot, kMemberTableSize),
                  {NameForObjectOf(variable)}};
    if (!object.members) return Error::OutOfMemory;
    variable.SetNumber(kObjectHandles.Handle(slot));
    g_SymbolTables[slot] = std::move(object);
    return Error::None;
}

bool BelongsTo(double handle, const std::string& ownerName) {
    const auto names = ObjectNames(handle);
    return !names.empty() && StartsWithNoCase(names.front(), ownerName + ".");
}

// `root` is the variable that the whole copy goes to. It may lie inside the source, as in
// `a.b.c := a`, and copying it along would never end.
Error CopyObject(double source, VarRef target, CopyMode mode, VarRef root);

Error CopyMember(VarRef member, const std::string& ownerName, VarTable& into, VarRef root) {
    VarRef copy = into.Find(member.Name());
    if (!copy) copy = into.Add(member.Name(), member.Kind());
    if (!copy) return Error::OutOfMemory;

    if (member.Kind() == VarKind::String) return copy.SetText(member.Text());
    if (const VectorBlock* block = member.Vector()) {
        RETURN_IF_FAILED(copy.ChangeVarKind(VarKind::Object));
        return VectCopy(*copy.Holder(), *block);
    }
    const double value = member.GetNumber();
    if (BelongsTo(value, ownerName) && !DoubleEquals(value, root.GetNumber())) {
        return CopyObject(value, copy, CopyMode::Replace, root);
    }
    copy.SetNumber(value);
    return Error::None;
}

// The objects that were made for the members of this one.
std::vector<double> PartsOf(double handle) {
    std::vector<double> parts;
    const VarTable* members = ObjectMembers(handle);
    for (EntryNumber entry = 1; members && entry <= members->Count(); ++entry) {
        const VarRef member = (*members)[entry];
        if (OwnsObject(member)) parts.push_back(member.GetNumber());
    }
    return parts;
}

Error CopyObject(double source, VarRef target, CopyMode mode, VarRef root) {
    if (!FindObject(source)) return Error::UndefinedVariable;

    // The source may be one of the parts that the target loses, so these go last.
    const std::vector<double> oldParts = PartsOf(target.GetNumber());
    const ScopeExit releaseOldParts([&] { std::ranges::for_each(oldParts, ReleaseObject); });
    const Object original = *FindObject(source);  // Stays whole, whatever the target replaces.

    if (DoubleEquals(target.GetNumber(), source)) {
        if (mode == CopyMode::Merge) return Error::None;
        target.SetNumber(0);
    }
    RETURN_IF_FAILED(mode == CopyMode::Merge ? CreateObjectTable(target) : MakeObject(target));
    Object* copy = FindObject(target.GetNumber());
    if (!copy) return Error::UndefinedVariable;

    for (const std::string& name : original.names) {
        if (std::ranges::count(copy->names, name) == 0) copy->names.push_back(name);
    }
    const std::shared_ptr<VarTable> into = copy->members;
    for (EntryNumber entry = 1, count = original.members->Count(); entry <= count; ++entry) {
        const VarRef member = (*original.members)[entry];
        if (member == root) continue;
        RETURN_IF_FAILED(CopyMember(member, original.names.front(), *into, root));
    }
    return Error::None;
}

}  // namespace

VarTable* GetSymbolTableSlot(uint32_t slot) {
    return slot < g_SymbolTables.size() ? g_SymbolTables[slot].members.get() : nullptr;
}

VarTable* ObjectMembers(double handle) {
    const Object* object = FindObject(handle);
    return object ? object->members.get() : nullptr;
}

std::span<const std::string> ObjectNames(double handle) {
    const Object* object = FindObject(handle);
    return object ? object->names : std::span<const std::string>();
}

Error CreateObjectTable(VarRef variable) {
    return FindObject(variable.GetNumber()) ? Error::None : MakeObject(variable);
}

Error CopyObjectMembers(double source, VarRef target, CopyMode mode) {
    return CopyObject(source, target, mode, target);
}

bool OwnsObject(VarRef variable) {
    const Object* object = FindObject(variable.GetNumber());
    return object && EqualsNoCase(object->names.front(), NameForObjectOf(variable));
}

namespace {

// The caller holds the SharedGrowthLock, once for the object and all its parts.
void ReleaseUnheld(double handle) {
    Object* object = FindObject(handle);
    if (!object || VarTable::AnyHolds(handle, object->members.get())) return;

    const std::vector<double> parts = PartsOf(handle);
    *object = {};
    std::ranges::for_each(parts, ReleaseUnheld);
}

}  // namespace

void ReleaseObject(double handle) {
    const SharedGrowthLock releasing;
    ReleaseUnheld(handle);
}

void NoteReturnedObject(double handle) {
    if (Object* object = FindObject(handle)) object->unclaimed = true;
}

bool IsUnclaimedObject(double handle) {
    const Object* object = FindObject(handle);
    return object && object->unclaimed;
}

void SettleReturnedObject(double handle) {
    const SharedGrowthLock settling;
    Object* object = FindObject(handle);
    if (!object) return;
    if (object->unclaimed) {
        object->unclaimed = !VarTable::AnyHolds(handle, object->members.get(), false);
    }
    ReleaseUnheld(handle);
}

void FreeAllSymbolTables() {
    const SharedGrowthLock freeing;
    std::ranges::fill(g_SymbolTables, Object{});
}
