#include "interp/values/string_list.h"

#include <array>
#include <cstring>
#include <mutex>
#include <utility>

#include "interp/values/handles.h"

namespace {

using ItemLength = uint16_t;

constexpr uint32_t kListBuckets = 2003;
constexpr int kSpareBytesShift = 16;
constexpr int32_t kDeleteList = -1;
constexpr uint32_t kItemCodeMark = 0xFEA5;

std::array<std::unique_ptr<NameTable>, kListHandles.count> g_ListSlots;

// Slots are handed out in turn, so that a stale handle stays harmless for as long as possible.
uint32_t g_ListCursor = 0;

// Held while a slot is given a list or loses it: a macro thread makes and deletes lists too, and
// two lists must never take one slot. What is done with a list itself is the macro's business.
std::mutex g_SlotLock;

std::optional<uint32_t> TakeFreeSlot() {
    for (uint32_t tried = 0; tried < g_ListSlots.size(); ++tried) {
        const uint32_t slot = (g_ListCursor + tried) % g_ListSlots.size();
        if (g_ListSlots[slot]) continue;
        g_ListCursor = (slot + 1) % g_ListSlots.size();
        return slot;
    }
    return std::nullopt;
}

Error CreateList(uint32_t slot, Flags<TableFlag> flags) {
    auto list = NameTable::Create(TableSize::ForBuckets(kListBuckets, flags), flags);
    if (!list) return Error::OutOfMemory;
    list->BuildIndexesOnDemand();
    g_ListSlots[slot] = std::move(list);
    return Error::None;
}

uint32_t ItemPrefix(const NameTable& list) {
    return (list.GetFlags().Bits() >> kSpareBytesShift) + sizeof(ItemLength);
}

// The list of a handle; a deleted one comes back empty.
Error TakeList(double handle, NameTable*& list) {
    const auto slot = kListHandles.Slot(handle);
    if (!slot) return Error::WrongParameterType;
    const std::lock_guard lock(g_SlotLock);
    if (!g_ListSlots[*slot]) RETURN_IF_FAILED(CreateList(*slot, TableFlag::TwoLetterHash));
    list = g_ListSlots[*slot].get();
    return Error::None;
}

// Writes the length before an item that has just been given this text.
void NoteItemText(NameTable& list, EntryNumber item, std::string_view text) {
    if (text.size() == 1) list.AddFlags(TableFlag::OneLetterNames);
    if (!list.Contains(item)) return;
    const auto length = static_cast<ItemLength>(text.size());
    std::memcpy(list.NameAddress(item) - sizeof length, &length, sizeof length);
}

Error RunItemCode(double handle, uint32_t code) {
    const auto from = static_cast<int8_t>(code >> 8);
    if (from == 0) return RemoveListItem(handle, static_cast<uint8_t>(code));
    return MoveListItem(handle, from, static_cast<int8_t>(code));
}

}  // namespace

NameTable* ListTable(double handle) {
    const auto slot = kListHandles.Slot(handle);
    return slot ? g_ListSlots[*slot].get() : nullptr;
}

Error RequireList(double handle, NameTable*& list) {
    list = ListTable(handle);
    if (list) return Error::None;
    return kListHandles.Slot(handle) ? Error::BadParameters : Error::WrongParameterType;
}

Error ListInit(double& handle, int32_t flags) {
    if (flags == kDeleteList) {
        ListDelete(std::exchange(handle, 0));
        return Error::None;
    }
    const std::lock_guard lock(g_SlotLock);
    auto slot = kListHandles.Slot(handle);
    if (!slot) slot = TakeFreeSlot();
    if (!slot) return Error::TooManyStringLists;

    auto tableFlags = Flags<TableFlag>::FromBits(flags);
    tableFlags.Set(TableFlag::TwoLetterHash, !tableFlags.Has(TableFlag::TwoLetterHash));
    RETURN_IF_FAILED(CreateList(*slot, tableFlags));
    handle = kListHandles.Handle(*slot);
    return Error::None;
}

void ListDelete(double handle) {
    const std::lock_guard lock(g_SlotLock);
    if (const auto slot = kListHandles.Slot(handle)) g_ListSlots[*slot].reset();
}

void DeleteAllLists() {
    const std::lock_guard lock(g_SlotLock);
    for (auto& list : g_ListSlots) list.reset();
    g_ListCursor = 0;
}

Error AddListItem(double handle, std::string_view text) {
    NameTable* list;
    RETURN_IF_FAILED(TakeList(handle, list));
    const EntryNumber item = list->Append(text, ItemPrefix(*list));
    if (item == kNoEntry) return Error::OutOfMemory;
    NoteItemText(*list, item, text);
    return Error::None;
}

Error ReplaceListItem(double handle, int32_t number, std::string_view text) {
    NameTable* list;
    RETURN_IF_FAILED(TakeList(handle, list));
    const auto item = static_cast<EntryNumber>(number);
    RETURN_IF_FAILED(list->Replace(item, text, ItemPrefix(*list)));
    NoteItemText(*list, item, text);
    return Error::None;
}

Error GetListItem(double handle, int32_t number, std::string_view& item) {
    item = "";
    if (!kListHandles.Slot(handle)) return Error::WrongParameterType;
    if (static_cast<uint32_t>(number) >> 16 == kItemCodeMark) return RunItemCode(handle, number);
    if (const NameTable* list = ListTable(handle)) item = list->Name(number);
    return Error::None;
}

Error MoveListItem(double handle, int32_t a, int32_t b) {
    NameTable* list;
    RETURN_IF_FAILED(RequireList(handle, list));
    const EntryNumber last = list->Highest();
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

Error RemoveListItem(double handle, int32_t number) {
    NameTable* list;
    RETURN_IF_FAILED(RequireList(handle, list));
    list->Erase(number == kLastListItem ? list->Highest() : number, ItemPrefix(*list));
    return Error::None;
}
