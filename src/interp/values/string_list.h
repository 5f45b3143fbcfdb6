// String lists: up to 32 name tables that macros reach through handles.
//
// Item n is entry n of its table. Moving an item only renumbers entries; its text stays where it
// is in the pool, behind a 16-bit length that macros can read. A handle names a slot, not a list:
// once its list is deleted it stands for whichever list takes the slot next.
//
// A run has one set of slots (RunState::lists), which its macro threads share: a slot is given a
// list or loses it under a lock, so that two lists never take one slot. What is done with a list
// itself is the macro's business.
//
// Unless said otherwise, a number that is no handle gives WrongParameterType, and an item number
// that the list does not have changes nothing.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "interp/values/handles.h"
#include "interp/values/name_table.h"

constexpr int32_t kLastListItem = -1;

class StringLists {
public:
    // The list that a number stands for; null if it stands for none, or for one that was deleted.
    NameTable* Table(double handle) const;

    // The same for a caller that needs the list: a deleted one is BadParameters.
    Error Require(double handle, NameTable*& list) const;

    // Makes the list of a handle an empty one. Any other number is replaced by the handle of a new
    // list. The flags are TableFlags with TwoLetterHash inverted, and in their upper half the
    // number of spare bytes before each item; -1 deletes the list and leaves 0.
    Error Init(double& handle, int32_t flags = 0);

    // Does nothing for a number that stands for no list.
    void Delete(double handle);

    // Empties every slot, and hands them out from the first again.
    void DeleteAll();

    // Appends an item, which may be one of the list's own. Brings a deleted list back.
    Error AddItem(double handle, std::string_view text);

    // Gives an item a new text in its place. The list grows and is searched as if the text had
    // been added and had then changed places with the item, which is removed; an item number that
    // the list does not have leaves it as that growth made it.
    Error ReplaceItem(double handle, int32_t number, std::string_view text);

    // What `list[number]` reads. The text ends in a NUL and is good until the list changes.
    //
    // The numbers 0xFEA5xxyy are commands and read as empty: they move item xx to yy as MoveItem
    // does, or with xx = 0 remove item yy.
    Error GetItem(double handle, int32_t number, std::string_view& item);

    // Exchanges two items; b = 0 is the last one. With kLastListItem for b, item a goes to the end,
    // and for a, the last item goes to place b: then the items in between shift by one.
    Error MoveItem(double handle, int32_t a, int32_t b);

    Error RemoveItem(double handle, int32_t number);

private:
    std::optional<uint32_t> TakeFreeSlot();
    Error CreateList(uint32_t slot, Flags<TableFlag> flags);
    Error TakeList(double handle, NameTable*& list);
    Error RunItemCode(double handle, uint32_t code);

    std::array<std::unique_ptr<NameTable>, kListHandles.count> slots_;

    // Slots are handed out in turn, so that a stale handle stays harmless for as long as possible.
    uint32_t cursor_ = 0;

    // Held while a slot is given a list or loses it.
    std::mutex slotLock_;
};
