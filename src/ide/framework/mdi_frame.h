// The main window: menu bar, toolbar, status bar, and between them the child frames.
//
// It keeps one menu bar, with documents or without, so that items added at run time stay.
#pragma once

#include "ide/framework/bars.h"

class MdiChild;

class MdiFrame : public Window {
public:
    MdiFrame();

    // Creates the window, still hidden, from the menu, accelerators, icon and string with this id,
    // and makes it the application's main frame. Call it on an object from `new`: it owns itself.
    bool LoadFrame(UINT resourceId);

    UINT ResourceId() const { return resourceId_; }
    HWND MdiClient() const { return client_; }
    MdiChild* MDIGetActive() const;

    // The title is followed by that of the active document.
    void SetTitle(std::string title);
    void OnUpdateFrameTitle();

    // The application's loop does this when it is idle.
    void UpdateBars();

    // The same a moment later, for a pump that is never idle.
    void UpdateBarsSoon();

    bool OnCmdMsg(const RoutedCommand& command) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    // A derived frame calls this first, and then creates the bars that it wants.
    bool OnCreate() override;
    void PostNcDestroy() override;
    LRESULT Default(const WindowMessage& message) override;

    // The user has agreed to end the program. The documents are still open.
    virtual void OnClosing() {}

    Toolbar toolBar_;
    StatusBar statusBar_;

private:
    void MapBar(UINT command, FrameBar& bar);
    void MapArrangement(UINT command, UINT message, WPARAM how);
    void RecalcLayout();
    void OnClose();
    void OnTimer(const WindowMessage& message);
    void OnInitMenuPopup(const WindowMessage& message);
    void OnMenuSelect(const WindowMessage& message);
    LRESULT OnNotify(const WindowMessage& message);

    UINT resourceId_ = 0;
    std::string title_;
    std::string shownTitle_;
    HWND client_ = nullptr;
    HACCEL accelerators_ = nullptr;
    bool barsAreStale_ = false;
};

// Registers, once, a class for frames with the icon of this id. Answers its name.
const char* RegisterFrameClass(const char* name, WNDPROC procedure, UINT iconId);
