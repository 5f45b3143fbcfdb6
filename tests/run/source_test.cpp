/*
 * Follows macro text from stored bytes to a running macro: cutting it into lines, dropping an
 * appended trailer, then finding, unpacking and keeping files. The Loader tests write macros to a
 * temporary folder that serves as the search folder, and judge by loaded text, g_Final or the
 * message boxes.
 */
#include "algorithms/crypto/protected_source.h"
#include "algorithms/gzip/gzip.h"
#include "base/scoped.h"
#include "interp/run/source/line_reader.h"
#include "interp/run/source/macro_loader.h"
#include "run/run_fixture.h"
#include "support/temp_folder.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    SourceLine line;
    for (Cursor cursor = text.c_str();;) {
        const bool tooLong = Failed(ReadSourceLine(cursor, line));
        if (line.IsEndOfText()) return lines;
        lines.push_back(tooLong ? "too long" : line.text);
    }
}

TEST(LineReader, CutsAndJoins) {
    const std::string longest(kMaxLineLength, 'x');
    // A quote after ] starts no string, and ; inside brackets or a string starts no comment.
    // Joined lines count as one: in the last case kMaxLineLength - 1 characters are followed by x,
    // which still fits, and y, which does not.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\rb\nc\r\nd\t ", {"a", "b", "c", "d"}},
        {"; only a comment", {}},
        {"m = [1; 2] ; rows", {"m = [1; 2]"}},
        {"m = [1, \\\n2; 3]; rows", {"m = [1, 2; 3]"}},
        {"m = [a']'; transposed", {"m = [a']'"}},
        {"s = \"open; | \nb", {"s = \"open; |", "b"}},
        {"a\x1A\nb", {"a"}},
        {"a \\", {"a "}},
        {longest + "\nb", {longest, "b"}},
        {longest + "x\nb", {"too long", "b"}},
        {longest.substr(1) + "\\\nx\\\ny\nb", {"too long", "b"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(text), lines) << text;
}

TEST(ResourceTrailer, IsCutOnlyIfItIsOne) {
    const auto kept = [](const std::string& stored) {
        return WithoutResourceTrailer(AsBytes(stored)).size();
    };
    // This text and the next have 12 bytes and differ in 5 against @; just the first loses its
    // last nine. The s suffix keeps the zero bytes in the string.
    EXPECT_EQ(kept("abc\0Xtv5\3\0\0\0"s), 3u);
    EXPECT_EQ(kept("abc\0Xtv@\3\0\0\0"s), 12u);
    EXPECT_EQ(kept("\0Xtv0"s), 5u);
}

class Loader : public RuntimeTest {
protected:
    static std::string Packed(std::string_view text) {
        return std::string(AsText(GzipBuffer(AsBytes(text))));
    }

    // Must stand before searchDir, which is built from its path; it is also destroyed later, when
    // the old search folder is back.
    TempFolder folder;
    ScopedValue<std::string> searchDir{g_MacroSearchDir, folder.Path()};
};

TEST_F(Loader, PackedMacrosCallEachOtherAgainAndAgain) {
    folder.Write("outer.mac", Packed("CallCommon \"inner\"\nn += 10"));
    folder.Write("inner.mac", ProtectSource(Packed("n += 1"), 7) + '\0');
    host.Run("n = 0 | Loop 3 | CallCommon \"outer\" | EndLoop");
    EXPECT_EQ(g_Final["n"], 33);
}

TEST_F(Loader, ADamagedOrMissingMacroStopsItsCaller) {
    folder.Write("short.mac", "!IPC0abc");
    folder.Write("cut.mac", Packed("n = 1234567890").substr(0, 24));
    for (const char* name : {"short", "cut", "missing", "made_up.mac?4096"}) {
        host.boxes.clear();
        host.Run("CallMacro \""s + name + "\"\nafter = 1");
        ASSERT_EQ(host.boxes.size(), 1u) << name;
        EXPECT_EQ(host.boxes[0].caption, "File not found.");
        EXPECT_FALSE(g_Final.contains("after"));
    }
}

TEST_F(Loader, ARunReadsAFileOnce) {
    ClearMacroModules();
    folder.Write("m.mac", "first");
    folder.Write("sub\\m.mac", "namesake");
    // The text is kept under a name that ignores case and extension. Bypass reads the file anew,
    // and after a run the file is read again, while first still shows its old text.
    const auto first = LoadMacroText("m");
    folder.Write("m.mac", "second");
    EXPECT_EQ(LoadMacroText("M.MAC")->View(), "first");
    EXPECT_EQ(LoadMacroText("m", ModuleUse::Bypass)->View(), "second");
    EXPECT_EQ(LoadMacroText("sub\\m")->View(), "namesake");

    host.Run("");
    EXPECT_EQ(LoadMacroText("m")->View(), "second");
    EXPECT_EQ(first->View(), "first");
}

TEST_F(Loader, AnAutoloadedFunctionTakesArgumentsAndReturnsAValue) {
    folder.Write("lib.mac",
                 "Assert 0\n"
                 "Function Scale(x, &total)\ntotal += x\nReturn \"=\" + #(x * 2)\n"
                 "Function Shape.Area()\nReturn this.side ^ 2");
    // The hook answers for whatever name is asked, so Other is looked for in lib too and ends in
    // error 47.
    const ScopedValue hook(g_Hooks.autoloadClass, [](MacroContext&, std::string_view name) {
        return std::optional(MacroRequest{MacroStart::Call, "lib", std::string(name)});
    });
    // The first Scale makes sum 1; in the second x is 1 + 2 = 3, so sum becomes 4 and the result
    // is =6. The call enters lib at the function, so its leading Assert 0 does not run.
    host.Run(
        "sum = 0 | Scale(1, sum) | Assert Scale(sum + 2, sum) = \"=6\"\n"
        "Shape.side = 1 | square := Shape | square.side = 5 | area = square.Area()\n"
        "missing = TryStr(\"x = Other()\")");
    EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].text;
    EXPECT_EQ(g_Final["sum"], 4);
    EXPECT_EQ(g_Final["area"], 25);
    EXPECT_EQ(g_Final["missing"], 47);
}

TEST_F(Loader, AMethodIsInheritedFromTheCallingMacro) {
    // The text run by CallCommon has no Next of its own; the copy finds it in the caller and
    // returns 6 + 1.
    host.Run(
        "Base.n = 6 | Base.Next() | CallCommon \":copy := Base | got = copy.Next()\" | End\n"
        "Function Base.Next()\nReturn this.n + 1");
    EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].text;
    EXPECT_EQ(g_Final["got"], 7);
}

}  // namespace
