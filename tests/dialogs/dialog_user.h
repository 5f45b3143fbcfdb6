// Plays the user of dialogs that a test macro opens.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "dialogs/engine/dialog_slot.h"
#include "interp/run/context.h"
#include "support/real_windows.h"
#include "support/test_host.h"

class DialogTest : public testing::Test, public TestHost {
protected:
    using Action = std::function<void(HWND)>;

    ~DialogTest() override { EXPECT_TRUE(actions_.empty()) << "a dialog did not appear"; }

    // Queues something to do, from inside its message loop, to the dialog that is in front then.
    void InDialog(Action action) {
        actions_.push_back(std::move(action));
        if (actions_.size() == 1) Arm();
    }

    // Runs a macro that must not show an error. `visit` is called where it says Visit.
    void RunMacro(std::string source, std::function<void()> visit = {}) {
        visit_ = std::move(visit);
        source +=
            "\nOkBox \"end\"\nEnd\nFunction Visit()\nStatic visits\nvisits += 1\n"
            "OkBox \"visit \" + #visits\nReturn\n";
        reachedEnd = false;
        TestHost::Run(source);
    }

    int ShowBox(HWND, const std::string& text, const std::string&, UINT) override {
        if (text.starts_with("visit ")) {
            visit_();
        } else {
            EXPECT_EQ(text, "end");
            reachedEnd = text == "end";
        }
        return IDOK;
    }

    static double Number(const char* name) {
        return g_Run.currentMacro->locals->Find(name).GetNumber();
    }

    static void Press(HWND dialog, int id) {
        SendMessageA(dialog, WM_COMMAND, id, reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    // Handles messages until the condition holds. False if it never does.
    static bool Await(const std::function<bool()>& condition) {
        for (const auto deadline = GetTickCount64() + 20000; !condition(); Sleep(1)) {
            if (GetTickCount64() > deadline) return false;
            PumpMessages();
        }
        return true;
    }

    bool reachedEnd = false;

private:
    static void Arm() { SetTimer(nullptr, 0, USER_TIMER_MINIMUM, Act); }

    // A dialog that has another one before it is disabled.
    static BOOL CALLBACK FindFrontDialog(HWND window, LPARAM found) {
        if (!FindDialogSlot(window) || !IsWindowEnabled(window) || !IsWindowVisible(window)) {
            return TRUE;
        }
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    static void CALLBACK Act(HWND, UINT, UINT_PTR timer, DWORD) {
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindFrontDialog, reinterpret_cast<LPARAM>(&dialog));
        MSG closing;
        if (!dialog ||
            PeekMessageA(&closing, dialog, WM_CLOSE_DIALOG, WM_CLOSE_DIALOG, PM_NOREMOVE)) {
            return;
        }
        KillTimer(nullptr, timer);
        const Action action = std::move(actions_.front());
        actions_.pop_front();
        if (!actions_.empty()) Arm();
        action(dialog);
    }

    static inline std::deque<Action> actions_;
    std::function<void()> visit_;
};
