/*
 * Plays moves on a chess record and finds out whether they leave the king attacked. ChessMakeMove
 * works on a Trial, evaluates the result and copies it back only if the move stands.
 * ChessReplayMove applies the same MovePieces straight to the record, without that test.
 * ChessNoReply feeds the generator's moves to ChessMakeMove until one is accepted.
 */
#include "algorithms/games/chess_play.h"

#include <algorithm>
#include <array>
#include <utility>

#include "algorithms/games/chess_moves.h"

namespace {

// A copy of a game with a board of its own, on which moves can be tried.
class Trial {
public:
    explicit Trial(const ChessGame& real) : game(real) {
        std::copy_n(real.board, kBoardBytes, board_.begin());
        game.board = board_.data();
    }
    // A member-wise copy would leave game.board pointing into the other trial's array.
    Trial(const Trial&) = delete;

    void CommitTo(ChessGame& real) const {
        // Assigning the record also overwrites its board pointer with the trial's, which ends with
        // the trial. The caller's pointer is therefore kept here and put back.
        Piece* board = real.board;
        std::ranges::copy(board_, board);
        real = game;
        real.board = board;
    }

    ChessGame game;

private:
    std::array<Piece, kBoardBytes> board_;
};

bool IsCastling(const ChessGame& game, ChessMove move) {
    return !(move & kOrdinaryMove) && KindOf(game.board[SourceOf(move)]) == PieceKind::King;
}

// The square that a castling king crosses, which is also where its rook goes.
int CrossedSquare(ChessMove move) {
    return TargetOf(move) + (TargetOf(move) < SourceOf(move) ? 1 : -1);
}

bool MoveIfThere(ChessGame& game, Piece piece, int from, int to) {
    if (!IsOnBoard(from) || !IsOnBoard(to) || game.board[from] != piece) return false;
    game.board[to] = std::exchange(game.board[from], 0);
    return true;
}

// Moves the second piece that takes part in a special move; false if the move is none of the three.
bool PrepareSpecialMove(ChessGame& game, ChessMove move, Piece piece) {
    const int source = SourceOf(move);
    const int target = TargetOf(move);
    if (KindOf(piece) == PieceKind::King) {
        // The rook stands two columns beyond the target on the queen side, 2 - 2 = 0, and one
        // beyond it on the king side, 6 + 1 = 7.
        const int corner = target < source ? target - 2 : target + 1;
        return MoveIfThere(game, MakePiece(SideOf(piece), PieceKind::Rook), corner,
                           CrossedSquare(move));
    }
    if (KindOf(piece) != PieceKind::Pawn) return false;
    if (IsBackRank(target)) return true;
    // En passant: with the enemy pawn on the target square, what follows is an ordinary capture.
    return MoveIfThere(game, MakePiece(Opponent(SideOf(piece)), PieceKind::Pawn),
                       SquareAt(RowOf(source), ColumnOf(target)), target);
}

void PassTurn(ChessGame& game) {
    if (game.SideToMove() == Side::White) {
        game.status |= kBlackToMove;
    } else {
        game.status = (game.status + 1) & ~kBlackToMove;
    }
}

// Returns the move's history byte, or a refusal, after which the board may have changed.
int MovePieces(ChessGame& game, ChessMove move) {
    const int source = SourceOf(move);
    const int target = TargetOf(move);
    Piece piece = game.board[source];
    if (!piece || !IsOnBoard(source) || !IsOnBoard(target)) return kChessNoPiece;
    if (!(move & kOrdinaryMove) && !PrepareSpecialMove(game, move, piece)) return kChessNoPiece;
    if (SideOf(piece) != game.SideToMove()) return kChessWrongSide;

    game.board[source] = 0;
    // This has to be read before the target is overwritten. An en passant pawn already stands
    // there by now, so it counts as a capture too. A promotion is recorded with the pawn, not the
    // queen.
    int history = piece | (game.board[target] ? kHistoryCapture : 0);
    if (KindOf(piece) == PieceKind::Pawn && IsBackRank(target)) {
        piece = MakePiece(SideOf(piece), PieceKind::Queen);
        history |= kHistoryPromotion;
    }
    game.board[target] = piece;
    game.lastMove = move;
    PassTurn(game);
    return history;
}

void RecordHistory(ChessGame& game, ChessMove move, int history) {
    game.history[move & ~kOrdinaryMove] = static_cast<uint8_t>(history);
}

bool IsKingAttackedAt(const ChessGame& game, int home, int square) {
    Trial trial(game);
    // With square equal to home, the king is lifted and put back, which tests the position as it
    // stands. The turn has not passed, so the king in question is the mover's.
    trial.game.board[square] = std::exchange(trial.game.board[home], 0);
    ChessEvaluate(trial.game);
    return trial.game.moverInCheck;
}

// Tests the start and the crossed square; the target is covered by ChessMakeMove's own test after
// the move.
bool CastlesThroughAttack(const ChessGame& game, ChessMove move) {
    if (!IsCastling(game, move)) return false;
    const int home = SourceOf(move);
    const int crossed = CrossedSquare(move);
    return IsKingAttackedAt(game, home, home) ||
           (IsOnBoard(crossed) && IsKingAttackedAt(game, home, crossed));
}

}  // namespace

int ChessMakeMove(ChessGame& game, ChessMove move) {
    if (move == 0) return kChessNoMove;
    if (CastlesThroughAttack(game, move)) return kChessKingAttacked;

    Trial trial(game);
    const int history = MovePieces(trial.game, move);
    if (history < 0) return history;
    const int value = ChessEvaluate(trial.game);
    // The turn has passed, so the side that has just moved is now the waiter.
    if (trial.game.waiterInCheck) return kChessKingAttacked;

    trial.CommitTo(game);
    RecordHistory(game, move, history | (game.moverInCheck ? kHistoryCheck : 0));
    return value;
}

// With no trial in between, a false result can leave the board partly changed.
bool ChessReplayMove(ChessGame& game, ChessMove move) {
    const int history = MovePieces(game, move);
    if (history < 0) return false;
    RecordHistory(game, move, history);
    ChessUpdateCastlingRights(game);
    return true;
}

// A refused move leaves the trial as it was, so the scan can go on over the same position. True
// covers both mate and stalemate; moverInCheck tells them apart.
bool ChessNoReply(const ChessGame& game) {
    Trial trial(game);
    ChessScan scan;
    while (const ChessMove move = ChessNextMove(trial.game, scan)) {
        if (ChessMakeMove(trial.game, move) >= 0) return false;
    }
    return true;
}

// The saved position lies in the second half of each row and stays there, so the root can be
// restored any number of times.
void ChessRestoreRoot(ChessGame& game) {
    for (int row = 0; row < kBoardSide; ++row) {
        Piece* squares = game.board + SquareAt(row, 0);
        std::copy_n(squares + kBoardSide, kBoardSide, squares);
    }
    game.status = game.savedStatus;
    game.lastMove = game.savedLastMove;
    game.lostCastlings = game.savedLostCastlings;
}
