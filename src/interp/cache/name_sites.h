// A name at one place in a line, with what it meant there last time.
//
// What is remembered is an entry number, and it is checked at every use.
#pragma once

#include <string_view>

#include "interp/run/calls/missing_function.h"
#include "interp/run/context.h"

class VariableSite {
public:
    // The name must stay where it is.
    explicit VariableSite(std::string_view name) : name_(name) {}

    // The variable as FindOrCreateVar finds it, and its entry; null if there is none.
    VarEntry* Find(MacroContext& context) {
        const CallRecord& level = context.calls.back();
        if (level.frame || level.hasStatics) return FindInCall(context);
        return FindInMacro(context);
    }

    // The same as a reference, for the slower things that are done with strings and vectors.
    VarRef Variable(MacroContext& context);

    std::string_view Name() const { return name_; }

private:
    VarEntry* FindInMacro(MacroContext& context) {
        if (context.locals->Id() != macroTable_) return LookUp(context);
        return context.locals->EntryAt(macroEntry_);
    }

    VarEntry* FindInCall(MacroContext& context);
    VarEntry* LookUp(MacroContext& context) { return Variable(context).Entry(); }

    const std::string_view name_;
    const uint32_t hash_ = NameTable::Hash(name_);

    // The macro's table never loses a variable without getting a new id.
    uint32_t macroTable_ = 0;
    EntryNumber macroEntry_ = kNoEntry;

    // Frames come and go, but a function makes its variables in the same order every time.
    EntryNumber frameEntry_ = kNoEntry;
};

// object.member, where the object is a plain name's number variable that holds an object's handle.
// The member's entry is remembered, and found again only where the table at hand no longer has
// it under that name: another object, or a table that has changed.
class MemberSite {
public:
    // The names must stay where they are.
    MemberSite(std::string_view object, std::string_view member)
        : object_(object), member_(member) {}

    // The member as the text finds an existing one, and its entry; null where the object variable
    // is missing or holds no object, or the object has no such member. Creates nothing.
    VarEntry* Find(MacroContext& context);

    std::string_view Object() const { return object_.Name(); }
    std::string_view Member() const { return member_; }

private:
    VariableSite object_;
    const std::string_view member_;
    const uint32_t hash_ = NameTable::Hash(member_);
    EntryNumber entry_ = kNoEntry;
};

// object.method(...): the method that FindKnownMethod finds for the object, kept with what the
// answer was drawn from, the object's names (by their stamp, which also tells one object from
// another) and the labels (the table and its count of changes), and found again once either has
// moved. An inherited method is found through the calling macro's labels as well, which change out
// of this table's sight, so it is kept only where there is no calling macro.
class MethodSite {
public:
    std::optional<KnownMethod> Find(const MacroContext& context, double object,
                                    std::string_view method);

private:
    std::shared_ptr<LabelTable> labels_;
    uint64_t labelChanges_ = 0;
    uint64_t namesStamp_ = 0;  // 0 while nothing is kept.
    KnownMethod found_;
};

class LabelSite {
public:
    explicit LabelSite(std::string_view name) : name_(name) {}

    // kNoEntry if the macro has not met the name yet.
    LabelId Find(const MacroContext& context) {
        if (labels_ != context.labels || id_ == kNoEntry) {
            labels_ = context.labels;
            id_ = labels_->Find(name_);
        }
        return id_;
    }

private:
    std::string_view name_;
    std::shared_ptr<LabelTable> labels_;
    LabelId id_ = kNoEntry;
};
