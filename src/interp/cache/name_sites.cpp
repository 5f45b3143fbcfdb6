/*
 * Finds variables, members and methods again through what was kept from the last use, and searches
 * anew where a check shows that it no longer fits. The call level on top of context.calls chooses
 * the way: its frame first, then the statics or the macro's table. Variable is the slow path
 * behind the quick lookups, and it alone renews the macro's table id and entry.
 */
#include "interp/cache/name_sites.h"

#include "interp/parse/scopes.h"
#include "interp/values/objects.h"

VarEntry* VariableSite::FindInCall(MacroContext& context) {
    const CallRecord& level = context.calls.back();
    if (level.frame) {
        const VarTable& frame = *level.frame;
        if (!frame.Names().HasName(frameEntry_, name_))
            frameEntry_ = frame.Find(name_, hash_).Index();
        if (VarEntry* entry = frame.EntryAt(frameEntry_)) {
            // A Reference entry is not the answer itself. Variable passes it over as well and
            // leaves it to FindOrCreateVar.
            return entry->kind == VarKind::Reference ? LookUp(context) : entry;
        }
    }
    return level.hasStatics ? LookUp(context) : FindInMacro(context);
}

VarRef VariableSite::Variable(MacroContext& context) {
    const CallRecord& level = context.calls.back();
    if (!level.frame && !level.hasStatics && context.locals->Id() == macroTable_) {
        return {macroTable_, macroEntry_};
    }
    // A parameter or a Local of the call, as FindInCall finds it.
    if (level.frame) {
        const VarTable& frame = *level.frame;
        if (!frame.Names().HasName(frameEntry_, name_))
            frameEntry_ = frame.Find(name_, hash_).Index();
        const VarEntry* entry = frame.EntryAt(frameEntry_);
        if (entry && entry->kind != VarKind::Reference) return {frame.Id(), frameEntry_};
    }
    VarRef found;
    if (Failed(FindOrCreateVar(context, name_, {VarKind::None}, found))) return {};

    // A table in locked memory is emptied when it overflows, and keeps its id.
    const VarTable& locals = *context.locals;
    // A variable found in another table fails this comparison, so the macro's entry is replaced
    // only by one of the macro's own table.
    if (found && found == locals.Find(name_, hash_) &&
        !locals.Names().GetFlags().Has(TableFlag::LockedPool)) {
        macroTable_ = locals.Id();
        macroEntry_ = found.Index();
    }
    return found;
}

VarEntry* MemberSite::Find(MacroContext& context) {
    const VarEntry* object = object_.Find(context);
    if (!object || object->kind != VarKind::Number) return nullptr;
    const VarTable* members = context.run->objects.Members(object->number);
    if (!members) return nullptr;
    if (!members->Names().HasName(entry_, member_)) entry_ = members->Find(member_, hash_).Index();
    return members->EntryAt(entry_);
}

std::optional<KnownMethod> MethodSite::Find(const MacroContext& context, double object,
                                            std::string_view method) {
    const uint64_t stamp = context.run->objects.NamesStamp(object);
    // A body that differs from the method called marks an inherited method.
    const bool inherited = found_.body != found_.called;
    if (stamp != 0 && stamp == namesStamp_ && labels_ == context.labels &&
        labels_->Changes() == labelChanges_ && !(inherited && context.caller)) {
        return found_;
    }
    const std::optional<KnownMethod> found = FindKnownMethod(context, object, method);
    const bool keeps = found && !(found->body != found->called && context.caller);
    // Storing 0 drops the older answer too, so after a failed or unkeepable search the next call
    // searches again.
    namesStamp_ = keeps ? stamp : 0;
    if (keeps) {
        labels_ = context.labels;
        labelChanges_ = labels_->Changes();
        found_ = *found;
    }
    return found;
}
