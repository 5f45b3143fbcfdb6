/*
 * Generates chess moves one per call and scores positions with the same walk over the pieces.
 * ChessScan holds the place where the walk stopped, so PieceMoves can return a move and go on from
 * there next time, provided the board shows the same position again. ChessNextMove gives it the
 * mover's pieces only and then turns to castling, while ChessEvaluate drives it over both sides.
 * Meet changes the score and the check flags on the way, and only ChessEvaluate resets them.
 */
#include "algorithms/games/chess_moves.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kLowestValue = 1;
constexpr int kHighestValue = 65534;

// The bits of ChessScan::mode.
constexpr uint8_t kPawnMode = 1;
constexpr uint8_t kSlidingMode = 2;
constexpr uint8_t kQueenSideGiven = 4;
constexpr uint8_t kKingSideGiven = 8;

// A Gait selects a run of these offsets. A pawn's double push comes last in its run, so a count of
// 3 leaves it out and a count of 4 adds it. Diagonals and straight lines adjoin, which lets queen
// and king take both as one run of 8.
constexpr int8_t kSteps[] = {
    15,  17,  16,  32,                       // White pawn: two captures, two pushes.
    -17, -15, -16, -32,                      // Black pawn.
    14,  18,  31,  33,  -33, -31, -18, -14,  // Knight.
    15,  17,  -17, -15,                      // Diagonals.
    1,   16,  -16, -1,                       // Rows and columns.
};
constexpr uint8_t kFirstBlackPawnStep = 4;

struct Gait {
    uint8_t firstStep;
    uint8_t stepCount;
    uint8_t mode;
};

// By PieceKind.
constexpr Gait kGaits[] = {
    {0, 0, 0},
    {0, 3, kPawnMode},
    {8, 8, 0},
    {16, 4, kSlidingMode},
    {20, 4, kSlidingMode},
    {16, 8, kSlidingMode},
    {16, 8, 0},
};

constexpr int kKingColumn = 4;

struct Wing {
    uint8_t given;
    uint32_t whiteLost;
    uint32_t blackLost;
    int rookColumn;
    int targetColumn;

    uint32_t Lost(Side side) const { return side == Side::White ? whiteLost : blackLost; }
};

// The queen side has to come first: CastlingMoves takes a given king side as the sign that both
// wings are done.
constexpr Wing kWings[] = {{kQueenSideGiven, 0x01, 0x10, 0, 2}, {kKingSideGiven, 0x02, 0x20, 7, 6}};

// Counts the rows from a side's own back rank.
int RowFor(Side side, int row) { return side == Side::White ? row : kLastRow - row; }

int ScannedSquare(const ChessScan& scan) { return scan.square & ~ChessScan::kScanning; }

// The credit is an offset into pieceValues, and the kind less one picks the entry from there.
// Credits raise the score for White and lower it for Black.
void ScoreAdd(ChessGame& game, Side beneficiary, Credit credit, Piece piece) {
    const int kind = static_cast<int>(KindOf(piece));
    if (kind == 0) return;
    const int value = game.pieceValues[static_cast<int>(credit) + kind - 1];
    game.score += beneficiary == Side::White ? value : -value;
}

// Credits a piece that bears on another one, and tells whether it could capture it.
bool Meet(ChessGame& game, Piece piece, Piece other) {
    const Side side = SideOf(piece);
    if (SideOf(other) == side) {
        ScoreAdd(game, side, Credit::Protection, other);
        return false;
    }
    const bool byMover = side == game.SideToMove();
    ScoreAdd(game, side, byMover ? Credit::AttackByMover : Credit::AttackByWaiter, other);
    if (KindOf(other) == PieceKind::King) (byMover ? game.waiterInCheck : game.moverInCheck) = 1;
    return true;
}

void StartPiece(ChessScan& scan, Piece piece) {
    const Gait& gait = kGaits[static_cast<int>(KindOf(piece))];
    // The square keeps its kScanning bit and the rest starts afresh. The distance begins at 1, as
    // 0 would aim at the piece's own square.
    scan = {scan.square, piece, gait.firstStep, gait.stepCount, 1, gait.mode};
    if (gait.mode != kPawnMode) return;
    if (SideOf(piece) == Side::Black) scan.direction = kFirstBlackPawnStep;
    if (RowOf(ScannedSquare(scan)) == RowFor(SideOf(piece), 1)) ++scan.directionsLeft;
}

void NextDirection(ChessScan& scan) {
    ++scan.direction;
    --scan.directionsLeft;
    scan.distance = 1;
}

// The last move must have crossed two rows with the target in its middle. For a white pawn on 0x44
// aiming at 0x53, a black step from 0x63 to 0x43 fits: the distance is 0x20, and half the sum 0xA6
// is 0x53.
bool IsEnPassant(const ChessGame& game, Side side, int source, int target) {
    constexpr int kEnPassantRow = 4;
    const int from = SourceOf(static_cast<ChessMove>(game.lastMove));
    const int to = TargetOf(static_cast<ChessMove>(game.lastMove));
    const Piece beside = game.board[SquareAt(RowOf(source), ColumnOf(target))];
    return std::abs(from - to) == 2 * kRowStride && (from + to) / 2 == target &&
           RowOf(source) == RowFor(side, kEnPassantRow) &&
           beside == MakePiece(Opponent(side), PieceKind::Pawn);
}

// Tries a pawn's current direction; 0 when it gives no move.
ChessMove PawnStep(ChessGame& game, ChessScan& scan) {
    const int source = ScannedSquare(scan);
    const int target = source + kSteps[scan.direction];
    // The scan advances before any return. The blocked push below relies on this: a decrement
    // after directionsLeft was set to 0 would wrap to 255.
    NextDirection(scan);
    if (!IsOnBoard(target)) return 0;

    const Piece other = game.board[target];
    if (ColumnOf(target) == ColumnOf(source)) {
        if (other) {
            scan.directionsLeft = 0;  // No double step over it either.
            return 0;
        }
    } else if (!other) {
        // Without kOrdinaryMove, MovePieces knows that it must also deal with the pawn beside. No
        // attack is credited here.
        return IsEnPassant(game, SideOf(scan.piece), source, target) ? MakeMove(source, target, 0)
                                                                     : 0;
    } else if (!Meet(game, scan.piece, other)) {
        return 0;
    }
    return MakeMove(source, target, IsBackRank(target) ? 0 : kOrdinaryMove);
}

// Tries the next square in the current direction of any other piece; 0 when it gives no move.
ChessMove PieceStep(ChessGame& game, ChessScan& scan) {
    const int source = ScannedSquare(scan);
    const int target = source + kSteps[scan.direction] * scan.distance;
    if (!IsOnBoard(target)) {
        NextDirection(scan);
        return 0;
    }
    const Piece other = game.board[target];
    // Only a slider on an empty square stays in this direction; an occupied square or a
    // single-step gait ends it.
    if (!other && (scan.mode & kSlidingMode)) {
        ++scan.distance;
    } else {
        NextDirection(scan);
    }
    return !other || Meet(game, scan.piece, other) ? MakeMove(source, target, kOrdinaryMove) : 0;
}

// The next move of the piece on the scan's square, whichever side it belongs to.
ChessMove PieceMoves(ChessGame& game, ChessScan& scan) {
    if (!scan.piece) StartPiece(scan, game.board[ScannedSquare(scan)]);
    // The bound on direction keeps a scan filled in by a macro within kSteps.
    while (scan.directionsLeft > 0 && scan.direction < std::size(kSteps)) {
        const ChessMove move = scan.mode & kPawnMode ? PawnStep(game, scan) : PieceStep(game, scan);
        if (move) return move;
    }
    scan.piece = 0;
    return 0;
}

// Tests the squares strictly between king and rook: columns 1 to 3 on the queen side, 5 and 6 on
// the king side.
bool IsWingClear(const ChessGame& game, int row, const Wing& wing) {
    const auto [left, right] = std::minmax({wing.rookColumn, kKingColumn});
    return std::all_of(game.board + SquareAt(row, left + 1), game.board + SquareAt(row, right),
                       [](Piece piece) { return piece == 0; });
}

// Looks at rights and empty squares only; ChessMakeMove tests for attacks on the king's way. The
// mode bits remember what was given, so further calls offer each wing at most once and then return
// 0.
ChessMove CastlingMoves(ChessGame& game, ChessScan& scan) {
    ChessUpdateCastlingRights(game);
    const Side side = game.SideToMove();
    const int row = RowFor(side, 0);
    for (const Wing& wing : kWings) {
        if (scan.mode & (wing.given | kKingSideGiven)) continue;
        if ((game.lostCastlings & wing.Lost(side)) || !IsWingClear(game, row, wing)) continue;
        scan.mode |= wing.given;
        return MakeMove(SquareAt(row, kKingColumn), SquareAt(row, wing.targetColumn),
                        kCastlingMove);
    }
    return 0;
}

// Steps over the saved half of each row. The carry out of the last row ends the scan.
uint8_t NextSquare(uint8_t square) { return ((square | kBoardSide) + 1) & ~kBoardSide; }

}  // namespace

ChessMove ChessNextMove(ChessGame& game, ChessScan& scan) {
    for (; scan.square & ChessScan::kScanning; scan.square = NextSquare(scan.square)) {
        const Piece piece = game.board[ScannedSquare(scan)];
        if (!scan.piece && (!piece || SideOf(piece) != game.SideToMove())) continue;
        if (const ChessMove move = PieceMoves(game, scan)) return move;
    }
    return CastlingMoves(game, scan);
}

// Rights are only taken away here, never given back. One look per turn is enough: a king that
// leaves and returns needs two moves, and the turn between them finds it missing.
void ChessUpdateCastlingRights(ChessGame& game) {
    const Side side = game.SideToMove();
    const Piece* backRank = game.board + SquareAt(RowFor(side, 0), 0);
    for (const Wing& wing : kWings) {
        if (backRank[kKingColumn] != MakePiece(side, PieceKind::King) ||
            backRank[wing.rookColumn] != MakePiece(side, PieceKind::Rook)) {
            game.lostCastlings |= wing.Lost(side);
        }
    }
}

// Each move that PieceMoves returns earns mobility credit, captures included, but castling does
// not. Only the returned value is limited; game.score keeps the full sum.
int ChessEvaluate(ChessGame& game) {
    if (game.rowStride != kRowStride || !game.board) return 0;
    game.moverInCheck = game.waiterInCheck = 0;
    game.score = kEvenScore;
    for (ChessScan scan; scan.square & ChessScan::kScanning;
         scan.square = NextSquare(scan.square)) {
        const Piece piece = game.board[ScannedSquare(scan)];
        if (!piece) continue;
        ScoreAdd(game, SideOf(piece), Credit::Material, piece);
        while (PieceMoves(game, scan)) ScoreAdd(game, SideOf(piece), Credit::Mobility, piece);
    }
    return std::clamp(game.score, kLowestValue, kHighestValue);
}
