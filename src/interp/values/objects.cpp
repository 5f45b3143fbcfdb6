#include "interp/values/objects.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/ascii.h"
#include "base/scoped.h"

namespace {

constexpr TableSize kMemberTableSize{50, 512, 37};

// Shared by every run and thread, so that no two namings of objects ever get the same stamp.
std::atomic<uint64_t> g_NamesStamps{0};

uint64_t NewNamesStamp() { return ++g_NamesStamps; }

}  // namespace

const ObjectTable::Object* ObjectTable::Find(double handle) const {
    const auto slot = kObjectHandles.Slot(handle);
    return slot && MembersAt(*slot) ? &slots_[*slot] : nullptr;
}

ObjectTable::Object* ObjectTable::Find(double handle) {
    return const_cast<Object*>(std::as_const(*this).Find(handle));
}

std::string ObjectTable::NameForObjectOf(VarRef variable) const {
    const VarTable& table = *variable.Table();
    const bool isMember = table.Role() == TableRole::Members && MembersAt(table.RoleIndex());
    std::string name = isMember ? slots_[table.RoleIndex()].names.front() + "." : "";
    return name.append(variable.Name());
}

// Puts a new, empty object where the variable's handle points, or else into a free slot.
Error ObjectTable::Make(VarRef variable) {
    if (!variable.Exists()) return Error::UndefinedVariable;
    const SharedGrowthLock making;
    const auto free = std::ranges::find(slots_, nullptr, &Object::members);
    const uint32_t slot = kObjectHandles.Slot(variable.GetNumber()).value_or(free - slots_.begin());
    if (slot >= kObjectHandles.count) return Error::OutOfMemory;

    Object object{VarTable::Create(TableRole::Members, slot, kMemberTableSize),
                  {NameForObjectOf(variable)},
                  false,
                  NewNamesStamp()};
    if (!object.members) return Error::OutOfMemory;
    variable.SetNumber(kObjectHandles.Handle(slot));
    slots_[slot] = std::move(object);
    return Error::None;
}

bool ObjectTable::BelongsTo(double handle, const std::string& ownerName) const {
    const auto names = Names(handle);
    return !names.empty() && StartsWithNoCase(names.front(), ownerName + ".");
}

Error ObjectTable::CopyMember(VarRef member, const std::string& ownerName, VarTable& into,
                              VarRef root) {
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
        return Copy(value, copy, CopyMode::Replace, root);
    }
    copy.SetNumber(value);
    return Error::None;
}

// The objects that were made for the members of this one.
std::vector<double> ObjectTable::PartsOf(double handle) const {
    std::vector<double> parts;
    const VarTable* members = Members(handle);
    for (EntryNumber entry = 1; members && entry <= members->Count(); ++entry) {
        const VarRef member = (*members)[entry];
        if (Owns(member)) parts.push_back(member.GetNumber());
    }
    return parts;
}

// `root` is the variable that the whole copy goes to. It may lie inside the source, as in
// `a.b.c := a`, and copying it along would never end.
Error ObjectTable::Copy(double source, VarRef target, CopyMode mode, VarRef root) {
    if (!Find(source)) return Error::UndefinedVariable;

    // The source may be one of the parts that the target loses, so these go last.
    const std::vector<double> oldParts = PartsOf(target.GetNumber());
    const ScopeExit releaseOldParts([&] {
        for (const double part : oldParts) Release(part);
    });
    const Object original = *Find(source);  // Stays whole, whatever the target replaces.

    if (DoubleEquals(target.GetNumber(), source)) {
        if (mode == CopyMode::Merge) return Error::None;
        target.SetNumber(0);
    }
    RETURN_IF_FAILED(mode == CopyMode::Merge ? Create(target) : Make(target));
    Object* copy = Find(target.GetNumber());
    if (!copy) return Error::UndefinedVariable;

    for (const std::string& name : original.names) {
        if (std::ranges::count(copy->names, name) == 0) copy->names.push_back(name);
    }
    copy->namesStamp = NewNamesStamp();
    const std::shared_ptr<VarTable> into = copy->members;
    for (EntryNumber entry = 1, count = original.members->Count(); entry <= count; ++entry) {
        const VarRef member = (*original.members)[entry];
        if (member == root) continue;
        RETURN_IF_FAILED(CopyMember(member, original.names.front(), *into, root));
    }
    return Error::None;
}

VarTable* ObjectTable::MembersAt(uint32_t slot) const {
    return slot < slots_.size() ? slots_[slot].members.get() : nullptr;
}

VarTable* ObjectTable::Members(double handle) const {
    const Object* object = Find(handle);
    return object ? object->members.get() : nullptr;
}

std::span<const std::string> ObjectTable::Names(double handle) const {
    const Object* object = Find(handle);
    return object ? object->names : std::span<const std::string>();
}

Error ObjectTable::Create(VarRef variable) {
    return Find(variable.GetNumber()) ? Error::None : Make(variable);
}

Error ObjectTable::CopyMembers(double source, VarRef target, CopyMode mode) {
    return Copy(source, target, mode, target);
}

// The name of the object compared with NameForObjectOf piece by piece, without making that name:
// this is asked of every variable of a frame that is emptied.
bool ObjectTable::Owns(VarRef variable) const {
    const Object* object = Find(variable.GetNumber());
    if (!object) return false;
    const std::string_view own = object->names.front();
    const std::string_view name = variable.Name();
    const VarTable& table = *variable.Table();
    if (table.Role() != TableRole::Members || !MembersAt(table.RoleIndex())) {
        return EqualsNoCase(own, name);
    }
    const std::string_view owner = slots_[table.RoleIndex()].names.front();
    return own.size() == owner.size() + 1 + name.size() && own[owner.size()] == '.' &&
           StartsWithNoCase(own, owner) && EndsWithNoCase(own, name);
}

// The caller holds the SharedGrowthLock, once for the object and all its parts.
void ObjectTable::ReleaseUnheld(double handle) {
    Object* object = Find(handle);
    if (!object || VarTable::AnyHolds(handle, object->members.get())) return;

    const std::vector<double> parts = PartsOf(handle);
    *object = {};
    for (const double part : parts) ReleaseUnheld(part);
}

void ObjectTable::Release(double handle) {
    const SharedGrowthLock releasing;
    ReleaseUnheld(handle);
}

void ObjectTable::NoteReturned(double handle) {
    if (Object* object = Find(handle)) object->unclaimed = true;
}

bool ObjectTable::IsUnclaimed(double handle) const {
    const Object* object = Find(handle);
    return object && object->unclaimed;
}

void ObjectTable::SettleReturned(double handle) {
    const SharedGrowthLock settling;
    Object* object = Find(handle);
    if (!object) return;
    if (object->unclaimed) {
        object->unclaimed = !VarTable::AnyHolds(handle, object->members.get(), false);
    }
    ReleaseUnheld(handle);
}

void ObjectTable::FreeAll() {
    const SharedGrowthLock freeing;
    std::ranges::fill(slots_, Object{});
}
