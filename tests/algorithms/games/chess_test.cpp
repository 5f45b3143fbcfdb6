/*
 * Checks the chess move generator, the evaluation, the tree table and the search on positions
 * given as FEN placements. Game owns the arrays that a ChessGame only points to, and Deepen runs
 * the search in passes of growing depth that share one table. ForEachMove, Perft and Minimax form
 * a plain reference built on ChessNextMove and ChessMakeMove alone, so the move generator is first
 * checked against published counts and the search then against full minimax.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "algorithms/games/chess_moves.h"
#include "algorithms/games/chess_play.h"
#include "algorithms/games/chess_search.h"
#include "algorithms/games/chess_tree.h"
#include "base/ascii.h"

namespace {

constexpr std::string_view kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
constexpr std::string_view kTangle = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R";
constexpr std::string_view kEnding = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8";
constexpr ChessMove kWhiteCastlesShort = 1158;

using Board = std::array<Piece, kBoardBytes>;

int Square(std::string_view name) { return SquareAt(name[1] - '1', name[0] - 'a'); }

// Square reads just the first two characters, so the whole text serves as the origin and the rest
// after two characters as the target.
ChessMove Move(std::string_view text, ChessMove bits = kOrdinaryMove) {
    return MakeMove(Square(text), Square(text.substr(2)), bits);
}

// What a macro would build, from the first field of a FEN text. The position is also the root.
struct Game : ChessGame {
    // The base class gets pointers into this object's own arrays. A copied Game would still point
    // into the original, so each test builds its Game in place.
    explicit Game(std::string_view placement, Side side = Side::White, int tableSize = 40000)
        : ChessGame{}, table(tableSize) {
        int square = SquareAt(kLastRow, 0);
        for (const char c : placement) {
            if (c == '/') {
                // After a full row the square is kBoardSide past the start of that row. Going back
                // by this and one stride reaches the start of the row below, as FEN lists the last
                // row first.
                square -= kRowStride + kBoardSide;
            } else if (IsDigit(c)) {
                square += c - '0';
            } else {
                // The position in the text is the kind: p is 1, and so on up to k, which is 6. The
                // blank keeps 0 free.
                const auto kind = PieceKind(std::string_view(" pnbrqk").find(ToLower(c)));
                // Each row has a second half that holds the root position, so a piece is written
                // to both.
                squares[square] = squares[square + kBoardSide] =
                    MakePiece(IsUpper(c) ? Side::White : Side::Black, kind);
                ++square;
            }
        }
        board = squares.data();
        rowStride = kRowStride;
        status = savedStatus = side == Side::Black ? kBlackToMove : 0;
        pieceValues = values.data();
        breadths = breadthTable.data();
        moveTable = table.data();
        capacity = tableSize;
        slotCounts = counts.data();
        slotIndexes = indexes.data();
        slotCountCopies = copies.data();
        history = historyBytes.data();
    }

    // One pass a row, each with the breadths of its levels.
    void Deepen(const std::vector<std::vector<uint8_t>>& rows) {
        for (const auto& row : rows) {
            depth = static_cast<int>(row.size());
            level = 1;
            // The breadths lie in a triangle: depth 1 uses index 1, depth 2 uses 2 and 3, depth 3
            // uses 4 to 6. The 80 bytes are enough for depth 12, which ends at index 78.
            std::ranges::copy(row, &breadthTable[depth * (depth - 1) / 2 + 1]);
            ChessSearch(*this, [] { return true; });
        }
    }

    Board squares{};
    // Five sections, one for each Credit, of six piece kinds each. The first section starts with
    // the pawn; its king and the other sections stay 0 until a test fills them.
    std::array<uint16_t, 30> values{100, 300, 310, 500, 900};
    std::array<uint8_t, 80> breadthTable{};
    std::array<uint8_t, kMaxSearchDepth> counts{}, indexes{}, copies{};
    std::vector<uint16_t> table;
    // Indexed by the move itself, so it needs a byte for every move code below 32768.
    std::vector<uint8_t> historyBytes = std::vector<uint8_t>(32768);
};

// Calls `visit` with the position after each legal move and its evaluation.
void ForEachMove(ChessGame& game, const auto& visit) {
    std::vector<ChessMove> moves;
    // A move of 0 ends the scan. All moves are collected before the first is made.
    for (ChessScan scan; const ChessMove move = ChessNextMove(game, scan);) moves.push_back(move);
    for (const ChessMove move : moves) {
        Board board;
        std::copy_n(game.board, kBoardBytes, board.begin());
        // The copy gets a board of its own but shares the other arrays, including the history that
        // ChessMakeMove writes. The board lives for one round, so `visit` must not keep the
        // position.
        ChessGame next = game;
        next.board = board.data();
        // A negative result is a refusal, which drops moves that leave the king in check.
        if (const int value = ChessMakeMove(next, move); value >= 0) visit(next, value);
    }
}

int Perft(ChessGame& game, int depth) {
    if (depth == 0) return 1;
    int leaves = 0;
    ForEachMove(game, [&](ChessGame& next, int) { leaves += Perft(next, depth - 1); });
    return leaves;
}

// The depth must be at least 1, and every position reached above the last level needs a legal
// move, because the maximum or minimum of an empty list is undefined.
int Minimax(ChessGame& game, int depth) {
    std::vector<int> values;
    ForEachMove(game, [&](ChessGame& next, int value) {
        values.push_back(depth == 1 ? value : Minimax(next, depth - 1));
    });
    return game.SideToMove() == Side::White ? std::ranges::max(values) : std::ranges::min(values);
}

// The published counts, at depths that no promotion reaches.
TEST(Chess, CountsTheLegalMovesOfKnownPositions) {
    Game start(kStart), tangle(kTangle), ending(kEnding);
    EXPECT_EQ(Perft(start, 3), 8902);
    EXPECT_EQ(Perft(tangle, 3), 97862);
    EXPECT_EQ(Perft(ending, 4), 43238);
}

TEST(Chess, CreditsEverySectionOfTheValueTable) {
    // The rook has 10 moves, protects the king and attacks the knight, which has 2 moves.
    Game game("n6k/8/8/8/8/8/8/R3K3");
    // The default material values are cleared so that only the credits set below enter the sum.
    game.values = {};
    const auto set = [&](Credit credit, PieceKind kind, uint16_t value) {
        game.values[static_cast<int>(credit) + static_cast<int>(kind) - 1] = value;
    };
    set(Credit::Material, PieceKind::Knight, 3000);
    set(Credit::AttackByMover, PieceKind::Knight, 500);
    set(Credit::AttackByWaiter, PieceKind::Knight, 200);
    set(Credit::Protection, PieceKind::King, 70);
    set(Credit::Mobility, PieceKind::Rook, 3);
    set(Credit::Mobility, PieceKind::Knight, 1);
    // 3000 goes off for Black's knight, 500 is added for the attack by the side to move, 70 for
    // the protected king, 10 * 3 for the rook's moves, and 2 * 1 goes off for the knight's.
    EXPECT_EQ(ChessEvaluate(game), kEvenScore - 3000 + 500 + 70 + 30 - 2);
    game.status = kBlackToMove;
    EXPECT_EQ(ChessEvaluate(game), kEvenScore - 3000 + 200 + 70 + 30 - 2);
    set(Credit::Material, PieceKind::Knight, 60000);
    // The sum would fall below the range, and the lowest score is 1. The 0 expected next belongs
    // to a board with an unsuitable row stride.
    EXPECT_EQ(ChessEvaluate(game), 1);
    game.rowStride = 8;
    EXPECT_EQ(ChessEvaluate(game), 0);
}

TEST(Chess, PromotesAndKeepsTheHistory) {
    Game game("1n2k3/P7/8/8/8/8/8/4K3");
    const ChessMove promotion = Move("a7b8", 0);
    // The pawn and the knight are both gone, so White is ahead by the new queen's 900 alone.
    EXPECT_EQ(ChessMakeMove(game, promotion), kEvenScore + 900);
    EXPECT_EQ(game.board[Square("b8")], 5);
    EXPECT_EQ(game.history[promotion], 0x71);
    EXPECT_GT(ChessMakeMove(game, Move("e8e7")), 0);
    EXPECT_EQ(game.status, 1u);
}

TEST(Chess, ARefusedMoveChangesNothing) {
    // The refusals tell the reason: -4 for no move at all, -3 for a move of the other side, -2 for
    // one that the piece cannot make, and -1 for one that fails because of an attack on the king.
    const struct {
        std::string_view position;
        ChessMove move;
        int refusal;
    } cases[] = {
        {kStart, 0, -4},
        {kStart, Move("e4e5"), -2},
        {kStart, Move("e7e5"), -3},
        {kStart, Move("g1f3", 0), -2},
        {kStart, Move("h2i2"), -2},                       // Into the saved half.
        {"4k2r/8/8/8/8/8/8/4K3", 29942, -3},              // Black's castling.
        {"4k3/8/8/8/3pP3/8/8/4K3", Move("d4e3", 0), -3},  // Black's en passant.
        {"4k3/8/8/8/8/8/8/4K3", kWhiteCastlesShort, -2},
        {"4k3/8/8/8/8/8/8/1K6", Move("b1a1", 0), -2},       // A rook before the board.
        {"k3r3/8/8/8/8/8/8/4K2R", kWhiteCastlesShort, -1},  // Out of check,
        {"k7/8/8/8/8/8/6p1/4K2R", kWhiteCastlesShort, -1},  // across an attack,
        {"k5r1/8/8/8/8/8/8/4K2R", kWhiteCastlesShort, -1},  // into check.
        {"k3r3/8/8/8/8/8/4B3/4K3", Move("e2d3"), -1},
    };
    for (const auto& [position, move, refusal] : cases) {
        Game game(position);
        const Board board = game.squares;
        // This copies only the ChessGame part, that is the pointers, the status and the other
        // scalar fields. The squares behind the pointer need the separate copy above.
        const ChessGame record = game;
        EXPECT_EQ(ChessMakeMove(game, move), refusal) << position;
        EXPECT_EQ(game.squares, board) << position;
        EXPECT_EQ(std::memcmp(&record, static_cast<ChessGame*>(&game), sizeof record), 0);
    }
}

TEST(ChessTree, AddressesLevelAfterLevel) {
    const uint8_t counts[] = {3, 2, 4}, path[] = {1, 1, 3};
    // An entry takes two words and the levels follow each other. Path (1, 1) skips the 3 entries
    // of the first level and then 1 * 2 + 1 = 3 of the second: 2 * (3 + 3) = 12.
    EXPECT_EQ(ChessTreeAddress(counts, ByteView(path).first(2)), 12);
    EXPECT_EQ(ChessTreeAddress(counts, path), 2 * (3 + 6) + 2 * (3 + 4 + 8));
    EXPECT_EQ(ChessSubtreeSize(ByteView(counts).subspan(1)), 16);
}

TEST(ChessSearch, AtFullBreadthIsMinimax) {
    for (const Side side : {Side::White, Side::Black}) {
        Game game(kEnding, side);
        std::fill_n(&game.values[static_cast<int>(Credit::Mobility)], 6, 3);
        const int expected = Minimax(game, 3);
        // The breadth limits what is kept, not what is examined, so the last level can keep 2
        // replies and still yield the exact value.
        game.Deepen({{30}, {30, 30}, {30, 30, 2}});
        EXPECT_EQ(game.table[1], expected);
    }
}

TEST(ChessSearch, NarrowingKeepsEveryLineWithItsValue) {
    Game game(kTangle);
    std::fill_n(&game.values[static_cast<int>(Credit::Mobility)], 6, 3);
    game.Deepen({{12}, {6, 6}, {4, 3, 3}, {3, 2, 2, 2}});
    ASSERT_EQ(game.counts, (decltype(game.counts){3, 2, 2, 2}));
    // The narrowed levels hold 3, 3 * 2 = 6, 12 and 24 entries of two words, and one more entry is
    // allowed for.
    EXPECT_LE(game.highWater, 2 * (3 + 6 + 12 + 24 + 1));

    ChessTree tree(game);
    // One past the depth of 4, so that ChessRebuild plays a complete line.
    game.level = 5;
    for (uint8_t first = 0; first < 3; ++first) {
        game.indexes = {first};
        ASSERT_TRUE(ChessRebuild(game));
        // Below the chosen first move all indexes are 0, the best reply on each level. The end of
        // that line must therefore evaluate to the value stored for the first move.
        EXPECT_EQ(ChessEvaluate(game), tree.Read(tree.Address(1)).value);
    }
    // There is no piece on a4 in this position, so the stored line cannot be replayed.
    game.table[0] = Move("a4a5");
    game.indexes = {};
    EXPECT_FALSE(ChessRebuild(game));
}

TEST(ChessSearch, FindsMates) {
    Game black("r5k1/8/8/8/8/8/5PPP/6K1", Side::Black);
    black.Deepen({{3}});
    EXPECT_EQ(black.table[0], Move("a8a1"));
    EXPECT_EQ(black.table[1], kWhiteIsMated);

    Game white("kbK5/pp6/1P6/8/8/8/8/R7");
    // A mate in two takes three half-moves, so it shows only in the third pass.
    white.Deepen({{30}, {30, 20}, {30, 20, 1}});
    EXPECT_EQ(white.table[0], Move("a1a6"));
    EXPECT_EQ(white.table[1], kBlackIsMated);
}

TEST(ChessSearch, KeepsTheOnlyMoveWhenItIsTriedLast) {
    Game game("k7/8/8/8/8/8/r7/6rK");
    game.Deepen({{5}});
    // The king is in check, and the rook on a2 covers g2 and h2, so taking the other rook is the
    // only legal move.
    EXPECT_EQ(game.table[0], Move("h1g1"));
    EXPECT_EQ(game.counts[0], 1);
    EXPECT_EQ(game.highWater, 2);
}

TEST(ChessSearch, StaysWithinItsLimits) {
    for (int size = 0; size < 80; size += 3) {
        Game small(kTangle, Side::White, size + 8);
        // The constructor made the capacity equal to the whole table. Lowering it here leaves 8
        // marked words behind the limit, and any write past it would change their count.
        small.capacity = size;
        std::fill(small.table.begin() + size, small.table.end(), 0xABCD);
        small.Deepen({{5}, {3, 4}, {2, 2, 255}, {0, 1, 0, 1}});
        EXPECT_EQ(std::ranges::count(small.table, 0xABCD), 8);
    }

    Game game(kStart);
    for (const auto& [depth, level] : {std::pair{0, 0}, {13, 1}, {2, 3}, {2, -1}}) {
        game.depth = depth;
        game.level = level;
        // The callback must not run at all for these depths and levels. If it does, it records a
        // failure and stops the search.
        ChessSearch(game, [] { return ADD_FAILURE(), false; });
    }
}

TEST(ChessSearch, EndsWhenCancelled) {
    Game game(kStart);
    game.Deepen({{20}});
    // The pass is set up by hand, because Deepen uses a callback that never cancels. Indexes 2 and
    // 3 are the breadths for depth 2.
    game.depth = 2;
    game.breadthTable[2] = game.breadthTable[3] = 20;
    int polls = 0;
    ChessSearch(game, [&] { return ++polls < 3; });
    EXPECT_EQ(polls, 3);
    // The first pass stored all 20 opening moves. The third poll cancels, so only two of them
    // received their 20 replies: 2 * (20 + 40) = 120 words.
    EXPECT_EQ(game.highWater, 2 * (20 + 2 * 20));
}

}  // namespace
