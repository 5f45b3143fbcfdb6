// Objects with members: `point.x = 3`.
//
// An object is a table of variables in a registry, and a variable refers to it by holding its
// handle. An object also carries a list of names: its own, then those of the objects it was copied
// from. A method call looks for a function `name.method` along that list.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "interp/values/variable.h"

// The members of the object that a number stands for; null if it stands for none.
VarTable* ObjectMembers(double handle);

// The same by the object's place in the registry.
VarTable* GetSymbolTableSlot(uint32_t slot);

// Its own name first. Empty if the number stands for no object.
std::span<const std::string> ObjectNames(double handle);

// Gives a number variable an object, named after it, unless it already refers to one.
Error CreateObjectTable(VarRef variable);

enum class CopyMode { Replace, Merge };

// Makes the target's object a copy of the source, or adds the source's members to it. Objects that
// belong to the source are copied along; others stay shared.
Error CopyObjectMembers(double source, VarRef target, CopyMode mode);

// Whether the variable holds the handle of the object that was made for it.
bool OwnsObject(VarRef variable);

// Frees an object and those that belong to it, except where a variable still holds the handle.
void ReleaseObject(double handle);

// An object that a function has given back belongs to no variable by its name. Until a variable
// outside the calls takes it over, it goes with the last call that holds it: ReleaseObject at the
// end of the receiving statement, and then when the frames that hold it are emptied.
void NoteReturnedObject(double handle);
bool IsUnclaimedObject(double handle);
void SettleReturnedObject(double handle);

void FreeAllSymbolTables();
