// The IDE as the interpreter sees it.
#pragma once

#include "interp/host.h"

class IdeHost : public Host {
public:
    bool IsIde() const override { return true; }
    HWND MainWindow() const override;
    HWND ParentWindow() const override;
    bool IsCommandWindow(HWND window) const override;
    bool PreTranslateMessage(MSG& message) override;

    SourceEditor* ActiveEditor() override;
    SourceEditor* FindEditor(std::string_view path) override;
    SourceEditor* OpenEditor(std::string_view path) override;
    SourceEditor* LoadEditor(std::string_view path) override;

    int CurrentEditWindowNumber() override;
    HWND GetEditWindowHandle(int number) override;
    std::string GetEditWindowName(int number, bool fullPath, bool activate) override;
    void UpdateEditStatus() override;

    void OpenConsoleWindow() override;
    void AppendConsoleText(std::string_view text) override;
    void WriteDataWindow(std::string_view text, Flags<DataWrite> how) override;
    void ShowDataWindow(DataShow how) override;

    bool OpenHelpOnWord(std::string_view word) override;
};
