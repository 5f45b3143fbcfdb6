/*
 * Drives the editor control through window messages and checks its text, selection, undo, search,
 * scrolling and painting. Each test gets a fresh control inside a parent whose window procedure
 * counts the change notices. A bar in a string marks the caret and two bars enclose a selection,
 * so a case can be written as text before, keys, text after: SetMarked sets it up, Press sends the
 * keys and Marked reads the result.
 */
#include <gtest/gtest.h>

#include "platform/gui/edit_messages.h"
#include "support/real_windows.h"

namespace {

// Bits above the virtual key code, which fits in one byte, so kCtrl | 'X' travels as one int until
// Press splits it.
constexpr int kShift = 0x100;
constexpr int kCtrl = 0x200;

using Selection = std::pair<DWORD, DWORD>;

// The fixture does not reset it, so a test that counts has to set it to 0 first.
int g_Changes = 0;

LRESULT CALLBACK CountChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++g_Changes;
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string NumberedLines(int count) {
    std::string text;
    for (int line = 0; line < count; ++line) text += "line " + std::to_string(line) + "\r\n";
    return text;
}

class Control : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_);
        parent_ = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
        SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountChanges));
        edit_ = MakeControl();
        ASSERT_TRUE(edit_);
    }

    // Destroying the parent destroys the controls in it. This happens before library_ is freed
    // with the fixture, as the controls' window procedure must still be loaded.
    void TearDown() override { DestroyWindow(parent_); }

    HWND MakeControl() const {
        return CreateWindowA(kEditorWindowClass, "",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 400, 300,
                             parent_, nullptr, nullptr, nullptr);
    }

    template <typename W = int, typename L = int>
    LRESULT Send(UINT message, W wParam = 0, L lParam = 0) const {
        return SendMessageA(edit_, message, (WPARAM)wParam, (LPARAM)lParam);
    }

    Selection Selected() const {
        Selection selection;
        Send(EM_GETSEL, &selection.first, &selection.second);
        return selection;
    }

    // The text with '|' at the caret, or with two of them around the selection.
    std::string Marked() const {
        // The end goes in first so that start still fits: with 1 and 3 in abcd, abc|d becomes
        // a|bc|d. Which end holds the caret is not shown.
        const auto [start, end] = Selected();
        std::string text = WindowText(edit_).insert(end, "|");
        return start == end ? text : text.insert(start, "|");
    }

    void SetMarked(std::string text) const {
        // The first bar is erased before the second is sought, so both offsets fit the clean text:
        // a|bc|d gives 1 and 3. At least one bar is required, as erase throws when start is npos.
        const size_t start = text.find('|');
        const size_t end = text.erase(start, 1).find('|');
        if (end != text.npos) text.erase(end, 1);
        Send(WM_SETTEXT, 0, text.c_str());
        Send(EM_SETSEL, start, end == text.npos ? start : end);
    }

    void Press(int key) const {
        // All keys start as up, so no modifier is left over from the press before. No WM_CHAR
        // follows, so Enter, Tab and Backspace have to work from WM_KEYDOWN by itself.
        BYTE state[256] = {};
        state[VK_SHIFT] = key & kShift ? 0x80 : 0;
        state[VK_CONTROL] = key & kCtrl ? 0x80 : 0;
        SetKeyboardState(state);
        Send(WM_KEYDOWN, key & 0xFF);
    }

    void Type(std::string_view text) const {
        for (const unsigned char c : text) Send(WM_CHAR, c);
    }

    // A point at which the control finds this position.
    LPARAM PointOf(int position) const {
        for (int y = 2; y < 200; y += 4) {
            for (int x = 0; x < 300; ++x) {
                if (Send(SCI_POSITIONFROMPOINTCLOSE, x, y) == position) return MAKELPARAM(x, y);
            }
        }
        ADD_FAILURE() << "position " << position << " is not on the page";
        return 0;
    }

    int TopLine() const { return GetScrollPos(edit_, SB_VERT); }

    ModuleHandle library_{LoadLibraryA(LIBRARY_PATH)};
    HWND parent_ = nullptr;
    HWND edit_ = nullptr;
};

TEST_F(Control, Keys) {
    // Down keeps the column it began with, even across a shorter line, and counts it with tabs
    // expanded: a tab and x end at column 9, after 012345678. Tab indents the selected lines
    // except empty ones and a last line that the selection merely touches. A lone \n that is cut
    // comes back as \r\n.
    const struct {
        const char* before;
        std::vector<int> keys;
        const char* after;
    } cases[] = {
        {"a|\r\nb", {VK_RIGHT}, "a\r\n|b"},
        {"a\r\n|b", {VK_BACK}, "a|b"},
        {"a|\r\nb", {VK_DELETE, VK_DELETE, VK_DELETE}, "a|"},
        {"a|bc|d", {VK_LEFT}, "a|bcd"},
        {"a|bc|d", {VK_RETURN}, "a\r\n|d"},
        {"|one  two+=3", {kCtrl | VK_RIGHT, kCtrl | kShift | VK_RIGHT}, "one  |two|+=3"},
        {"one two  |", {kCtrl | VK_BACK}, "one |"},
        {"|one two", {kCtrl | VK_DELETE}, "|two"},
        {"  ab|", {VK_HOME}, "  |ab"},
        {"  ab|", {VK_HOME, VK_HOME, kShift | VK_END}, "|  ab|"},
        {"abcd|\r\na\r\nabcdef", {VK_DOWN, VK_DOWN}, "abcd\r\na\r\nabcd|ef"},
        {"\tx|\r\n0123456789", {VK_DOWN}, "\tx\r\n012345678|9"},
        {"a\r\nb|\r\nc", {kCtrl | VK_HOME, kCtrl | kShift | VK_END}, "|a\r\nb\r\nc|"},
        {"a|b", {VK_TAB}, "a\t|b"},
        {"a|\r\n\r\nb\r\n|c", {VK_TAB}, "|\ta\r\n\r\n\tb\r\n|c"},
        {"|\t\ta\r\n  b|", {kShift | VK_TAB}, "|\ta\r\nb|"},
        {"\ta|b", {kShift | VK_TAB, kShift | VK_TAB}, "a|b"},
        {"|a\nb|c", {kCtrl | 'X', VK_END, kCtrl | 'V'}, "ca\r\nb|"},
        {"a|b", {kCtrl | 'A', kCtrl | 'C', VK_RIGHT, kShift | VK_INSERT}, "abab|"},
        {"a|b", {kCtrl | VK_RETURN}, "a|b"},
    };
    for (const auto& [before, keys, after] : cases) {
        SetMarked(before);
        for (const int key : keys) Press(key);
        EXPECT_EQ(Marked(), after) << "from " << before;
    }
}

TEST_F(Control, TypesPrintableCharactersAndTellsItsParent) {
    g_Changes = 0;
    Type("a\r\n\t\b\x1B\xE4\x80");
    EXPECT_EQ(Marked(), "a\xE4\x80|");
    EXPECT_EQ(g_Changes, 3);
}

TEST_F(Control, UndoesRunsOfTypingAndErasing) {
    Type("one");
    Press(VK_RETURN);
    Type("two");
    Press(VK_LEFT);
    Type("xyz");
    Press(VK_BACK);
    Press(VK_BACK);
    // Five steps back: both erasures as one, then xyz, two, the line break and one. xyz stands
    // apart from two because the caret moved in between.
    for (const char* text : {"one\r\ntwxyz|o", "one\r\ntw|o", "one\r\n|", "one|", "|"}) {
        Press(kCtrl | 'Z');
        EXPECT_EQ(Marked(), text);
    }
    EXPECT_FALSE(Send(EM_CANUNDO));
    while (Send(SCI_CANREDO)) Press(kCtrl | 'Y');
    EXPECT_EQ(Marked(), "one\r\ntwx|o");
}

TEST_F(Control, IsUnmodifiedOnlyAtTheSavePoint) {
    Type("a");
    Send(SCI_SETSAVEPOINT);
    Type("b");
    EXPECT_TRUE(Send(SCI_GETMODIFY));
    Send(WM_UNDO);
    EXPECT_EQ(WindowText(edit_), "a");
    EXPECT_FALSE(Send(SCI_GETMODIFY));

    // Goes back past the save point and then types something else. Redo can no longer reach the
    // saved text, so the control must count as modified although the number of edits is the same
    // as when it was saved.
    Send(WM_UNDO);
    Type("c");
    EXPECT_TRUE(Send(SCI_GETMODIFY));
    Send(SCI_EMPTYUNDOBUFFER);
    EXPECT_TRUE(Send(SCI_GETMODIFY));
    EXPECT_FALSE(Send(EM_CANUNDO));
}

TEST_F(Control, AnswersForLinesAndPositionsPast64K) {
    const std::string text = NumberedLines(10'000);
    ASSERT_TRUE(Send(WM_SETTEXT, 0, text.c_str()));
    const DWORD start = text.find("line 9000\r");
    EXPECT_EQ(Send(EM_LINEINDEX, 9000), start);
    EXPECT_EQ(Send(EM_LINEINDEX, 10'001), -1);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, start - 1), 8999);

    char line[16] = "";
    EXPECT_EQ(Send(SCI_LINELENGTH, 9000), 11);
    EXPECT_EQ(Send(SCI_GETLINE, 9000, line), 11);
    EXPECT_STREQ(line, "line 9000\r\n");
    EXPECT_EQ(Send(SCI_LINELENGTH, -1), 0);
    EXPECT_EQ(Send(WM_GETTEXT, 3, line), 2);
    EXPECT_STREQ(line, "li");

    Send(EM_SETSEL, start, INT_MAX);
    EXPECT_EQ(Selected(), Selection(start, text.size()));
    EXPECT_EQ(Send(EM_LINEFROMCHAR, -1), 9000);
    Send(EM_SETSEL, 0, -1);
    Send(EM_REPLACESEL, 0, "new");
    EXPECT_EQ(Marked(), "new|");
}

TEST_F(Control, Finds) {
    // Two literals, because \xC4b would be read as a single hexadecimal escape.
    Send(WM_SETTEXT, 0,
         "ab AB \xC4"
         "b ab");
    const struct {
        const char* text;
        int from, to;
        unsigned flags;
        int found;
    } cases[] = {
        {"ab", 1, INT_MAX, 0, 3},
        {"ab", 1, INT_MAX, kFindMatchCase, 9},
        {"ab", 10, 0, 0, 3},
        {"ab", 1, 4, 0, -1},
        {"\xE4"
         "B",
         0, 99, 0, 6},
        {"", 0, 99, 0, -1},
    };
    for (const auto& [text, from, to, flags, found] : cases) {
        // The needles that are found have two characters, so a hit ends at found + 2. The 1 set
        // here serves the failures: found is -1 there, and foundEnd must stay as it was, at -1 + 2
        // = 1.
        TextToFind request{from, to, text, -1, 1};
        EXPECT_EQ(Send(SCI_FINDTEXT, flags, &request), found) << text << " from " << from;
        EXPECT_EQ(request.foundEnd, found + 2);
    }
}

TEST_F(Control, SharesADocumentThatOutlivesItsFirstWindow) {
    Type("one two");
    const HWND first = std::exchange(edit_, MakeControl());
    Send(SCI_SETDOCPOINTER, 0, SendMessageA(first, SCI_GETDOCPOINTER, 0, 0));
    Send(EM_SETSEL, 4, 7);
    SendMessageA(first, EM_SETSEL, 0, 3);
    g_Changes = 0;
    SendMessageA(first, WM_CLEAR, 0, 0);
    // The windows share the text and its undo history but not the selection. Erasing three
    // characters in the first window moves 4 to 7 here to 1 to 4, and both controls tell the
    // parent.
    EXPECT_EQ(Marked(), " |two|");
    EXPECT_EQ(g_Changes, 2);
    DestroyWindow(first);
    Send(WM_UNDO);
    EXPECT_EQ(WindowText(edit_), "one two");
}

TEST_F(Control, SelectsWithTheMouse) {
    SetMarked("|one two three\r\nfour");
    Send(WM_LBUTTONDOWN, 0, PointOf(2));
    Send(WM_MOUSEMOVE, MK_LBUTTON, PointOf(17));
    Send(WM_LBUTTONUP);
    Send(WM_MOUSEMOVE, 0, PointOf(0));
    EXPECT_EQ(Marked(), "on|e two three\r\nfo|ur");

    Send(WM_LBUTTONDOWN, MK_SHIFT, PointOf(5));
    Send(WM_LBUTTONUP);
    EXPECT_EQ(Marked(), "on|e t|wo three\r\nfour");

    Send(WM_LBUTTONDBLCLK, 0, PointOf(5));
    EXPECT_EQ(Marked(), "one |two| three\r\nfour");
    // After a double click the drag extends by words: position 1 takes in the whole of "one", and
    // "two" stays selected.
    Send(WM_MOUSEMOVE, MK_LBUTTON, PointOf(1));
    EXPECT_EQ(Marked(), "|one two| three\r\nfour");
    EXPECT_EQ(Send(SCI_POSITIONFROMPOINTCLOSE, 350, 5), -1);
    EXPECT_EQ(Send(SCI_POSITIONFROMPOINTCLOSE, 10, 200), -1);
}

TEST_F(Control, Scrolls) {
    Send(WM_SETTEXT, 0, (NumberedLines(500) + std::string(300, 'x')).c_str());
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA));
    Send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(TopLine(), 4);
    EXPECT_EQ(Send(SCI_POSITIONFROMPOINTCLOSE, 0, 0), Send(EM_LINEINDEX, 4));
    Send(EM_SCROLLCARET);
    EXPECT_EQ(TopLine(), 0);

    Press(VK_NEXT);
    EXPECT_GT(TopLine(), 5);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, -1), TopLine());
    Press(kCtrl | VK_END);
    EXPECT_GT(TopLine(), 470);
    EXPECT_GT(GetScrollPos(edit_, SB_HORZ), 200);
}

TEST_F(Control, PaintsInTheStylesItIsGiven) {
    constexpr COLORREF kCommentPaper = RGB(1, 200, 3);
    constexpr COLORREF kWordPaper = RGB(200, 2, 3);
    Send(SCI_STYLESETBACK, TextStyle::Comment, kCommentPaper);
    Send(SCI_STYLESETBACK, TextStyle::FlowWord, kWordPaper);
    Send(SCI_SETKEYWORDS, KeywordSet::Flow, "if");
    Type("If ; x");
    EXPECT_FALSE(Snapshot(edit_).Has(kCommentPaper));

    Send(SCI_SETLEXER, kMacroLexer);
    const Snapshot coloured(edit_);
    ASSERT_TRUE(coloured.Has(kWordPaper) && coloured.Has(kCommentPaper));
    EXPECT_LT(coloured.Find(kWordPaper).back().x, coloured.Find(kCommentPaper).front().x);

    // Erasing the x shortens the comment, so fewer points in its colour show that the line is
    // styled anew after an edit.
    Press(VK_BACK);
    EXPECT_LT(Snapshot(edit_).Find(kCommentPaper).size(), coloured.Find(kCommentPaper).size());
    Send(EM_SETSEL, 0, 2);
    EXPECT_FALSE(Snapshot(edit_).Has(kWordPaper));
}

}  // namespace
