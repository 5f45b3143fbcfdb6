#include "algorithms/games/chess_search.h"

#include <algorithm>

#include "algorithms/games/chess_moves.h"
#include "algorithms/games/chess_play.h"
#include "algorithms/games/chess_tree.h"

namespace {

bool HasValidDepth(const ChessGame& game) {
    return game.depth >= 1 && game.depth <= kMaxSearchDepth;
}

bool RebuildLevel(ChessGame& game, int level) {
    ChessRestoreRoot(game);
    const ChessTree tree(game);
    for (int above = 1; above < level; ++above) {
        const ChessMove move = tree.Read(tree.Address(above)).move;
        if (!move) break;
        if (!ChessReplayMove(game, move)) return false;
    }
    return true;
}

// The methods that return a bool answer whether the pass goes on.
class Pass {
public:
    Pass(ChessGame& game, const KeepGoing& keepGoing)
        : game_(game), tree_(game), keepGoing_(keepGoing), depth_(game.depth) {}

    bool Search(int level) {
        tree_.Index(level) = 0;
        return level == depth_ ? FillGroup(level) : DeepenGroup(level);
    }

private:
    uint8_t Breadth(int level) const { return game_.breadths[BreadthEntry(depth_, level)]; }

    // Once the group is full, further moves are tried in the slot behind it.
    bool FillGroup(int level) {
        // Macro code may run while messages are pumped, and the record is the macro's.
        if (!keepGoing_() || game_.depth != depth_) return false;
        game_.slotCountCopies[level - 1] = tree_.Count(level) = Breadth(level);
        RebuildLevel(game_, level);
        ChessScan scan;
        while (const ChessMove move = ChessNextMove(game_, scan)) {
            const int64_t address = tree_.Address(level);
            if (!tree_.Holds(address)) return false;
            const ChessSlot slot = TryMove(move);
            tree_.Write(address, slot);
            if (slot.move && SortIn(level)) ++tree_.Index(level);
        }
        if (tree_.Index(level) < tree_.Count(level)) CloseShortGroup(level);
        return true;
    }

    // An empty slot for an illegal move.
    ChessSlot TryMove(ChessMove move) {
        const int value = ChessMakeMove(game_, move);
        if (value < 0) return {};
        if (!game_.moverInCheck || !ChessNoReply(game_))
            return {move, static_cast<uint16_t>(value)};
        game_.moverInCheck = 0;
        return {move, game_.SideToMove() == Side::Black ? kBlackIsMated : kWhiteIsMated};
    }

    void CloseShortGroup(int level) {
        tree_.CutOffAtIndex(level);
        game_.slotCountCopies[level - 1] = tree_.Index(level);
        // Deeper groups share their count with their cousins.
        if (level == 1) tree_.Count(level) = tree_.Index(level);
    }

    bool DeepenGroup(int level) {
        do {
            if (!Search(level + 1)) return false;
            BackUpValue(level);
            if (SortIn(level)) {
                ++tree_.Index(level);
            } else {
                tree_.Compact(level);
            }
        } while (tree_.Index(level) < tree_.Count(level));
        return true;
    }

    void BackUpValue(int level) {
        tree_.Index(level + 1) = 0;
        const ChessSlot bestReply = tree_.Read(tree_.Address(level + 1));
        if (tree_.Count(level + 1) == 0 || !bestReply.move) return;
        const int64_t address = tree_.Address(level);
        tree_.Write(address, {tree_.Read(address).move, bestReply.value});
    }

    // Moves the selected slot ahead of the worse ones, and tells whether the group has room for
    // more.
    bool SortIn(int level) {
        RebuildLevel(game_, level);
        uint8_t& index = tree_.Index(level);
        const uint8_t last = index;
        for (; index > 0 && BeatsPrevious(tree_.Address(level)); --index) {
            tree_.SwapWithPrevious(level);
        }
        index = last;
        return last < Breadth(level);
    }

    bool BeatsPrevious(int64_t address) const {
        const ChessSlot slot = tree_.Read(address);
        const uint16_t previous = tree_.Read(address - kSlotEntries).value;
        if (!slot.move) return false;
        return game_.SideToMove() == Side::White ? slot.value > previous : slot.value < previous;
    }

    ChessGame& game_;
    ChessTree tree_;
    const KeepGoing& keepGoing_;
    const int depth_;
};

}  // namespace

bool CanRebuildLevel(const ChessGame& game) {
    return HasValidDepth(game) && game.level <= kMaxSearchDepth + 1;
}

bool CanSearchLevel(const ChessGame& game) {
    return HasValidDepth(game) && game.level >= 0 && game.level <= game.depth;
}

bool ChessRebuild(ChessGame& game) {
    return !CanRebuildLevel(game) || RebuildLevel(game, game.level);
}

void ChessSearch(ChessGame& game, const KeepGoing& keepGoing) {
    if (!CanSearchLevel(game)) return;
    // Level 0 is the root itself, whose moves are those of level 1.
    Pass(game, keepGoing).Search(std::max(game.level, 1));
}
