// The chess engine's move generator and its evaluation of a position.
//
// The two are one walk over the board: while the generator looks for moves, it credits the attacks
// and protections that it meets to the game's score and raises the check flags. Its moves are
// pseudo-legal; making one tells whether it leaves the king attacked.
#pragma once

#include "algorithms/games/chess_game.h"

// Where the generator stands. Macros supply these six bytes.
struct ChessScan {
    static constexpr uint8_t kScanning = 0x80;

    uint8_t square = kScanning;  // Plus kScanning until the last square is done.
    Piece piece = 0;             // The one whose moves are being given.
    uint8_t direction = 0;
    uint8_t directionsLeft = 0;
    uint8_t distance = 0;
    uint8_t mode = 0;
};

// The next move of the side to move, castlings last; 0 when there is none left.
ChessMove ChessNextMove(ChessGame& game, ChessScan& scan);

// Takes away the castling rights of the side to move whose king or rook is not at home.
void ChessUpdateCastlingRights(ChessGame& game);

// Sets the score and both check flags, and returns the score limited to 1 ... 65534; 0 for a record
// without a board or with another row stride.
int ChessEvaluate(ChessGame& game);
