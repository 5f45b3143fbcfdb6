// The main window, with the commands that concern no single editor: running, debugging, help.
#pragma once

#include "ide/framework/mdi_frame.h"

class IdeMainFrame : public MdiFrame {
public:
    IdeMainFrame();

    bool OnCmdMsg(const RoutedCommand& command) override;

protected:
    bool OnCreate() override;
    void OnClosing() override;

private:
    void MapDebugMenu();
    void OnWindowPosChanged(const WindowMessage& message);
    void OnEndSession(const WindowMessage& message);
    void OnExecuteCommand();
    void OnRun();
    void RunMacroFile();

    // What the two prompts offer next time.
    std::string lastCommand_;
    std::string lastMacroFile_;
};
