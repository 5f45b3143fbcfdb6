// FileDialog with the real dialogs of Windows, answered by a timer that plays the user.
#include "services/files/file_dialog.h"

#include <gtest/gtest.h>

#include "platform/gui/window_text.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

#include <commdlg.h>
#include <dlgs.h>

namespace {

struct Answer {
    std::wstring typed;  // Empty cancels.
    int filter = -1;     // From 0; negative leaves it.
};

// The title, the name field and the filter, as the dialog opened.
using Shown = std::vector<std::string>;

class FileDialogTest : public testing::Test {
protected:
    FileDialogTest() : timer_(SetTimer(nullptr, 0, 20, OnTimer)) { shown.clear(); }
    ~FileDialogTest() override { KillTimer(nullptr, timer_); }

    // The macro finds the folder in `top`. Gives the texts of its boxes.
    std::vector<std::string> Run(TestHost& host, const std::string& macro,
                                 std::deque<Answer> user) {
        answers = std::move(user);
        host.Run("top = \"" + folder.Path() + "\"\n" + macro);
        EXPECT_TRUE(answers.empty());
        std::vector<std::string> texts;
        for (const auto& box : std::exchange(host.boxes, {})) texts.push_back(box.text);
        return texts;
    }

    TempFolder folder;
    static inline std::deque<Answer> answers;
    static inline std::vector<Shown> shown;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), AnswerIfFileDialog, 0);
    }

    static BOOL CALLBACK AnswerIfFileDialog(HWND dialog, LPARAM) {
        const HWND filters = GetDlgItem(dialog, cmb1);
        if (!filters || !IsWindowVisible(dialog) || GetPropA(dialog, "answered")) return TRUE;
        SetPropA(dialog, "answered", dialog);
        const HWND name = GetDlgItem(dialog, GetDlgItem(dialog, cmb13) ? cmb13 : edt1);
        shown.push_back({WindowText(dialog), WindowText(name), WindowText(filters)});

        const Answer answer = answers.empty() ? Answer() : answers.front();
        if (!answers.empty()) answers.pop_front();
        if (answer.filter >= 0) {
            SendMessageA(filters, CB_SETCURSEL, answer.filter, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), LPARAM(filters));
        }
        SetWindowTextW(name, answer.typed.c_str());
        PostMessageA(dialog, WM_COMMAND, answer.typed.empty() ? IDCANCEL : IDOK, 0);
        return FALSE;
    }

    UINT_PTR timer_;
};

using Boxes = std::vector<std::string>;

TEST_F(FileDialogTest, SuggestsAFileAndRemembersTheFilter) {
    folder.Write("old.mac", "");
    TestHost host;
    const auto boxes = Run(host, R"(
        path = top + "old.mac"
        Assert FileDialog(0, path, "", "Store") = 1 AND path = top + "new.mac"
        Assert !StrResult[256] = top
        Assert FileDialog(0x101, path, "A|*.a|B|*.*|", "Load") = 1 AND path = top + "old.mac"
        Assert FileDialog(0x111, path, "A|*.a|B|*.*|") = 0 AND path = top + "old.mac"
        Assert FileDialog(0x101, path, "C|*.c|D|*.*") = 0
        Assert FileDialog(0x2009, path) = 0 AND path = ""
        Assert FileDialog(0x10001, path) = 0
        path = top
        Assert FileDialog(2, path) = 1 AND path = top + $0x416)",
                           {{L"new"}, {L"old.mac", 1}, {}, {}, {}, {L"\x416"}});
    EXPECT_EQ(boxes, Boxes());
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], (Shown{"Store", "old.mac", "Mac Files (*.mac)"}));
    EXPECT_EQ(shown[1], (Shown{"Load", "new.mac", "A"}));
    EXPECT_EQ(shown[2].back(), "B");
    EXPECT_EQ(shown[3].back(), "C");
    EXPECT_EQ(shown[4].back(), "All Files (*.*)");
}

TEST_F(FileDialogTest, PutsSeveralFilesIntoAList) {
    for (const char* name : {"a", "b c", "d"}) folder.Write(name, "");
    TestHost host;
    const auto boxes = Run(host, R"(
        path = top
        Assert FileDialog(7, path, "", "", 0, 0, files) = 3
        Assert path = top + "a" AND ListSize(files) = 3 AND files[2] = top + "b c"
        Assert FileDialog(7, path, "", "", 0, 0, files) = 1
        Assert path = top + "d" AND ListSize(files) = 1 AND files[1] = path
        Assert FileDialog(1, path, "", "", 0, 0, files) = 1
        Assert ListSize(files) = 2 AND files[2] = top + "a", "one file is added to the list"
        Assert FileDialog(7, path, "", "", 0, 0, files) = 0 AND ListSize(files) = 2
        Assert FileDialog(1, path, "", "", 0, 0, fresh) = 0 AND ListSize(fresh) = 0)",
                           {{LR"("a" "b c" "d")"}, {L"d"}, {L"a"}, {}, {}});
    EXPECT_EQ(boxes, Boxes());
}

TEST_F(FileDialogTest, ChoosesAFolderAndOffersToCreateIt) {
    TestHost host(TestHost::Kind::Ide);
    host.answers = {IDNO, IDNO, IDCANCEL, IDYES};
    const auto boxes = Run(host, R"(
        path = top
        Assert FileDialog(4, path) = 1 AND path = top
        Assert FileDialog(6, path) = 1 AND path = top
        Assert FileDialog(0x26, path) = 1 AND path = top + "no"
        Assert FileDialog(6, path) = 0
        Assert FileDialog(6, path) = 1 AND path = top + "yes")",
                           {{L"-"}, {L"no"}, {L"no"}, {L"cancel"}, {L"yes"}});
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3], "Der Pfad \r\r\"" + folder.Path("yes") +
                            "\"\r\rexistiert noch nicht! Soll er erzeugt werden?");
    EXPECT_EQ(shown.at(0).at(1), "-");
    EXPECT_TRUE(folder.Has("yes"));
    EXPECT_FALSE(folder.Has("no") || folder.Has("cancel"));
}

TEST_F(FileDialogTest, ChoosesATypeLibrary) {
    const TestHost host;
    answers = {{std::filesystem::path(folder.Write("x.tlb", ""))}, {}};
    EXPECT_TRUE(ChooseTypeLibrary());
    EXPECT_FALSE(ChooseTypeLibrary());
    EXPECT_EQ(shown.at(0).back(), "Type Libraries *.tlb,*.olb");
}

}  // namespace
