// A view on plain text, the same whichever control shows it.
//
// That is our editing control if SciLexer64.DLL could be loaded, and the EDIT control of Windows
// otherwise. This class is where the two differ.
#pragma once

#include <optional>

#include "ide/framework/documents/view.h"
#include "interp/host.h"

// Before the first view is made.
void LoadEditingControl();
bool HasEditingControl();

class TextView : public DocumentView, public SourceEditor {
public:
    static constexpr int kEndOfText = INT_MAX;

    TextView();

    std::string Text() const override { return Window::Text(); }
    std::string Line(int line) const override;
    int LineOfOffset(int offset) const override;
    int LineStart(int line) const override;
    Selection GetSelection() const override;
    void Select(Selection selection) override;
    void ScrollToLine(int line) override;
    bool HasFocus() const override { return GetFocus() == Handle(); }

    int Length() const { return static_cast<int>(Send(WM_GETTEXTLENGTH)); }
    int LineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
    int Caret() const { return GetSelection().start; }
    void MoveCaret(int offset);
    bool HasSelection() const;

    // No further than the end of the line in which the selection starts.
    std::string SelectedText() const;

    // Nothing if no text is near this point of the window.
    std::optional<int> OffsetAt(POINT point) const;

    void ReplaceSelection(const std::string& text);
    bool ReplaceWholeText(const std::string& text);

    bool IsModified() const;
    void SetModified(bool modified) const;

    bool CanUndo() const { return Send(EM_CANUNDO); }
    bool CanRedo() const;
    void Redo() const;
    void EmptyUndoBuffer() const;

protected:
    bool OnCreate() override;
    void OnInitialUpdate() override;

    // Whoever changes the text, and in whichever of the document's views.
    virtual void OnEditChange() = 0;
    virtual void OnCaretMoved() = 0;

private:
    void OnControlChanged();
    void CopyTextTo(TextView& other) const;

    bool receivingCopy_ = false;
};
