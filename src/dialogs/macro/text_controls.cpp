#include "dialogs/macro/text_controls.h"

#include "dialogs/macro/rich_text.h"
#include "platform/gui/subclass.h"
#include "platform/gui/window_text.h"
#include "platform/wide_text.h"

namespace {

constexpr char kUntouchedPlaceholder = 1;
constexpr char kTouchedPlaceholder = 2;

struct Selection {
    DWORD start = 0;
    DWORD end = 0;
};

Selection SelectionOf(HWND edit) {
    Selection selection;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                 reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

bool HasStyle(HWND control, DWORD style) { return GetWindowLongA(control, GWL_STYLE) & style; }

// Once the character behind the caret is selected, the edit replaces it by itself.
void SelectCharacterToReplace(HWND edit) {
    const auto [start, end] = SelectionOf(edit);
    const LRESULT line = SendMessageA(edit, EM_LINEFROMCHAR, start, 0);
    const LRESULT lineEnd =
        SendMessageA(edit, EM_LINEINDEX, line, 0) + SendMessageA(edit, EM_LINELENGTH, start, 0);
    if (start == end && start < lineEnd) SendMessageA(edit, EM_SETSEL, start, start + 1);
}

LRESULT CALLBACK TextEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
constexpr Subclass kTextEdit("Quodra.TextEdit", TextEditProc);

LRESULT CALLBACK TextEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && wParam >= ' ' && HasStyle(edit, kTypeoverStyle) &&
        !HasStyle(edit, ES_READONLY)) {
        SelectCharacterToReplace(edit);
    }
    const LRESULT answer = kTextEdit.Forward(edit, message, wParam, lParam);

    // Tabbing into a long text must not select all of it, ready for the next key to wipe out.
    const bool keepsSelection = message == WM_GETDLGCODE && HasStyle(edit, ES_MULTILINE);
    return keepsSelection ? answer & ~DLGC_HASSETSEL : answer;
}

}  // namespace

bool IsPlaceholder(VarRef variable) {
    if (!variable.HasText()) return false;
    return *variable.Text() == kUntouchedPlaceholder || *variable.Text() == kTouchedPlaceholder;
}

void TouchPlaceholder(VarRef variable) {
    if (IsPlaceholder(variable)) *variable.Text() = kTouchedPlaceholder;
}

bool TakesOneCharacter(VarRef variable) { return variable.HasText() && variable.Capacity() == 1; }

void PrepareTextControl(HWND control) {
    constexpr WPARAM kLongestText = 0x40000000;
    const bool isEdit = IsOfClass(control, "Edit");
    if (!isEdit && !IsOfClass(control, "RICHEDIT")) return;
    if (HasStyle(control, ES_MULTILINE)) SendMessageA(control, EM_SETLIMITTEXT, kLongestText, 0);
    isEdit ? kTextEdit.Install(control) : PrepareRichText(control);
}

void ShowText(const MacroDialog& dialog, HWND control, const std::string& text) {
    if (dialog.wide && g_Utf8Mode && HasWideEscape(text)) {
        const std::wstring wide = EscapedToWide(text);
        if (WideWindowText(control) != wide) SetWindowTextW(control, wide.c_str());
    } else if (WindowText(control) != text) {
        SetWindowTextA(control, text.c_str());
    }
}

void ReadTextControl(const MacroDialog& dialog, HWND control, VarRef variable) {
    constexpr DWORD kBeepHertz = 2000, kBeepMs = 20;
    if (!variable.HasText()) return;
    std::string text = dialog.wide ? WideToEscaped(WideWindowText(control)) : WindowText(control);
    if (TakesOneCharacter(variable)) text.resize(std::min<size_t>(text.size(), 1));
    if (!Failed(variable.SetText(text))) return;

    Beep(kBeepHertz, kBeepMs);
    const Selection selection = SelectionOf(control);
    ShowText(dialog, control, variable.Text());
    SendMessageA(control, EM_SETSEL, selection.start, selection.end);
}
