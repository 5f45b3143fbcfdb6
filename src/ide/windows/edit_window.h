// The view of every editor window: macro sources, text files, the consoles and the Data window.
#pragma once

#include "ide/windows/text_view.h"

class EditorFrame;
class TextDocument;

class EditWindow : public TextView {
public:
    EditWindow();

    // While the window is open.
    TextDocument& Document() const;
    EditorFrame& Frame() const;

    std::string Path() const override;
    void Activate(bool takeFocus) override;
    void AutoSaveMacro(std::string_view text) override;

    // What the title shows behind the document's name: " *  12-05", and how the run stands.
    std::string FormatCaretStatus() const;

protected:
    bool OnCreate() override;
    void PostNcDestroy() override;
    void OnEditChange() override;
    void OnCaretMoved() override;

private:
    void MapEditMenu();
    void OnInput(const WindowMessage& message);
    void OnSetFocus(const WindowMessage& message);
    void OnKeyDown(const WindowMessage& message);
    void OnChar(const WindowMessage& message);
};
