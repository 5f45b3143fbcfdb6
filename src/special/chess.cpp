// The chess built-ins. The game record holds addresses that the macro wrote, so each built-in
// probes the arrays that it is going to use.

#include <algorithm>

#include "algorithms/games/chess_moves.h"
#include "algorithms/games/chess_play.h"
#include "algorithms/games/chess_search.h"
#include "algorithms/games/chess_tree.h"
#include "interp/dispatch.h"
#include "interp/run/pump.h"
#include "platform/memory/address_probe.h"
#include "special/builtins.h"

namespace {

constexpr int kMessagesPerGroup = 500;

template <typename Record>
Record* RecordAt(const Invocation& invocation, int k) {
    const auto bytes = invocation.WritableBytes(k, sizeof(Record));
    return bytes ? reinterpret_cast<Record*>(bytes->data()) : nullptr;
}

bool HasBoard(const ChessGame* game) { return game && IsWritable(game->board, kBoardBytes); }

bool CanEvaluate(const ChessGame* game) {
    return HasBoard(game) && IsReadable(game->pieceValues, kPieceValueCount * sizeof(uint16_t));
}

bool HasHistory(const ChessGame& game) { return IsWritable(game.history, kHistoryBytes); }

bool CanReplay(const ChessGame& game, int levels) {
    return IsWritable(game.slotCounts, levels) && IsWritable(game.slotIndexes, levels) &&
           IsWritable(game.moveTable, std::max(game.capacity, 0) * sizeof(uint16_t)) &&
           HasHistory(game);
}

bool CanSearch(const ChessGame& game) {
    return CanEvaluate(&game) && CanReplay(game, game.depth) &&
           IsWritable(game.slotCountCopies, game.depth) &&
           IsReadable(game.breadths, BreadthEntry(game.depth, game.depth) + 1);
}

// quoChessWert(game)
Error quoChessWert(Invocation& invocation) {
    auto* game = RecordAt<ChessGame>(invocation, 0);
    if (!game || !game->board || game->rowStride != kRowStride) return invocation.Return(0);
    if (!CanEvaluate(game)) return Error::BadAddress;
    return invocation.Return(ChessEvaluate(*game));
}

// quoChessZgfge(game, state)
Error quoChessZgfge(Invocation& invocation) {
    auto* game = RecordAt<ChessGame>(invocation, 0);
    auto* scan = RecordAt<ChessScan>(invocation, 1);
    if (!CanEvaluate(game) || !scan) return Error::BadAddress;
    return invocation.Return(ChessNextMove(*game, *scan));
}

// quoChessZafWert(game, move)
Error quoChessZafWert(Invocation& invocation) {
    auto* game = RecordAt<ChessGame>(invocation, 0);
    if (!CanEvaluate(game) || !HasHistory(*game)) return Error::BadAddress;
    return invocation.Return(ChessMakeMove(*game, static_cast<ChessMove>(invocation.Int(1))));
}

// quoChessReko(game)
Error quoChessReko(Invocation& invocation) {
    auto* game = RecordAt<ChessGame>(invocation, 0);
    if (!HasBoard(game)) return Error::BadAddress;
    const bool replays = CanRebuildLevel(*game) && game->level > 1;
    if (replays && !CanReplay(*game, game->level - 1)) return Error::BadAddress;
    return invocation.Return(ChessRebuild(*game) ? 0 : -1);
}

// quoChessSuche(game)
Error quoChessSuche(Invocation& invocation) {
    auto* game = RecordAt<ChessGame>(invocation, 0);
    if (!game || (CanSearchLevel(*game) && !CanSearch(*game))) return Error::BadAddress;
    const StopCheck stopCheck;
    ChessSearch(*game, [&] { return stopCheck.KeepGoing(kMessagesPerGroup); });
    return invocation.Return(0);
}

// quoChessTreeAdr(counts, indexes, level [, start level])
Error quoChessTreeAdr(Invocation& invocation) {
    const int level = std::max(invocation.Int(2), 0);
    const auto counts = invocation.ReadableBytes(0, level);
    if (!counts) return Error::BadAddress;
    if (!invocation.Address(1)) {
        return invocation.Return(
            ChessSubtreeSize(counts->subspan(std::clamp(invocation.Int(3), 0, level))));
    }
    const auto indexes = invocation.ReadableBytes(1, level);
    if (!indexes) return Error::BadAddress;
    return invocation.Return(ChessTreeAddress(*counts, *indexes));
}

constexpr Builtin kChessBuiltins[] = {
    {Command::quoChessReko, quoChessReko},       {Command::quoChessSuche, quoChessSuche},
    {Command::quoChessTreeAdr, quoChessTreeAdr}, {Command::quoChessWert, quoChessWert},
    {Command::quoChessZafWert, quoChessZafWert}, {Command::quoChessZgfge, quoChessZgfge},
};

}  // namespace

void RegisterChessBuiltins() { RegisterBuiltins(kChessBuiltins); }
