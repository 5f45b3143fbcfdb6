#include "ide/framework/prompts.h"
#include "sample_app.h"
#include "support/real_windows.h"

namespace {

constexpr UINT kOwnCommand = 32000;

TEST_F(Framework, ACommandGoesToTheFirstOnItsRouteThatKnowsIt) {
    Choose(IDM_FILE_NEW);
    std::string heard;
    const auto listen = [&](auto map, char name) {
        map.Command(kOwnCommand, [&heard, name] { heard += name; });
        Choose(kOwnCommand);
    };
    listen(Map(this), 'a');
    listen(frame_->Map(), 'm');
    listen(Child().Map(), 'c');
    listen(Document().Map(), 'd');
    listen(View().Map(), 'v');
    EXPECT_EQ(heard, "amcdv");

    View().Map().Update(kOwnCommand, [](CommandState& item) { item.enabled = false; });
    Choose(kOwnCommand);
    EXPECT_EQ(heard, "amcdv");
}

TEST_F(Framework, MenusAndButtonsShowWhatCanBeDone) {
    RunUntilIdle();
    EXPECT_EQ(MenuItems(0), (Texts{"&New", "-&Save", "-&Print", "-Recent File", "E&xit"}));
    EXPECT_EQ(MenuItems(1), (Texts{"+&Toolbar", "-Cascade"}));
    EXPECT_FALSE(frame_->toolBar_.Send(TB_ISBUTTONENABLED, IDM_FILE_SAVE));

    PostMessageA(frame_->Handle(), WM_KEYDOWN, VK_F2, 0);
    RunUntilIdle();
    EXPECT_EQ(MenuItems(0)[1], "&Save");
    EXPECT_TRUE(frame_->toolBar_.Send(TB_ISBUTTONENABLED, IDM_FILE_SAVE));
    EXPECT_FALSE(frame_->toolBar_.Send(TB_ISBUTTONENABLED, IDM_FILE_PRINT));
}

TEST_F(Framework, TheStatusBarExplainsCommands) {
    const auto prompt = [&] {
        char text[200] = "";
        frame_->statusBar_.Send(SB_GETTEXTA, 0, text);
        return std::string(text);
    };
    frame_->Send(WM_MENUSELECT, IDM_RECENT_FIRST + 3);
    EXPECT_EQ(prompt(), "Open this file again");
    frame_->Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(prompt(), "Ready");
    frame_->toolBar_.Send(TB_SETHOTITEM, 1);
    EXPECT_EQ(prompt(), "Own prompt");
    EXPECT_EQ(TipOf(IDM_FILE_SAVE), "Own tip");
}

TEST_F(Framework, HiddenBarsGiveTheirRoomToTheChildren) {
    const auto roomTaken = [&] {
        RECT client;
        GetWindowRect(frame_->MdiClient(), &client);
        return Height(ClientRect(frame_->Handle())) - Height(client);
    };
    const int both = roomTaken();
    Choose(IDM_VIEW_TOOLBAR);
    EXPECT_GT(roomTaken(), 0);
    Choose(IDM_VIEW_STATUS_BAR);
    EXPECT_EQ(roomTaken(), 0);
    Choose(IDM_VIEW_TOOLBAR);
    Choose(IDM_VIEW_STATUS_BAR);
    EXPECT_EQ(roomTaken(), both);
}

TEST_F(Framework, TitlesFollowTheWindows) {
    EXPECT_EQ(frame_->Text(), "Sample");
    Choose(IDM_FILE_NEW);
    Choose(IDM_FILE_NEW);
    Choose(IDM_WINDOW_NEW);
    EXPECT_EQ(frame_->Text(), "Sample - Untitled2:2");
    EXPECT_EQ(GetFocus(), View().Handle());
    EXPECT_EQ(MenuItems(1),
              (Texts{"+&Toolbar", "Cascade", "&1 Untitled1", "&2 Untitled2:1", "+&3 Untitled2:2"}));

    Child().Send(WM_CLOSE);
    EXPECT_EQ(Child().Text(), "Untitled2");
    Choose(IDM_FIRST_CHILD);
    EXPECT_EQ(frame_->Text(), "Sample - Untitled1");
    EXPECT_EQ(GetFocus(), View().Handle());

    ShowWindow(Child().Handle(), SW_MAXIMIZE);
    Choose(IDM_FILE_NEW);
    EXPECT_EQ(frame_->Text(), "Sample - [Untitled3]");
    DocTemplate().CloseAllDocuments();
    EXPECT_EQ(frame_->Text(), "Sample");
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame_->Handle())), 2);
}

TEST_F(Framework, AViewHearsItsOwnMessagesAndNotifications) {
    Choose(IDM_FILE_NEW);
    SampleView& view = View();
    int changes = 0;
    view.Map()
        .Reflected(EN_CHANGE, [&] { ++changes; })
        .Registered("sample question", [] { return 42; })
        .Message(WM_CHAR, [&](const WindowMessage& message) {
            view.Default({message.id, message.wParam + 1, message.lParam});
        });
    view.Send(WM_CHAR, 'a');
    EXPECT_EQ(view.Text(), "b");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.Send(RegisterWindowMessageA("sample question")), 42);
}

TEST_F(Framework, AViewClosedInsideItsOwnHandlerLivesUntilTheLoopIsBack) {
    Choose(IDM_FILE_NEW);
    SampleView& view = View();
    view.Map().Message(WM_APP, [&](const WindowMessage& message) {
        PostMessageA(frame_->Handle(), WM_COMMAND, IDM_FILE_CLOSE, 0);
        PumpMessages();
        EXPECT_FALSE(view.Handle());
        EXPECT_EQ(view.Default(message), 0);
        EXPECT_EQ(SampleView::alive, 1);
    });
    PostMessageA(view.Handle(), WM_APP, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(SampleView::alive, 0);
}

TEST_F(Framework, AnExceptionInAHandlerIsReported) {
    Map(this).Command(kOwnCommand, [] { throw std::bad_alloc(); });
    Choose(kOwnCommand);
    EXPECT_EQ(asked_, Texts{"Out of memory."});
}

}  // namespace
