#include <vector>

#include "interp/values/variable.h"

namespace {

// For every place in VarTable::live_ that was ever used, the id that its last table had.
std::vector<uint32_t>& LastIds() {
    static auto& ids = *new std::vector<uint32_t>;  // Outlives the tables that are globals.
    return ids;
}

}  // namespace

std::shared_ptr<VarTable> VarTable::Create(TableRole role, int roleIndex, TableSize size,
                                           Flags<TableFlag> flags) {
    std::shared_ptr<VarTable> table(new VarTable(role, roleIndex));
    return Failed(table->Recreate(size, flags)) ? nullptr : table;
}

VarTable::~VarTable() {
    if (!names_) return;
    const SharedGrowthLock leaving;  // Another thread may be looking through every table.
    FreeBlocks();
    Withdraw();
}

void VarTable::Clear() {
    FreeBlocks();
    names_->Clear();
}

Error VarTable::Recreate(TableSize size, Flags<TableFlag> flags) {
    auto names = NameTable::Create(size, flags);
    if (!names) return Error::OutOfMemory;
    names->KeepOutgrownStorage();

    const std::lock_guard lock(g_NameTableLock);
    if (names_) {
        FreeBlocks();
        Withdraw();
    }
    if (!Enrol()) return Error::OutOfMemory;
    names_ = std::move(names);
    return Error::None;
}

bool VarTable::AnyHolds(double handle, const VarTable* except, bool framesToo) {
    for (const VarTable* table : std::span(live_).first(LastIds().size())) {
        if (!table || table == except || (!framesToo && table->role_ == TableRole::Frame)) {
            continue;
        }
        for (EntryNumber entry = 1; entry <= table->Count(); ++entry) {
            if (DoubleEquals((*table)[entry].GetNumber(), handle)) return true;
        }
    }
    return false;
}

bool VarTable::Enrol() {
    std::vector<uint32_t>& lastIds = LastIds();

    // A place that has used up its count is retired, or old references would come back to life.
    const auto isSpent = [](uint32_t id) { return id > UINT32_MAX - kMaxTables; };
    size_t place = 0;
    while (place < lastIds.size() && (live_[place] || isSpent(lastIds[place]))) ++place;
    if (place == kMaxTables) return false;
    if (place == lastIds.size()) lastIds.push_back(static_cast<uint32_t>(place));
    id_ = lastIds[place] += kMaxTables;
    live_[place] = this;
    return true;
}

void VarTable::Withdraw() {
    const std::lock_guard lock(g_NameTableLock);
    live_[id_ % kMaxTables] = nullptr;
}

void VarTable::FreeBlocks() {
    for (EntryNumber entry = 1; entry <= Count(); ++entry) {
        if (VectorBlock** holder = (*this)[entry].Holder()) VectFree(*holder);
    }
}

uint32_t ReferenceWord(VarRef variable) {
    const VarTable* table = variable.Table();
    if (!table) return 0;
    const auto inTable = [&](uint32_t number) {
        return kWordHasTable | number << kWordTableShift | variable.Index();
    };
    switch (table->Role()) {
        case TableRole::Frame: return inTable(kFirstFrameTable - table->RoleIndex());
        case TableRole::Members: return inTable(table->RoleIndex());
        default: return variable.Index();
    }
}
