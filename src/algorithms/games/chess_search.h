// The chess search: a tree of limited breadth that the macro deepens pass by pass.
//
// A pass of depth D generates moves at level D only, under the moves that earlier passes left in
// the tree. It keeps the best of each group, sorted, backs their values up and narrows the upper
// levels to this pass's breadths. Afterwards the first slot of the table holds the best move.
#pragma once

#include "algorithms/games/chess_game.h"
#include "algorithms/keep_going.h"

// The values of a move that mates.
constexpr uint16_t kWhiteIsMated = 256;
constexpr uint16_t kBlackIsMated = 65280;

// The breadth table is a triangle with one row a depth.
constexpr int BreadthEntry(int depth, int level) { return depth * (depth - 1) / 2 + level; }

// Whether the game's depth and level are in range; the two operations do nothing otherwise.
bool CanRebuildLevel(const ChessGame& game);
bool CanSearchLevel(const ChessGame& game);

// Sets up the position in which the moves of the game's level are made: the root, and then the
// moves that the indexes select above that level. False when one of them does not fit the board.
bool ChessRebuild(ChessGame& game);

// One pass from the game's level down to its depth. It ends early, keeping what it has found, when
// it is cancelled or the table is full.
void ChessSearch(ChessGame& game, const KeepGoing& keepGoing);
