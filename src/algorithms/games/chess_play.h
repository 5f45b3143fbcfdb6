// Making chess moves on the board of a game record.
//
// A move is taken at its word: the engine checks whose piece it moves and what becomes of the king,
// but not that the piece can go that way. Pawns always promote to queens.
#pragma once

#include "algorithms/games/chess_game.h"

// Why ChessMakeMove refused. Macros see these numbers.
constexpr int kChessKingAttacked = -1;  // Also for castling out of check or across an attack.
constexpr int kChessNoPiece = -2;       // Also for a special move that the position does not allow.
constexpr int kChessWrongSide = -3;
constexpr int kChessNoMove = -4;

// Makes the move and returns the evaluation of the new position. A refused move changes nothing.
int ChessMakeMove(ChessGame& game, ChessMove move);

// Makes a move that is known to be legal, without an evaluation. False if it does not fit the
// board.
bool ChessReplayMove(ChessGame& game, ChessMove move);

// Whether the side to move has no legal move.
bool ChessNoReply(const ChessGame& game);

// Goes back to the position that the macro has saved.
void ChessRestoreRoot(ChessGame& game);
