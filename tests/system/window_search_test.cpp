#include "system/system_fixture.h"

namespace {

using Window = UniqueHandle<HWND, DestroyWindow>;

HWND AddChild(HWND parent, const char* className, const char* text, DWORD style = WS_VISIBLE) {
    return CreateWindowExA(0, className, text, WS_CHILD | style, 0, 0, 80, 30, parent, nullptr,
                           nullptr, nullptr);
}

class WindowSearch : public SystemTest {
protected:
    HWND AddTopLevel(const char* className) const {
        return CreateWindowExA(WS_EX_NOACTIVATE, className, title.c_str(), WS_POPUP | WS_VISIBLE, 0,
                               0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    }

    void Check(const std::string& source) {
        ExpectClean(Let("top", top.Get()) + "title = \"" + title + "\"\n" + source);
    }

    const std::string title = "Search " + std::to_string(GetCurrentProcessId());
    const Window top{AddTopLevel("#32770")};
};

TEST_F(WindowSearch, WalksDepthFirstAndReportsTheAncestry) {
    const HWND first = AddChild(top.Get(), "Button", "OK");
    const HWND panel = AddChild(top.Get(), "Static", "Panel");
    const HWND inner = AddChild(panel, "Button", "OK", WS_VISIBLE | WS_DISABLED);
    const HWND hidden = AddChild(top.Get(), "Button", "OK", 0);
    const HWND last = AddChild(top.Get(), "Static", "OK");
    const HWND blank = AddChild(top.Get(), "Static", "");
    Check(Let("first", first) + Let("panel", panel) + Let("inner", inner) + Let("hidden", hidden) +
          Let("last", last) + Let("blank", blank) + R"(
Assert FindChildWindow(top, "OK") = first and !Result[0] = 1 and !Result[1] = 1
Assert FindChildWindow(top, "OK", "", 2) = last and FindChildWindow(top, "OK", "", 3) = 0
Assert FindChildWindow(top, "OK", "NULL", 0x100002) = hidden
Assert FindChildWindow(top, "OK", "Static") = last and FindChildWindow(top, "ok") = 0
Assert FindChildWindow(top, "NULL", "Static") = panel and !StrResult = "Panel"
Assert FindChildWindow(top, "") = blank

Assert FindChildWindow(top, "OK", "Button", 1) = inner and !Result[0] = 0 and !Result[1] = 2
Assert !Result[8] = inner and !Result[9] = panel and !Result[10] = top and !Result[11] = 0
Assert FindChildWindow(top, "OK", "", 0x80001) = inner and !StrResult = "Button"
Assert FindChildWindow(top, "OK", "", 0x20001) = inner and !StrResult = title
Assert FindChildWindow(top, "OK", "", 0x90001) = inner and !StrResult = "Static"
Assert FindChildWindow(top, "OK", "", 0x30001) = inner and !StrResult = ""
Assert FindChildWindow(12345, "NULL") = 0 and FindChildWindow(12345, "NULL", "", 0x100000) = 0)");
}

TEST_F(WindowSearch, StopsSevenLevelsDownAndAtHiddenParents) {
    HWND parent = top.Get();
    for (const char* level : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        parent = AddChild(parent, "Static", level);
    }
    Check(R"(Assert FindChildWindow(top, "7") <> 0 and !Result[15] = top
Assert FindChildWindow(top, "8") = 0)");
    ShowWindow(top.Get(), SW_HIDE);
    Check(
        R"(Assert FindChildWindow(top, "1") = 0 and FindChildWindow(top, "1", "", 0x100000) <> 0)");
}

TEST_F(WindowSearch, KnowsTheDesktopAndItsWindows) {
    const Window twin(AddTopLevel("Static"));
    const HWND child = AddChild(top.Get(), "Edit", title.c_str());
    Check(Let("desktop", GetDesktopWindow()) + Let("twin", twin.Get()) + Let("child", child) + R"x(
Assert FindChildWindow(-13, "") = desktop
Assert FindChildWindow(-1, title, "(Dialog)", 0x80000) = top and !StrResult = "#32770"
Assert FindChildWindow(-1, title) + FindChildWindow(-1, title, "", 1) = top + twin
Assert FindChildWindow(-1, title, "", 2) = 0, "children do not count"
Assert FindChildWindow(-1, title + "?") = 0
Assert FindChildWindow(0, title, "Edit") = child and !Result[10] = desktop
dialog = FindChildWindow(-1, "NULL", "(Dialog)")
Assert FindChildWindow(1, "NULL") = FindChildWindow(dialog, "NULL"))x");
}

TEST_F(WindowSearch, PressesSpaceOnWhatItFinds) {
    const HWND box = AddChild(top.Get(), "Button", "Tick", WS_VISIBLE | BS_AUTOCHECKBOX);
    Check(R"(x = FindChildWindow(top, "Tick", "", 0x1000000))");
    EXPECT_TRUE(Eventually([&] { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
}

}  // namespace
