#include "sample_app.h"

#include "platform/files/program_folders.h"
#include "support/real_windows.h"

void Framework::SetUp() {
    g_StartDir = folder_.Path();
    SampleView::refuses = false;
    ASSERT_EQ(Main("", SW_SHOW), 0);
}

void Framework::TearDown() {
    DocTemplate().CloseAllDocuments();
    if (MainFrame()) frame_->Destroy();
    PumpMessages();
    DeleteRetired();
    EXPECT_EQ(SampleView::alive, 0);
}

bool Framework::InitInstance() {
    LoadStdProfileSettings(20);
    AddDocTemplate(DocumentTemplate::Make<SampleDocument, SampleChild, SampleView>(kResources));
    frame_ = new SampleFrame;
    if (!frame_->LoadFrame(kResources)) return false;
    ShowWindow(frame_->Handle(), ShowCommand());
    return true;
}

int Framework::DoMessageBox(const std::string& text, UINT) {
    asked_.push_back(text);
    if (answers_.empty()) return IDOK;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<std::string> Framework::DoPromptFileName(FileDialogMode,
                                                       const std::string& proposal) {
    asked_.push_back(proposal);
    return chosenFile_;
}

void Framework::RunUntilIdle() { Application::Run(); }

bool Framework::OnIdle(int count) {
    PostQuitMessage(0);
    return Application::OnIdle(count);
}

std::vector<std::string> Framework::MenuItems(int popup) const {
    const HMENU menu = GetSubMenu(GetMenu(frame_->Handle()), popup);
    frame_->Send(WM_INITMENUPOPUP, menu, popup);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[MAX_PATH] = "";
        if (!GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION)) continue;
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        items.push_back(std::string(state & MF_GRAYED    ? "-"
                                    : state & MF_CHECKED ? "+"
                                                         : "") +
                        text);
    }
    return items;
}
