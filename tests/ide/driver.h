// Works the real Quodra.exe from outside, as its user would: posts keys and commands, reads
// windows.
//
// Each test has a copy of the program in a folder of its own. The program answers in its own time,
// so a test states what must come true with ASSERT_SOON and never waits for a fixed while. Nothing
// here needs the keyboard focus.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ide/resource_ids.h"
#include "platform/handle.h"
#include "support/temp_folder.h"

// False if the condition has not come true within a time that even a busy machine does not need.
bool WaitUntil(const std::function<bool()>& condition);

#define ASSERT_SOON(actual, expected)                             \
    do {                                                          \
        if (!WaitUntil([&] { return (actual) == (expected); })) { \
            ASSERT_EQ(actual, expected) << Describe();            \
        }                                                         \
    } while (false)

// Waits for the message box that contains the text, and presses one of its buttons.
#define ASSERT_BOX(text, button) ASSERT_TRUE(AnswerBox(text, button)) << Describe()

using Texts = std::vector<std::string>;

std::string TextOf(HWND window);
bool Contains(std::string_view text, std::string_view part);
std::string WithCrLf(std::string_view text);

class Ide : public testing::Test {
protected:
    Ide();
    void TearDown() override;

    // Copies one more delivered file beside the program.
    void Install(const std::string& name);

    void Start(const std::string& arguments = "");
    void WaitForExit();
    void Exit();

    // Starts with this macro in a window, and does not run it.
    void StartWith(std::string_view macro);

    // These only post.
    void Choose(UINT command) const;
    void Press(UINT key) const;

    // The keys that pick an item. The caret stays where it is.
    void ChooseFromContextMenu(std::string_view keys) const;

    // Returns when all that has been posted has been taken from the queue.
    void Settle() const;

    // A line feed is Enter.
    void Type(std::string_view text) const;

    void Open(const std::string& name) const;
    void SaveAs(const std::string& name) const;
    void AnswerFileDialog(const std::string& name) const;

    // Of the active editor window.
    HWND Frame() const;
    HWND Editor() const;
    std::string Text() const { return TextOf(Editor()); }
    std::pair<int, int> Selection() const;
    void Select(int start, int end) const;
    void GoToLine(int line) const;

    // With '~' for the no-break space before the state of the run.
    std::string Title() const { return TitleOf(Frame()); }
    std::string TitleOf(HWND frame) const;

    // Sorted, and without what follows the document's name.
    Texts Documents() const;
    HWND FrameOf(std::string_view document) const;

    // Waits for it. Null if it does not come.
    HWND Dialog(std::string_view caption) const;

    // The same for a message box, found by a part of its text.
    HWND Box(std::string_view text) const;
    bool AnswerBox(std::string_view text, int button) const;

    // Returns when the dialog has been closed.
    void Close(HWND dialog, int button) const;
    void Click(HWND dialog, int button) const;
    void Fill(HWND dialog, int control, const std::string& text) const;

    // The first text field that a dialog shows.
    static HWND FieldOf(HWND dialog);
    void FillAndConfirm(HWND dialog, const std::string& text) const;

    void Execute(const std::string& command) const;

    // The open windows with their texts, for the message of a failure.
    std::string Describe() const;

    std::string Setting(const char* section, const char* key) const;
    std::vector<HWND> TopWindows(std::string_view windowClass) const;

    TempFolder folder_;
    KernelHandle process_;
    HWND main_ = nullptr;

private:
    HWND FindDialog(const std::function<bool(HWND)>& matches) const;
    std::vector<HWND> Frames() const;

    // Ends the program, and those that it has started, with the test.
    KernelHandle job_;
};

// A test that runs once on our editing control and once, without its library, on EDIT.
class IdeOnBothControls : public Ide, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override;
    bool OnOurControl() const { return std::string_view(GetParam()) != "Edit"; }
};
