// Esc ends a built-in that works for long, and not only the run around it.
#include "run/run_fixture.h"

namespace {

using LongWork = RuntimeTest;

// The first move that the search has stored, when the run ended.
double g_FirstMove = -1;

void RecordFirstMove() {
    const stvector* moves = g_MacroContext->locals->Find("moves").Vector();
    g_FirstMove = moves ? VectGetDouble(moves, 0) : -1;
}

// Beep presses Esc. The key waits in the queue until the work on the same line pumps messages.
auto BeepPressesEsc() {
    return ReplaceBeep([](Call&) {
        PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
        return Error::None;
    });
}

TEST_F(LongWork, HnComputationsEnd) {
    const auto replaced = BeepPressesEsc();
    // Without the stop each would take seconds at least, and then store its result.
    const char* const works[] = {
        "x = HnFn(\"Pi\", 300000)",
        "x = HnFn(\"RndPrime\", 1000)",
        "x = HnFn(\"!\", 3000000)",
    };
    for (const char* work : works) {
        host.Run(std::string("before = 1\nBeep : ") + work + "\nafter = 1");
        EXPECT_EQ(g_Final, (decltype(g_Final){{"before", 1}})) << work;
        EXPECT_TRUE(host.boxes.empty()) << work;
    }
}

TEST_F(LongWork, TheChessSearchEndsBeforeItStoresAMove) {
    g_Lifecycle.stopRecording.Add(RecordFirstMove);
    const auto replaced = BeepPressesEsc();
    // The mate of the game test, which the search finds in one pass when it is not stopped.
    host.Run(
        "VectInit game, 120, 0, 1 | VectInit board, 128, 0, 1 | VectInit values, 30, 0, 3\n"
        "VectInit breadths, 80, 4, 1 | VectInit moves, 200, 0, 3 | VectInit levels, 36, 0, 1\n"
        "VectInit history, 32768, 0, 1\n"
        "PokeP &game, &board | PokeL &game + 8, 16 | PokeP &game + 16, &values\n"
        "PokeP &game + 64, &breadths | PokeP &game + 72, &moves | PokeP &game + 80, &levels\n"
        "PokeP &game + 88, &levels + 12 | PokeP &game + 96, &history\n"
        "PokeP &game + 104, &levels + 24 | PokeL &game + 112, 200\n"
        "PokeL &game + 56, 1 | PokeL &game + 60, 1\n"
        "board[0x51] = 6 | board[0x59] = 6 | board[0x07] = 4 | board[0x0F] = 4\n"
        "board[0x70] = 14 | board[0x78] = 14 | values[3] = 500\n"
        "Beep : x = quoChessSuche(game)\nafter = 1");
    EXPECT_EQ(g_FirstMove, 0);
    EXPECT_EQ(g_Final.count("after"), 0u);
}

}  // namespace
