/*
 * Turns paths of slot indexes into addresses in one flat table, and swaps, drops and clears slots
 * there. Every address derives from slotCounts, so changing a level's count shifts all deeper
 * levels. highWater tells how far clearing has to reach.
 */
#include "algorithms/games/chess_tree.h"

#include <algorithm>
#include <array>

namespace {

// Twelve levels of 255 slots overflow any integer. Sizes stop growing here, beyond every table.
constexpr int64_t kOutOfReach = int64_t{1} << 40;

int64_t Scale(int64_t size, int count) { return std::min(size * count, kOutOfReach); }

// The address of the first slot of the level below those with these counts.
int64_t LevelStart(ByteView countsAbove) {
    // With counts 3 and 2, level 1 fills 6 entries and level 2 fills 12, so level 3 starts at 18.
    int64_t start = 0;
    int64_t levelSize = kSlotEntries;
    for (const uint8_t count : countsAbove) {
        levelSize = Scale(levelSize, count);
        start = std::min(start + levelSize, kOutOfReach);
    }
    return start;
}

}  // namespace

// Reads the path as a number with mixed bases. Counts {3, 2} and path {1, 1} give slot 1 * 2 + 1 =
// 3 of level 2, which starts at 6, hence address 12.
int64_t ChessTreeAddress(ByteView counts, ByteView path) {
    if (path.empty()) return 0;
    int64_t slot = 0;
    for (size_t i = 0; i < path.size(); ++i) slot = Scale(slot, counts[i]) + path[i];
    return LevelStart(counts.first(path.size() - 1)) + slot * kSlotEntries;
}

int64_t ChessSubtreeSize(ByteView counts) {
    int64_t size = kSlotEntries;
    for (const uint8_t count : counts) size = Scale(size, count);
    return size;
}

int64_t ChessTree::Address(int level) const {
    return ChessTreeAddress(Counts(0, level), ByteView(game_.slotIndexes, level));
}

ChessSlot ChessTree::Read(int64_t address) const {
    if (!Holds(address)) return {};
    return {game_.moveTable[address], game_.moveTable[address + 1]};
}

void ChessTree::Write(int64_t address, ChessSlot slot) {
    if (!Holds(address)) return;
    game_.moveTable[address] = slot.move;
    game_.moveTable[address + 1] = slot.value;
    if (slot.move) game_.highWater = std::max<int32_t>(game_.highWater, address + kSlotEntries);
}

void ChessTree::CutOffAtIndex(int level) {
    const int64_t address = Address(level);
    // The group may reach past highWater, so clearing runs to the further of the two ends.
    const int64_t groupEnd = address + (Count(level) - Index(level)) * kSlotEntries;
    Clear(address, std::max<int64_t>(groupEnd, game_.highWater));
    game_.highWater = std::min<int64_t>(address, game_.capacity);
}

// Needs an index of at least 1. The zeros behind the copied indexes lead to the first descendant
// on each level: with counts {3, 2}, depth 2 and index 1 at level 1, entries 2-3 trade with 0-1,
// and 10-13 with 6-9.
void ChessTree::SwapWithPrevious(int level) {
    std::array<uint8_t, kMaxSearchDepth> path{};
    std::copy_n(game_.slotIndexes, level, path.begin());
    for (int below = level; below <= game_.depth; ++below) {
        const int64_t start = ChessTreeAddress(Counts(0, below), ByteView(path).first(below));
        const int64_t size = ChessSubtreeSize(Counts(level, below));
        for (int64_t at = start; at < start + size && Holds(at - size); at += kSlotEntries) {
            const ChessSlot slot = Read(at);
            Write(at, Read(at - size));
            Write(at - size, slot);
        }
    }
}

// The old counts locate the source slots, so Count drops only after the copying. The destination
// runs on from level to level, while the source starts anew at each. Compacting level 2 of counts
// {3, 2} moves the slots at 6, 10 and 14 to 6, 8 and 10.
void ChessTree::Compact(int level) {
    const int oldCount = Count(level);
    // There is no slot to drop at 0, and the uint8_t count would wrap to 255.
    if (oldCount == 0) return;
    const int64_t groups = ChessSubtreeSize(Counts(0, level - 1)) / kSlotEntries;
    int64_t to = LevelStart(Counts(0, level - 1));
    for (int below = level; below <= game_.depth; ++below) {
        const int64_t subtree = ChessSubtreeSize(Counts(level, below));
        const int64_t kept = subtree * (oldCount - 1);
        int64_t from = LevelStart(Counts(0, below - 1));
        for (int64_t group = 0; group < groups && kept > 0 && from < game_.capacity; ++group) {
            const int64_t length = std::min(kept, game_.capacity - from);
            std::memmove(game_.moveTable + to, game_.moveTable + from, length * sizeof(uint16_t));
            to += length;
            from += kept + subtree;
        }
    }
    game_.slotCountCopies[level - 1] = --Count(level);
    Clear(to, game_.highWater);
    game_.highWater = std::min<int64_t>(game_.highWater, to);
}

// Covers levels afterLevel + 1 to lastLevel. Equal arguments give an empty view, for which
// ChessSubtreeSize returns one slot.
ByteView ChessTree::Counts(int afterLevel, int lastLevel) const {
    return {game_.slotCounts + afterLevel, game_.slotCounts + lastLevel};
}

void ChessTree::Clear(int64_t from, int64_t to) {
    to = std::min<int64_t>(to, game_.capacity);
    if (from < to) std::fill(game_.moveTable + from, game_.moveTable + to, 0);
}
