/*
 * Keeps the macros' string lists, one name table to a slot, and turns handles into tables. Adding
 * and replacing go through TakeList, which makes a missing list anew, while moving and removing go
 * through Require, which refuses one. An item's text has spare bytes and a 16-bit length before
 * it, and the length is written here once the table has taken the text. CreateList and
 * TakeFreeSlot rely on their callers to hold the slot lock.
 */
#include "interp/values/string_list.h"

#include <cstring>
#include <utility>

namespace {

using ItemLength = uint16_t;

constexpr uint32_t kListBuckets = 2003;
constexpr int kSpareBytesShift = 16;
constexpr int32_t kDeleteList = -1;
constexpr uint32_t kItemCodeMark = 0xFEA5;

// With 4 in the upper half of the flags, an item has 4 + 2 = 6 bytes before its text.
uint32_t ItemPrefix(const NameTable& list) {
    return (list.GetFlags().Bits() >> kSpareBytesShift) + sizeof(ItemLength);
}

// Writes the length before an item that has just been given this text.
void NoteItemText(NameTable& list, EntryNumber item, std::string_view text) {
    if (text.size() == 1) list.AddFlags(TableFlag::OneLetterNames);
    // A replacement may have named an item that the list does not have, and then there is no place
    // for a length.
    if (!list.Contains(item)) return;
    const auto length = static_cast<ItemLength>(text.size());
    std::memcpy(list.NameAddress(item) - sizeof length, &length, sizeof length);
}

}  // namespace

std::optional<uint32_t> StringLists::TakeFreeSlot() {
    for (uint32_t tried = 0; tried < slots_.size(); ++tried) {
        // With 32 slots and the cursor at 31, slot 31 is tried first, then 0; giving out 31 sets
        // the cursor to 0.
        const uint32_t slot = (cursor_ + tried) % slots_.size();
        if (slots_[slot]) continue;
        cursor_ = (slot + 1) % slots_.size();
        return slot;
    }
    return std::nullopt;
}

Error StringLists::CreateList(uint32_t slot, Flags<TableFlag> flags) {
    auto list = NameTable::Create(TableSize::ForBuckets(kListBuckets, flags), flags);
    // The slot still holds its former list here, so running out of memory does not lose it.
    if (!list) return Error::OutOfMemory;
    list->BuildIndexesOnDemand();
    slots_[slot] = std::move(list);
    return Error::None;
}

// The list of a handle; a deleted one comes back empty.
Error StringLists::TakeList(double handle, NameTable*& list) {
    const auto slot = kListHandles.Slot(handle);
    if (!slot) return Error::WrongParameterType;
    const std::lock_guard lock(slotLock_);
    if (!slots_[*slot]) RETURN_IF_FAILED(CreateList(*slot, TableFlag::TwoLetterHash));
    list = slots_[*slot].get();
    return Error::None;
}

Error StringLists::RunItemCode(double handle, uint32_t code) {
    // Both bytes are signed for a move: 0xFEA502FF sends item 2 to the end, since 0xFF is -1.
    // Removal reads its byte unsigned, so there 0xFF means item 255.
    const auto from = static_cast<int8_t>(code >> 8);
    if (from == 0) return RemoveItem(handle, static_cast<uint8_t>(code));
    return MoveItem(handle, from, static_cast<int8_t>(code));
}

NameTable* StringLists::Table(double handle) const {
    const auto slot = kListHandles.Slot(handle);
    return slot ? slots_[*slot].get() : nullptr;
}

Error StringLists::Require(double handle, NameTable*& list) const {
    list = Table(handle);
    if (list) return Error::None;
    return kListHandles.Slot(handle) ? Error::BadParameters : Error::WrongParameterType;
}

Error StringLists::Init(double& handle, int32_t flags) {
    if (flags == kDeleteList) {
        // Delete takes the lock itself, so this must come before the lock below: one thread cannot
        // take the mutex twice.
        Delete(std::exchange(handle, 0));
        return Error::None;
    }
    const std::lock_guard lock(slotLock_);
    auto slot = kListHandles.Slot(handle);
    if (!slot) slot = TakeFreeSlot();
    if (!slot) return Error::TooManyStringLists;

    auto tableFlags = Flags<TableFlag>::FromBits(flags);
    tableFlags.Set(TableFlag::TwoLetterHash, !tableFlags.Has(TableFlag::TwoLetterHash));
    RETURN_IF_FAILED(CreateList(*slot, tableFlags));
    handle = kListHandles.Handle(*slot);
    return Error::None;
}

void StringLists::Delete(double handle) {
    const std::lock_guard lock(slotLock_);
    if (const auto slot = kListHandles.Slot(handle)) slots_[*slot].reset();
}

void StringLists::DeleteAll() {
    const std::lock_guard lock(slotLock_);
    for (auto& list : slots_) list.reset();
    cursor_ = 0;
}

Error StringLists::AddItem(double handle, std::string_view text) {
    NameTable* list;
    RETURN_IF_FAILED(TakeList(handle, list));
    const EntryNumber item = list->Append(text, ItemPrefix(*list));
    if (item == kNoEntry) return Error::OutOfMemory;
    NoteItemText(*list, item, text);
    return Error::None;
}

Error StringLists::ReplaceItem(double handle, int32_t number, std::string_view text) {
    NameTable* list;
    RETURN_IF_FAILED(TakeList(handle, list));
    const auto item = static_cast<EntryNumber>(number);
    RETURN_IF_FAILED(list->Replace(item, text, ItemPrefix(*list)));
    NoteItemText(*list, item, text);
    return Error::None;
}

Error StringLists::GetItem(double handle, int32_t number, std::string_view& item) {
    item = "";
    if (!kListHandles.Slot(handle)) return Error::WrongParameterType;
    // Compared unsigned, because numbers from 0xFEA50000 on are negative as int32_t.
    if (static_cast<uint32_t>(number) >> 16 == kItemCodeMark) return RunItemCode(handle, number);
    if (const NameTable* list = Table(handle)) item = list->Name(number);
    return Error::None;
}

Error StringLists::MoveItem(double handle, int32_t a, int32_t b) {
    NameTable* list;
    RETURN_IF_FAILED(Require(handle, list));
    const EntryNumber last = list->Highest();
    // Zero becomes a real item number before the tests, so an ordinary item is swapped with the
    // last: of five items, (2, 0) exchanges 2 and 5, while (2, -1) moves 2 to place 5.
    if (b == 0) b = last;
    if (b == kLastListItem) {
        list->Move(a, last);
    } else if (a == kLastListItem) {
        list->Move(last, b);
    } else {
        list->Swap(a, b);
    }
    return Error::None;
}

Error StringLists::RemoveItem(double handle, int32_t number) {
    NameTable* list;
    RETURN_IF_FAILED(Require(handle, list));
    list->Erase(number == kLastListItem ? list->Highest() : number, ItemPrefix(*list));
    return Error::None;
}
