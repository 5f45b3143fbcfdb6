// The toolbar and the status bar of the main frame.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ide/framework/window.h"
#include "platform/handle.h"

#include <commctrl.h>

class FrameBar : public Window {
public:
    bool IsShown() const;
    void Toggle() const;

    // Lets the bar take its edge of the frame, and answers its height: 0 while it is hidden.
    int Arrange() const;
};

class Toolbar : public FrameBar {
public:
    static constexpr UINT kSeparator = 0;
    static constexpr COLORREF kTransparent = RGB(255, 0, 255);

    // The bitmap resource holds the pictures side by side, one for each command.
    bool Create(const Window& frame, UINT bitmapId, std::span<const UINT> commands);

    // Enables and presses the buttons as the target wants its commands shown.
    void Update(CommandTarget& target) const;

private:
    std::vector<UINT> commands_;
    UniqueHandle<HIMAGELIST, ImageList_Destroy> pictures_;
};

// A prompt, and three panes for the lock keys.
class StatusBar : public FrameBar {
public:
    StatusBar();

    bool Create(const Window& frame);
    void SetPrompt(const std::string& text) const { SetPane(0, text); }
    void UpdateLockPanes() const;

private:
    void SetPane(int pane, const std::string& text) const;
    void OnSize(const WindowMessage& message);
};
