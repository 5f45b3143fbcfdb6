/*
 * Tests the editor's text model without a window. A document is edited at random beside a plain
 * string, and its text and line positions are compared with it after each edit and each undo. The
 * lexer's styles are compared with strings that hold one digit per character.
 */
#include <gtest/gtest.h>

#include <random>

#include "editor/lexer.h"
#include "editor/model/document.h"

namespace {

std::vector<int> LineStarts(const std::string& text) {
    std::vector<int> starts{0};
    for (int i = 0; i < std::ssize(text); ++i) {
        // A \r before \n leaves the line end to the \n, so a\r\nb has lines at 0 and 3. For a last
        // \r, text[i + 1] is the closing zero, which std::string lets us read.
        if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) starts.push_back(i + 1);
    }
    return starts;
}

void ExpectSame(const Document& document, const std::string& text) {
    ASSERT_EQ(document.Text({0, document.Length()}), text);
    const auto starts = LineStarts(text);
    ASSERT_EQ(document.LineCount(), std::ssize(starts));
    for (int line = 0; line < std::ssize(starts); ++line) {
        ASSERT_EQ(document.WholeLine(line).start, starts[line]);
        ASSERT_EQ(document.LineOf(starts[line]), line);
        ASSERT_EQ(document.LineOf(document.LineContent(line).end), line);
    }
}

TEST(Document, RandomEditsAgreeWithAPlainStringAndCanAllBeUndone) {
    std::mt19937 random(1);
    Document document;
    std::vector<std::string> versions{""};
    for (int step = 0; step < 1500; ++step) {
        std::string text = versions.back();
        const int start = random() % (text.size() + 1);
        const int length = std::min<int>(random() % 4, text.size() - start);
        std::string inserted(random() % 5, ' ');
        for (char& c : inserted) c = "ab\r\n"[random() % 4];
        // An edit that Replace turns down adds no undo step, so versions must not grow either; the
        // loop below needs one version for each step.
        if (!document.Replace({start, start + length}, inserted, EditKind::Single)) continue;
        versions.push_back(text.replace(start, length, inserted));
        ASSERT_NO_FATAL_FAILURE(ExpectSame(document, text));
    }
    for (versions.pop_back(); !versions.empty(); versions.pop_back()) {
        ASSERT_TRUE(document.Undo());
        ASSERT_NO_FATAL_FAILURE(ExpectSame(document, versions.back()));
    }
    EXPECT_FALSE(document.Undo());
}

TEST(Lexer, StylesEachCharacter) {
    Lexer lexer;
    lexer.Enable(true);
    // "end" is in both lists and is expected in the flow style. In the cases, a semicolon starts a
    // comment except inside quotes or brackets, and a minus belongs to 1.5e-3 but not to 0x1e-2,
    // where e is a digit.
    lexer.SetKeywords(KeywordSet::Flow, "if end");
    lexer.SetKeywords(KeywordSet::Commands, "end msgbox !time and ");
    // The style of each character as a hexadecimal digit.
    const std::pair<std::string, std::string> cases[] = {
        {"IF a And b ; \"if\"", "bb000ccc000111111"},
        {"End iffy MsgBox", "bbb000000cccccc"},
        {"\"a;\"\"b\"+\"open", "3333333633333"},
        {"c=';'+'\"'", "064446444"},
        {"[1;2];3", "6262611"},
        {"m'*n'", "06606"},
        {"1.5e-3-0x1e-2", "2222226222262"},
        {"x1+.5+1..2", "0062262662"},
        {"!Time+!x", "ccccc660"},
        {"if\xE4", "000"},
    };
    for (const auto& [line, expected] : cases) {
        std::string styles;
        for (const TextStyle style : lexer.StyleLine(line)) {
            styles += "0123456789abc"[static_cast<int>(style)];
        }
        EXPECT_EQ(styles, expected) << line;
    }
}

}  // namespace
