// The move tree of the chess search, laid out flat in the macro's move table.
//
// A slot is two entries: a move and its value. Every slot of one level has the same number of
// slots under it, so no links are needed: the levels follow one another, and within a level the
// slots are grouped by parent. A path of one index a level selects a slot.
//
// Addresses count entries. The table's capacity bounds every access: a slot beyond it reads as
// empty and cannot be written.
#pragma once

#include "algorithms/games/chess_game.h"
#include "base/bytes.h"

constexpr int kSlotEntries = 2;

// The address of the slot that the path selects; `counts` is at least as long as the path.
int64_t ChessTreeAddress(ByteView counts, ByteView path);

// The entries that one slot's descendants fill at the last of the levels with these counts.
int64_t ChessSubtreeSize(ByteView counts);

struct ChessSlot {
    ChessMove move = 0;
    uint16_t value = 0;
};

// The tree of one game record. Levels are numbered from 1.
class ChessTree {
public:
    explicit ChessTree(ChessGame& game) : game_(game) {}

    uint8_t& Count(int level) { return game_.slotCounts[level - 1]; }
    uint8_t& Index(int level) { return game_.slotIndexes[level - 1]; }

    // Of the slot that the game's indexes select at a level.
    int64_t Address(int level) const;

    bool Holds(int64_t address) const { return address + kSlotEntries <= game_.capacity; }
    ChessSlot Read(int64_t address) const;
    void Write(int64_t address, ChessSlot slot);

    // Empties the selected slot, the rest of its group and everything behind that.
    void CutOffAtIndex(int level);

    // Exchanges the selected slot with the one before it, together with their subtrees.
    void SwapWithPrevious(int level);

    // Drops the last slot of every group of a level, with its subtree, and closes the gaps.
    void Compact(int level);

private:
    ByteView Counts(int afterLevel, int lastLevel) const;
    void Clear(int64_t from, int64_t to);

    ChessGame& game_;
};
