/*
 * Tests the recording and replay of a macro's inputs: key polls, random draws and test values.
 * Start builds the statement that turns it on, with the file "r". A test records and reads the
 * file back with StoredWords, or writes one with StoreRecords and replays it. Differences are
 * reported in message boxes, which BoxesOf joins into one text. RecorderInIde runs macros from an
 * editor and notes where they halt.
 */
#include <algorithm>

#include "interp/run/debugger/run_commands.h"
#include "interp/run/run_state.h"
#include "system/system_fixture.h"

namespace {

using Words = std::vector<uint32_t>;

class Recorder : public SystemTest {
protected:
    using SystemTest::SystemTest;

    static std::string Start(const std::string& flags, const std::string& more = "") {
        return "SetRecordInput " + flags + ", folder + \"r\"" + more + "\n";
    }

    Words StoredWords() const {
        const std::string bytes = folder.Read("r");
        Words words(bytes.size() / 4);
        bytes.copy(reinterpret_cast<char*>(words.data()), bytes.size());
        return words;
    }

    void Store(const Words& words) const {
        folder.Write("r", {reinterpret_cast<const char*>(words.data()), words.size() * 4});
    }

    // Puts a header of 8 words before the records; its second word is its size in bytes, 32. A
    // record is 4 words.
    void StoreRecords(Words records) const {
        records.insert(records.begin(), {0, 32, 1, 2, 0, 0, 0, 0});
        Store(records);
    }

    std::string BoxesOf(const std::string& source) {
        Run(source);
        std::string texts;
        for (const auto& box : std::exchange(host.boxes, {})) texts += box.text + ";";
        return texts;
    }
};

TEST_F(Recorder, CountsIdlePollsAndSavesAtTheEndOfTheRun) {
    BYTE keys[256] = {};
    keys['B'] = 0x80;
    SetKeyboardState(keys);
    ExpectClean(Start("1") + R"(Assert !KeyStat['B'] = 1
Assert !KeyStat['A'] + !KeyStat['C'] + !KeyStat['A'] = 0 and !KeyStat['B'] = 1
Assert !KeyStat['D'] + !KeyStat['E'] = 0)");
    // B goes up before the replay, so a 1 for it there can come only from the file.
    keys['B'] = 0;
    SetKeyboardState(keys);

    const Words words = StoredWords();
    const std::string name = folder.Path("r");
    // The name starts at byte 32 and is followed by at least one zero, filled up to a multiple of
    // 16: a name of 20 characters gives 68 / 16 * 16 = 64.
    const size_t headerSize = (32 + name.size() + 16) / 16 * 16;
    ASSERT_EQ(words.size(), headerSize / 4 + 12);
    EXPECT_EQ(folder.Read("r").substr(0, 4), "QdRc");
    EXPECT_EQ(words[1], headerSize);
    // B is down at once; then A, C and A are three idle polls before B is down again, hence the 3
    // in the second record. The polls of D and E are still an open run when the macro ends, and
    // are saved as the third.
    EXPECT_EQ(folder.Read("r").c_str() + 32, name);
    EXPECT_EQ(Words(words.end() - 12, words.end()),
              (Words{1, 0, 'B', 0xAF01, 1, 3, 'B', 1, 1, 0, 'D', 0xAF00}));

    ExpectClean(Start("2") + R"(Assert !KeyStat['B'] = 1
Assert !KeyStat['X'] + !KeyStat['Y'] + !KeyStat['Z'] = 0 and !KeyStat['B'] = 1
Assert !KeyStat['D'] = 1, "the run that was still open ends the macro's polling"
Assert !KeyStat['D'] = 0)");
}

TEST_F(Recorder, PlaysOutTheLastKeyRun) {
    // Two idle polls, then Q down: the third poll gives 1, and the draw in between does not count
    // as a poll.
    StoreRecords({1, 2, 'Q', 1});
    ExpectClean(Start("0x1102") + "Assert !KeyStat['Q'] + Floor(Random()) + !KeyStat['Q'] = 0\n" +
                "Assert !KeyStat['Q'] = 1");
}

TEST_F(Recorder, ReportsTheFirstDifferenceOnly) {
    // In a box, the value of this run comes before the recorded one, and the record's number, from
    // 0, is in brackets. Where only the fourth word differs, as with the 9, the third is still the
    // one shown, hence the equal pair (1, 1).
    const struct {
        Words records;
        std::string line;
        std::string box;
    } cases[] = {
        {{3, 0, 0, 0}, "x = !KeyStat[65]", "1: Wrong Event (1, 3) [0]"},
        {{1, 0, 65, 1, 1, 0, 66, 1}, "x = !KeyStat[65]", "1: Wrong Key (65, 66) [1]"},
        {{1, 0, 65, 1}, "x = Random()", "2: Wrong Event (1, 0) [0]"},
        {{2, 0, 7, 2}, "x = Random()", "2: Wrong Random Value (1, 7) [0]"},
        {{2, 0, 1, 9}, "x = Random()", "2: Wrong Random Value (1, 1) [0]"},
        {{3, 0, 5, 0}, "TestValue -4", "3: Wrong TestValue (-4, 5) [0]"},
        {{3, 0, 5, 0}, "TestValue 0, 0, v", "4: Wrong Event (3, 0) [0]"},
        {{4, 0, 5, 6}, "TestValue 0, 7, v\nAssert v = 0", "4: Wrong TestValue (5, 5) [0]"},
    };
    for (auto [records, line, box] : cases) {
        records.insert(records.end(), {1, 0, 0, 1, 1, 0, 0, 1});
        StoreRecords(records);
        EXPECT_EQ(BoxesOf(Start("0x2702") + line + "\n" + line), "Record Discrepancy " + box + ";");
    }
}

TEST_F(Recorder, ToleratesLinesThatHaveMovedALittle) {
    const std::string draw = "x = Random()\n", checks = "TestValue 1\nTestValue 2";
    const std::string inputs = draw + checks;
    // Makes a comment line of exactly that many characters, with the ';' and the '\n', which moves
    // all the text behind it by as much.
    const auto shift = [](size_t characters) {
        return ";" + std::string(characters - 2, '-') + "\n";
    };
    const auto movedBy = [&](size_t characters) { return shift(characters) + inputs; };
    ExpectClean(Start("0x0601") + inputs);
    const Words words = StoredWords();
    // The last 12 words are the records of the draw and the two checks. The second word of such a
    // record is its place in the source, so -11 belongs to the draw and -7 to the first check.
    const uint32_t drawOffset = words.end()[-11], checkOffset = words.end()[-7];

    ExpectClean(Start("0x0602") + movedBy(128));
    ExpectClean(Start("0x2602") + movedBy(500));
    const auto places = [](uint32_t offset) {
        return " Line Number (" + std::to_string(offset + 129) + ", " + std::to_string(offset) +
               ")";
    };
    // The first difference stops the run.
    EXPECT_EQ(BoxesOf(Start("0x0602") + movedBy(129)),
              "Record Discrepancy 2: Wrong Random" + places(drawOffset) + " [0];");
    EXPECT_EQ(BoxesOf(Start("0x0602") + draw + shift(129) + checks),
              "Record Discrepancy 3: Wrong TestValue" + places(checkOffset) + " [1];");
}

TEST_F(Recorder, RefusesDamagedFiles) {
    // In turn: an empty file, a header cut short, header sizes of 28, 34 and far past the file's
    // end, and a second record that begins with 5, where the tests' playable ones begin with 1 to
    // 4.
    const Words damaged[] = {
        {},
        {0, 32, 1, 2, 0, 0, 0},
        {0, 28, 1, 2, 0, 0, 0, 4, 4, 0, 9, 0},
        {0, 34, 1, 2, 0, 0, 0, 0, 4, 0, 9, 0},
        {0, 0xFFFFFFF0, 1, 2, 0, 0, 0, 0, 4, 0, 9, 0},
        {0, 32, 1, 2, 0, 0, 0, 0, 4, 0, 9, 0, 5, 0, 0, 0},
    };
    const std::string replay =
        "v = 3\nx = Random(0, 77)\nseed = Random(-1, -10)\n" + Start("0x2402");
    // A replay would put a recorded value into v, as the 9 below. With v still 3 and Random(-1,
    // -10) answering as before, the refused file has changed neither.
    const std::string untouched = "TestValue 0, 0, v\nAssert v = 3 and Random(-1, -10) = seed";
    ExpectClean(replay + "Assert !FileError = 2\n" + untouched);
    for (const Words& words : damaged) {
        Store(words);
        ExpectClean(replay + "Assert !FileError = 1\n" + untouched);
    }

    // What is there of a file that was cut short is played.
    StoreRecords({4, 0, 9, 0, 4, 0, 8});
    // The second record now has 15 of its 16 bytes, so its 8 is not played, and v gets 0.
    folder.Write("r", folder.Read("r") + "xyz");
    ExpectClean(replay + "TestValue 0, 0, v\nAssert v = 9\nTestValue 0, 0, v\nAssert v = 0");
}

TEST_F(Recorder, FindsADrawInAnotherLineByTheLineMap) {
    // One run records a draw made inside Draw and then replays it with a draw in the main text.
    // Assert 0 would add a second box if the run went on after the difference.
    const std::string source = "VectInit map, 65536, 0, 3\n" + Start("0x3401", ", 0, map") +
                               "first = Draw()\nTestValue 1\nSetRecordInput -1\n" +
                               Start("0x3402", ", 0, map") +
                               "x = Random()\nAssert 0\nEnd\nFunction Draw()\nReturn Random()";
    const std::string boxes = BoxesOf(source);
    EXPECT_TRUE(boxes.starts_with("Record Discrepancy 2: Wrong Random Line Number (")) << boxes;
    EXPECT_EQ(std::ranges::count(boxes, ';'), 1) << boxes;
}

TEST_F(Recorder, StopsTheRunAtADifferenceAndAfterTheGivenNumberOfRecords) {
    StoreRecords({3, 0, 1, 0, 3, 0, 2, 0, 3, 0, 3, 0});
    EXPECT_EQ(BoxesOf(Start("0x2402") + "TestValue 1\nTestValue 5\nAssert 0"),
              "Record Discrepancy 3: Wrong TestValue (5, 2) [1];");
    // The 2 ends the run after two records without a box, so Assert 0 is not reached.
    EXPECT_EQ(BoxesOf(Start("0x2412", ", 2") + "TestValue 1\nTestValue 2\nTestValue 3\nAssert 0"),
              "");
}

class RecorderInIde : public Recorder {
protected:
    RecorderInIde() : Recorder(TestHost::Kind::Ide) {}

    static constexpr int kAtEnd = -1;

    // The lines at which the run has halted, with kAtEnd if it has reached the end of its text.
    // Every halt is answered by the command that has started the run, or by Continue after Go.
    std::vector<int> HaltsOf(const std::string& source, RunCommand start = RunCommand::Go) {
        FakeEditor& editor =
            host.AddEditor("C:\\demo.mac", "folder = \"" + folder.Path() + "\"\n" + source);
        const RunCommand next = start == RunCommand::Go ? RunCommand::Continue : start;
        std::vector<int> lines;
        host.onPause = [&] {
            const bool isAtEnd = g_Run.flags.Has(::Run::PausedAtEnd);
            lines.push_back(isAtEnd ? kAtEnd : editor.CaretLine());
            DispatchRunCommand(isAtEnd ? RunCommand::Stop : next);
        };
        DispatchRunCommand(start);
        return lines;
    }
};

TEST_F(RecorderInIde, StopsAfterTheGivenNumberOfRecordsUnlessTraced) {
    StoreRecords({3, 0, 1, 0, 3, 0, 2, 0, 3, 0, 3, 0});
    const std::string source =
        Start("0x2412", ", 2") + "TestValue 1\nTestValue 2\nTestValue 3\nx = 1\n";
    EXPECT_EQ(HaltsOf(source), std::vector<int>{});
    const std::vector<int> stepped = HaltsOf(source, RunCommand::SingleStep);
    EXPECT_TRUE(std::ranges::count(stepped, 6) == 1 && stepped.back() == kAtEnd);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(RecorderInIde, StopsBehindADifferenceAndNamesItsLines) {
    StoreRecords({3, 0, 1, 0});
    const std::string source =
        Start("0x402") + ";" + std::string(200, '-') + "\nTestValue 1\nx = 1\n";
    EXPECT_EQ(HaltsOf(source), std::vector<int>{});
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Record Discrepancy 3: Wrong TestValue Line Number (3, 0) [0]");
    EXPECT_EQ(host.boxes[0].style, UINT{MB_ICONEXCLAMATION});

    const std::vector<int> stepped = HaltsOf(source, RunCommand::SingleStep);
    EXPECT_TRUE(std::ranges::count(stepped, 5) == 1 && stepped.back() == kAtEnd);
}

}  // namespace
