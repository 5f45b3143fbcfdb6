// The toolbar and the status bar of the main frame.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ide/framework/window.h"
#include "platform/handle.h"

#include <commctrl.h>

class CControlBar : public CWnd {
public:
    bool IsShown() const;
    void Toggle() const;

    // Lets the bar take its edge of the frame, and answers its height: 0 while it is hidden.
    int Arrange() const;
};

class CToolBar : public CControlBar {
public:
    static constexpr UINT kSeparator = 0;
    static constexpr COLORREF kTransparent = RGB(255, 0, 255);

    // The bitmap resource holds the pictures side by side, one for each command.
    bool Create(const CWnd& frame, UINT bitmapId, std::span<const UINT> commands);

    // Enables and presses the buttons as the target wants its commands shown.
    void Update(CCmdTarget& target) const;

private:
    std::vector<UINT> commands_;
    UniqueHandle<HIMAGELIST, ImageList_Destroy> pictures_;
};

// A prompt, and three panes for the lock keys.
class CStatusBar : public CControlBar {
public:
    CStatusBar();

    bool Create(const CWnd& frame);
    void SetPrompt(const std::string& text) const { SetPane(0, text); }
    void UpdateLockPanes() const;

private:
    void SetPane(int pane, const std::string& text) const;
    void OnSize(const WindowMessage& message);
};
