#include "ide/framework/dialog.h"
#include "ide/framework/rich_edit_ctrl.h"
#include "platform/gui/rich_edit.h"
#include "sample_app.h"

#include <dlgs.h>

namespace {

constexpr UINT kSampleDialog = 130;
constexpr int kLine = 1000;
constexpr int kRichText = 1001;

// Presses a key in its edit field as soon as it opens.
struct SampleDialog : Dialog {
    explicit SampleDialog(int key) : Dialog(kSampleDialog), key(key) {
        LoadRichEditLibrary();
        Map(this).Notification(kLine, EN_CHANGE, [this] { ++changes; });
    }

    bool OnInitDialog() override {
        SetItemText(kLine, "offered");
        return PostMessageA(Item(kLine), WM_KEYDOWN, key, 0);
    }

    void OnOK() override {
        accepted = ItemText(kLine);
        Dialog::OnOK();
    }

    int key;
    int changes = 0;
    std::string accepted;
};

TEST_F(Framework, AModalDialogEndsWithItsButton) {
    SampleDialog confirmed(VK_RETURN);
    EXPECT_EQ(confirmed.DoModal(), IDOK);
    EXPECT_EQ(confirmed.accepted, "offered");
    EXPECT_EQ(confirmed.changes, 1);
    EXPECT_EQ(SampleDialog(VK_ESCAPE).DoModal(), IDCANCEL);
    EXPECT_EQ(Dialog(999).DoModal(), IDCANCEL);
}

TEST_F(Framework, AModelessDialogGetsItsKeysAndOpensAgain) {
    SampleDialog dialog(VK_ESCAPE);
    RichEditControl rich;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(dialog.Create() && rich.SubclassDlgItem(kRichText, dialog));
        rich.SetText(R"({\rtf1{\colortbl;\red0\green0\blue128;}a\cf1 b})");
        rich.SetSel({1, 2});
        EXPECT_EQ(rich.SelectionColour(), RGB(0, 0, 128));
        RunUntilIdle();
        EXPECT_FALSE(dialog.Handle() || rich.Handle());
    }
}

TEST_F(Framework, TheFindDialogReportsToItsPresentOwner) {
    FindReplaceDialog dialog;
    Texts heard;
    const auto openListener = [&] {
        Choose(IDM_FILE_NEW);
        View().Map().Registered(FINDMSGSTRINGA, [&, title = Document().GetTitle()] {
            if (dialog.Action() == FindAction::None) return;
            const bool all = dialog.Action() == FindAction::ReplaceAll;
            heard.push_back(title + ' ' +
                            (all ? dialog.Settings().replacement : dialog.Settings().text));
        });
        return View().Handle();
    };
    ASSERT_TRUE(
        dialog.Create(true, {.text = "old", .down = false, .matchCase = true}, openListener()));
    dialog.Send(WM_COMMAND, IDOK);
    EXPECT_TRUE(dialog.Settings().matchCase && !dialog.Settings().down);

    const HWND findOnly = dialog.Handle();
    ASSERT_TRUE(dialog.Create(false, {.text = "old", .replacement = "new"}, View().Handle()));
    EXPECT_FALSE(IsWindow(findOnly));
    dialog.SetOwner(openListener());
    dialog.Send(WM_COMMAND, psh2);
    EXPECT_EQ(heard, (Texts{"Untitled1 old", "Untitled2 new"}));
    dialog.Destroy();
}

TEST_F(Framework, TheSaveDialogAddsTheExtension) {
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND dialog = GetLastActivePopup(Instance().MainWindow());
        if (dialog != Instance().MainWindow()) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Application::DoPromptFileName(FileDialogMode::Save, folder_.Path("name")),
              folder_.Path("name.txt"));
    KillTimer(nullptr, timer);
}

}  // namespace
