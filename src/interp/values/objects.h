// Objects with members: `point.x = 3`.
//
// An object is a table of variables in a registry, and a variable refers to it by holding its
// handle. An object also carries a list of names: its own, then those of the objects it was copied
// from. A method call looks for a function `name.method` along that list.
//
// A run has one registry (RunState::objects), which its macro threads share. It has a place for
// every handle from the start, so that it never moves under a thread that reads it while another
// makes an object; making and releasing take the SharedGrowthLock. The run's end empties it.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "interp/values/handles.h"
#include "interp/values/variable.h"

enum class CopyMode { Replace, Merge };

class ObjectTable {
public:
    // The members of the object that a number stands for; null if it stands for none.
    VarTable* Members(double handle) const;

    // The same by the object's place in the registry.
    VarTable* MembersAt(uint32_t slot) const;

    // Its own name first. Empty if the number stands for no object.
    std::span<const std::string> Names(double handle) const;

    // Changes whenever the object's names do, and is never the same for two objects, even of one
    // handle; 0 where the number stands for no object. What was found for the names holds while it
    // stands.
    uint64_t NamesStamp(double handle) const {
        const Object* object = Find(handle);
        return object ? object->namesStamp : 0;
    }

    // Gives a number variable an object, named after it, unless it already refers to one.
    Error Create(VarRef variable);

    // Makes the target's object a copy of the source, or adds the source's members to it. Objects
    // that belong to the source are copied along; others stay shared.
    Error CopyMembers(double source, VarRef target, CopyMode mode);

    // Whether the variable holds the handle of the object that was made for it.
    bool Owns(VarRef variable) const;

    // Frees an object and those that belong to it, except where a variable still holds the handle.
    void Release(double handle);

    // An object that a function has given back belongs to no variable by its name. Until a
    // variable outside the calls takes it over, it goes with the last call that holds it: Release
    // at the end of the receiving statement, and then when the frames that hold it are emptied.
    void NoteReturned(double handle);
    bool IsUnclaimed(double handle) const;
    void SettleReturned(double handle);

    void FreeAll();

private:
    struct Object {
        std::shared_ptr<VarTable> members;  // Null in a free slot.
        std::vector<std::string> names;
        bool unclaimed = false;  // Returned by a function, and held by the variables of calls only.
        uint64_t namesStamp = 0;
    };

    Object* Find(double handle);
    const Object* Find(double handle) const;
    std::string NameForObjectOf(VarRef variable) const;
    Error Make(VarRef variable);
    bool BelongsTo(double handle, const std::string& ownerName) const;
    Error Copy(double source, VarRef target, CopyMode mode, VarRef root);
    Error CopyMember(VarRef member, const std::string& ownerName, VarTable& into, VarRef root);
    std::vector<double> PartsOf(double handle) const;
    void ReleaseUnheld(double handle);

    std::array<Object, kObjectHandles.count> slots_;
};
