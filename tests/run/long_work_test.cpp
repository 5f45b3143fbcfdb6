// Esc ends a built-in that works for long, and not only the run around it.
#include <filesystem>

#include "interp/values/string_list.h"
#include "run/run_fixture.h"

namespace {

using LongWork = RuntimeTest;

// What the searches have left when the run ends: the first move stored, and the solutions found.
double g_FirstMove = -1;
int64_t g_SolutionCount = -1;

void RecordLeftovers() {
    const VarTable& locals = *g_Run.currentMacro->locals;
    const VectorBlock* moves = locals.Find("moves").Vector();
    g_FirstMove = moves ? VectGetDouble(moves, 0) : -1;
    const NameTable* solutions = g_Run.lists.Table(locals.Find("solutions").GetNumber());
    g_SolutionCount = solutions ? solutions->Highest() : -1;
}

// Runs the setup, then the work behind a Beep that presses Esc. The key waits in the queue until
// the work pumps messages. The line after it must not run.
void RunStopped(TestHost& host, const std::string& setup, const std::string& work) {
    g_Lifecycle.stopRecording.Add(RecordLeftovers);
    const auto replaced = ReplaceBeep([](Invocation&) {
        PostThreadMessageA(GetCurrentThreadId(), WM_KEYDOWN, VK_ESCAPE, 0);
        return Error::None;
    });
    host.Run(setup + "Beep : " + work + "\nafter = 1");
    EXPECT_EQ(g_Final.count("after"), 0u) << work;
    EXPECT_TRUE(host.boxes.empty()) << work;
}

TEST_F(LongWork, HnComputationsEnd) {
    // Without the stop each would take seconds at least, and then store its result.
    const char* const works[] = {
        "x = HnFn(\"Pi\", 300000)",
        "x = HnFn(\"RndPrime\", 1000)",
        "x = HnFn(\"!\", 3000000)",
    };
    for (const char* work : works) {
        RunStopped(host, "before = 1\n", work);
        EXPECT_EQ(g_Final, (decltype(g_Final){{"before", 1}})) << work;
    }
}

TEST_F(LongWork, TheChessSearchEndsBeforeItStoresAMove) {
    // The mate of the game test, which the search finds in one pass when it is not stopped.
    RunStopped(host,
               "VectInit game, 120, 0, 1 | VectInit board, 128, 0, 1 | VectInit values, 30, 0, 3\n"
               "VectInit breadths, 80, 4, 1 | VectInit moves, 200, 0, 3\n"
               "VectInit levels, 36, 0, 1 | VectInit history, 32768, 0, 1\n"
               "PokeP &game, &board | PokeL &game + 8, 16 | PokeP &game + 16, &values\n"
               "PokeP &game + 64, &breadths | PokeP &game + 72, &moves\n"
               "PokeP &game + 80, &levels | PokeP &game + 88, &levels + 12\n"
               "PokeP &game + 96, &history | PokeP &game + 104, &levels + 24\n"
               "PokeL &game + 112, 200 | PokeL &game + 56, 1 | PokeL &game + 60, 1\n"
               "board[0x51] = 6 | board[0x59] = 6 | board[0x07] = 4 | board[0x0F] = 4\n"
               "board[0x70] = 14 | board[0x78] = 14 | values[3] = 500\n",
               "x = quoChessSuche(game)");
    EXPECT_EQ(g_FirstMove, 0);
}

TEST_F(LongWork, TheCodeSearchEndsWithoutSolutions) {
    // Millions of codes fit these lines; unstopped, the search would end with a thousand of them.
    RunStopped(host,
               "VectInit text, 64, 0, 1 | VectInit lines, 16, 0, 1\n"
               "PokeP &lines, &text | PokeP &lines + 8, &text + 32\n"
               "MemSet &text, 65, 30 | MemSet &text + 32, 66, 30\n",
               "quoCLitSolveLst solutions, 1000, lines, 30, 2, 15, 0, \"0\"");
    EXPECT_EQ(g_SolutionCount, 0);
}

TEST_F(LongWork, KeysFilesFractalsAndRandomBytesEnd) {
    const std::string file = (std::filesystem::temp_directory_path() / "hole.bin").string();
    const std::string hole = "file = \"" + file + "\"\nWriteFileBin file, \"end\", -1, 5 * 2^30\n";
    // Each would take minutes: 2^31 rounds, 5 GiB to read, 2^31 steps for each point, 2^31 passes.
    const char* const works[] = {
        "MakeKeyFromPassword \"secret\", key, 2147483647",
        "SetFReadPos file, 0 : FindFReadPos file, \"end\"",
        "SetFReadPos file, 0 : FindRTFReadPos file, \"end\"",
        "CryptFile 1, file, file + \".aes\", \"pw\"",
        "CryptFile 0x11, file, file + \".blk\", \"pw\", 0",
        "x = Fractal(0, 0, 2, 2147483647)",
        "x = Fractal([0, 0.1, 0.2], 0, 2, 2147483647)",
        "VectRandom bytes, 16, 1, 0, 2147483647",
    };
    for (const char* work : works) RunStopped(host, hole, work);
    EXPECT_FALSE(std::filesystem::exists(file + ".aes") || std::filesystem::exists(file + ".blk"))
        << "an output that was stopped is deleted";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace
