// The chess engine's game record, and how it writes down squares, pieces and moves.
//
// The engine keeps nothing between calls: the record and every array that it points to belong to
// the macro, which fills them byte by byte. Their layout is therefore fixed.
#pragma once

#include <cstddef>
#include <cstdint>

// A square is row * 16 + column. Columns 8 to 15 hold a copy of the root position, so a step off
// the playing half shows as bit 3 or bit 7 of the square.
constexpr int kRowStride = 16;
constexpr int kBoardSide = 8;
constexpr int kBoardBytes = kBoardSide * kRowStride;
constexpr int kLastRow = kBoardSide - 1;

constexpr int SquareAt(int row, int column) { return row * kRowStride + column; }
constexpr int RowOf(int square) { return square / kRowStride; }
constexpr int ColumnOf(int square) { return square % kRowStride; }
constexpr bool IsOnBoard(int square) { return (square & ~SquareAt(kLastRow, kLastRow)) == 0; }
constexpr bool IsBackRank(int square) { return RowOf(square) == 0 || RowOf(square) == kLastRow; }

enum class PieceKind : uint8_t { None, Pawn, Knight, Bishop, Rook, Queen, King };
enum class Side : uint8_t { White = 0, Black = 8 };

constexpr Side Opponent(Side side) { return side == Side::White ? Side::Black : Side::White; }

// A kind plus a side; 0 is an empty square.
using Piece = uint8_t;

constexpr Piece MakePiece(Side side, PieceKind kind) {
    return static_cast<Piece>(side) | static_cast<Piece>(kind);
}

constexpr Side SideOf(Piece piece) { return Side(piece & static_cast<Piece>(Side::Black)); }

constexpr PieceKind KindOf(Piece piece) {
    constexpr Piece kKindMask = 7;
    const auto kind = PieceKind(piece & kKindMask);
    return kind <= PieceKind::King ? kind : PieceKind::None;
}

// Source * 256 + target, plus the bits below; 0 is no move.
using ChessMove = uint16_t;
constexpr ChessMove kOrdinaryMove = 0x8000;  // Clear for castling, en passant and promotion.
constexpr ChessMove kCastlingMove = 0x0080;

constexpr ChessMove MakeMove(int source, int target, ChessMove bits) {
    return static_cast<ChessMove>(source << 8 | target | bits);
}

constexpr int SourceOf(ChessMove move) { return (move >> 8) % kBoardBytes; }
constexpr int TargetOf(ChessMove move) { return move % kBoardBytes; }

// The sections of the piece-value table, each with one entry a kind of piece.
enum class Credit {
    Material = 0,
    AttackByMover = 6,
    AttackByWaiter = 12,
    Protection = 18,
    Mobility = 24,
};
constexpr size_t kPieceValueCount = 30;

constexpr uint32_t kBlackToMove = 0x8000;  // In the status, above the move number.
constexpr int kEvenScore = 32768;          // White is better above it, black below.
constexpr int kMaxSearchDepth = 12;

// The history byte of a move is the moving piece plus these.
constexpr uint8_t kHistoryCapture = 0x10;
constexpr uint8_t kHistoryPromotion = 0x20;
constexpr uint8_t kHistoryCheck = 0x40;
constexpr size_t kHistoryBytes = 32768;

struct ChessGame {
    Piece* board;
    int32_t rowStride;
    uint32_t status;
    const uint16_t* pieceValues;
    int32_t score;
    int32_t moverInCheck;
    int32_t waiterInCheck;
    uint32_t lastMove;
    uint32_t lostCastlings;
    uint32_t savedStatus;
    uint32_t savedLastMove;
    uint32_t savedLostCastlings;

    // The search; see chess_tree.h. The arrays of bytes start with level 1.
    int32_t depth;
    int32_t level;
    const uint8_t* breadths;
    uint16_t* moveTable;
    uint8_t* slotCounts;
    uint8_t* slotIndexes;
    uint8_t* history;  // By the move without its top bit.
    uint8_t* slotCountCopies;
    int32_t capacity;   // Of the move table, in entries.
    int32_t highWater;  // The first entry that is not in use.

    Side SideToMove() const { return status & kBlackToMove ? Side::Black : Side::White; }
};

static_assert(sizeof(void*) != 8 || (sizeof(ChessGame) == 120 && offsetof(ChessGame, depth) == 56));
