#include "sample_app.h"

namespace {

TEST_F(Framework, AFileIsOpenedOnceHoweverItIsNamed) {
    const std::string path = folder_.Write("Notes.txt", "one\r\ntwo");
    const EditedDocument* const document = OpenDocumentFile('"' + path + '"');
    ASSERT_TRUE(document);
    EXPECT_EQ(View().Text(), "one\r\ntwo");
    Choose(IDM_FILE_NEW);
    EXPECT_EQ(OpenDocumentFile(folder_.Path("sub\\..\\NOTES.TXT")), document);
    EXPECT_EQ(frame_->Text(), "Sample - Notes.txt");
    EXPECT_EQ(DocumentCount(), 2u);
}

TEST_F(Framework, AFailedOpenIsReportedAndLeavesNoWindow) {
    for (const std::string& path : {folder_.Path("missing"), folder_.Write("bad", "refused")}) {
        EXPECT_FALSE(OpenDocumentFile(path));
        EXPECT_EQ(std::exchange(asked_, {}), Texts{"Failed to open document.\n\n" + path});
    }
    SampleView::refuses = true;
    Choose(IDM_FILE_NEW);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(DocumentCount(), 0u);
    EXPECT_FALSE(GetWindow(frame_->MdiClient(), GW_CHILD));
    EXPECT_TRUE(Recent().Paths().empty());
}

TEST_F(Framework, SaveAsksForANameOnlyWhenThereIsNoFile) {
    Choose(IDM_FILE_NEW);
    View().SetText("first");
    Choose(IDM_FILE_SAVE);
    Document().SetPathName("Data", false);
    chosenFile_ = folder_.Path("new.txt");
    Choose(IDM_FILE_SAVE);
    EXPECT_EQ(folder_.Read("new.txt"), "first");
    EXPECT_EQ(Child().Text(), "new.txt");

    View().SetText("2nd");
    Document().SetModifiedFlag(true);
    Choose(IDM_FILE_SAVE);
    EXPECT_EQ(folder_.Read("new.txt"), "2nd");
    EXPECT_FALSE(Document().IsModified());
    EXPECT_EQ(asked_, (Texts{"Untitled1.txt", "Data"}));
}

TEST_F(Framework, AFailedSaveKeepsTheFileAndTheWindow) {
    const std::string path = folder_.Write("held.txt", "old");
    OpenDocumentFile(path);
    View().SetText("new");
    Document().SetModifiedFlag(true);
    const FileHandle held(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    answers_ = {IDYES};
    Choose(IDM_FILE_CLOSE);
    EXPECT_EQ(asked_, (Texts{"Save changes to held.txt?", "Failed to save document.\n\n" + path}));
    EXPECT_EQ(folder_.Read("held.txt"), "old");
    EXPECT_FALSE(folder_.Has("held.txt.~1"));
    ASSERT_EQ(DocumentCount(), 1u);
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(Framework, OnlyTheLastWindowOfADocumentAsksBeforeClosing) {
    Choose(IDM_FILE_NEW);
    Document().SetModifiedFlag(true);
    Choose(IDM_WINDOW_NEW);
    answers_ = {IDCANCEL, IDNO};
    for (const size_t documentsLeft : {1, 1, 0}) {
        Child().Send(WM_CLOSE);
        EXPECT_EQ(DocumentCount(), documentsLeft);
    }
    EXPECT_EQ(asked_.size(), 2u);
}

TEST_F(Framework, TheProgramEndsOnlyWhenEveryDocumentAgrees) {
    for (int i = 0; i < 2; ++i) {
        Choose(IDM_FILE_NEW);
        Document().SetModifiedFlag(true);
    }
    answers_ = {IDCANCEL, IDNO, IDCANCEL, IDNO, IDNO};
    EXPECT_FALSE(frame_->Send(WM_QUERYENDSESSION));
    Choose(IDM_EXIT);
    ASSERT_EQ(DocumentCount(), 2u);
    PostMessageA(frame_->Handle(), WM_CLOSE, 0, 0);
    RunUntilIdle();
    EXPECT_FALSE(MainFrame());
    EXPECT_EQ(SampleView::alive, 0);
}

TEST_F(Framework, RecentFilesAreStoredListedAndDroppedWhenMissing) {
    for (int i = 0; i < 25; ++i) Recent().Add("C:\\a&b\\" + std::to_string(i));
    Recent().Add("c:\\A&B\\20");
    LoadStdProfileSettings(30);
    EXPECT_EQ(Recent().Paths().size(), 20u);
    const Texts items = MenuItems(0);
    ASSERT_EQ(items.size(), 4u + 16);
    EXPECT_EQ(items[3], "&1 c:\\A&&B\\20");
    EXPECT_EQ(items[18], "16 C:\\a&&b\\9");

    Recent().Add(folder_.Write("there.txt", "text"));
    Choose(IDM_RECENT_FIRST + 1);
    Choose(IDM_RECENT_FIRST);
    EXPECT_EQ(View().Text(), "text");
    EXPECT_EQ(MenuItems(0)[4], "&2 C:\\a&&b\\24");
}

}  // namespace
