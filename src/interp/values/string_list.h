// String lists: up to 32 name tables that macros reach through handles.
//
// Item n is entry n of its table. Moving an item only renumbers entries; its text stays where it
// is in the pool, behind a 16-bit length that macros can read. A handle names a slot, not a list:
// once its list is deleted it stands for whichever list takes the slot next.
//
// Unless said otherwise, a number that is no handle gives WrongParameterType, and an item number
// that the list does not have changes nothing.
#pragma once

#include <string_view>

#include "base/error.h"
#include "interp/values/name_table.h"

constexpr int32_t kLastListItem = -1;

// The list that a number stands for; null if it stands for none, or for one that was deleted.
NameTable* ListTable(double handle);

// The same for a caller that needs the list: a deleted one is BadParameters.
Error RequireList(double handle, NameTable*& list);

// Makes the list of a handle an empty one. Any other number is replaced by the handle of a new
// list. The flags are TableFlags with TwoLetterHash inverted, and in their upper half the number
// of spare bytes before each item; -1 deletes the list and leaves 0.
Error ListInit(double& handle, int32_t flags = 0);

// Does nothing for a number that stands for no list.
void ListDelete(double handle);
void DeleteAllLists();

// Appends an item, which may be one of the list's own. Brings a deleted list back.
Error AddListItem(double handle, std::string_view text);

// Gives an item a new text in its place. The list grows and is searched as if the text had been
// added and had then changed places with the item, which is removed; an item number that the
// list does not have leaves it as that growth made it.
Error ReplaceListItem(double handle, int32_t number, std::string_view text);

// What `list[number]` reads. The text ends in a NUL and is good until the list changes.
//
// The numbers 0xFEA5xxyy are commands and read as empty: they move item xx to yy as MoveListItem
// does, or with xx = 0 remove item yy.
Error GetListItem(double handle, int32_t number, std::string_view& item);

// Exchanges two items; b = 0 is the last one. With kLastListItem for b, item a goes to the end, and
// for a, the last item goes to place b: then the items in between shift by one.
Error MoveListItem(double handle, int32_t a, int32_t b);

Error RemoveListItem(double handle, int32_t number);
