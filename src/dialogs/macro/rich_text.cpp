#include "dialogs/macro/rich_text.h"

#include <richedit.h>

#include "dialogs/macro/macro_dialog.h"
#include "dialogs/macro/text_controls.h"
#include "interp/run/error_report.h"
#include "platform/gui/painting.h"
#include "platform/gui/subclass.h"
#include "platform/wide_text.h"

namespace {

bool IsRtf(std::string_view text) { return text.starts_with("{\\rtf1"); }

bool IsReadOnly(HWND control) { return GetWindowLongA(control, GWL_STYLE) & ES_READONLY; }

DWORD CALLBACK RichStreamOutCallback(DWORD_PTR cookie, BYTE* chunk, LONG size, LONG* taken) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<char*>(chunk), size);
    *taken = size;
    return 0;
}

DWORD CALLBACK RichStreamInCallback(DWORD_PTR cookie, BYTE* chunk, LONG room, LONG* given) {
    auto& rest = *reinterpret_cast<std::string_view*>(cookie);
    *given = static_cast<LONG>(rest.copy(reinterpret_cast<char*>(chunk), room));
    rest.remove_prefix(*given);
    return 0;
}

std::string StreamOut(HWND control, WPARAM format) {
    std::string bytes;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&bytes), 0, RichStreamOutCallback};
    SendMessageA(control, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
    return bytes;
}

void StreamIn(HWND control, WPARAM format, std::string_view bytes) {
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&bytes), 0, RichStreamInCallback};
    SendMessageA(control, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

std::string PlainText(HWND control) {
    if (!g_Utf8Mode) return StreamOut(control, SF_TEXT);
    const std::string bytes = StreamOut(control, SF_TEXT | SF_UNICODE);
    return WideToEscaped(
        {reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t)});
}

void SetContents(HWND control, const std::string& text) {
    const bool isWide = g_Utf8Mode && HasWideEscape(text);
    if (IsRtf(text)) return StreamIn(control, SF_RTF, isWide ? EscapedToRtf(text) : text);
    StreamIn(control, SF_TEXT, text);
    if (isWide) StreamIn(control, SF_RTF, CleanUpRtfEscapes(GetRichText(control)));
}

// Links.

// A control tells the colour only of what is selected. This borrows the selection unseen.
class CharacterProbe {
public:
    explicit CharacterProbe(HWND control) : control_(control) {
        SendMessageA(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved_));
        SendMessageA(control, EM_HIDESELECTION, TRUE, 0);
    }
    CharacterProbe(const CharacterProbe&) = delete;
    CharacterProbe& operator=(const CharacterProbe&) = delete;
    ~CharacterProbe() {
        SetRichSelection(saved_);
        SendMessageA(control_, EM_HIDESELECTION, FALSE, 0);
    }

    bool IsLink(LONG index, COLORREF linkColor) const {
        const std::string character = Text({index, index + 1});
        CHARFORMATA format{sizeof format};
        SendMessageA(control_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return static_cast<uint8_t>(character[0]) >= ' ' && format.crTextColor == linkColor;
    }

    // The stretch of the link colour around a character.
    std::string LinkWord(LONG index, COLORREF linkColor) const {
        constexpr LONG kLongestReach = 256;
        CHARRANGE word{index, index + 1};
        while (word.cpMin > 0 && IsLink(word.cpMin - 1, linkColor)) --word.cpMin;
        while (word.cpMax - index < kLongestReach && IsLink(word.cpMax, linkColor)) ++word.cpMax;
        return Text(word);
    }

private:
    void SetRichSelection(CHARRANGE range) const {
        SendMessageA(control_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }

    std::string Text(CHARRANGE range) const {
        SetRichSelection(range);
        return StreamOut(control_, SF_TEXT | SFF_SELECTION);
    }

    const HWND control_;
    CHARRANGE saved_{};
};

bool HasSelection(HWND control) {
    CHARRANGE selection{};
    SendMessageA(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return selection.cpMin != selection.cpMax;
}

// Whether the mouse is over a link. A click keeps its word.
bool HitTestRichLink(HWND control, COLORREF linkColor, POINT mouse, bool click) {
    static struct {
        HWND control;
        LONG index;
        bool isLink;
    } last{};

    const auto index = static_cast<LONG>(
        SendMessageA(control, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&mouse)));
    if (!click && last.control == control && last.index == index) return last.isLink;
    if (HasSelection(control)) return false;

    const CharacterProbe probe(control);
    last = {control, index, probe.IsLink(index, linkColor)};
    if (click && last.isLink) g_LinkWord = probe.LinkWord(index, linkColor);
    return last.isLink;
}

void ShowHandCursor() {
    const HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
    SetCursor(hand ? hand : LoadCursorA(nullptr, IDC_ARROW));
}

LRESULT CALLBACK RichTextProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
constexpr Subclass kRichText("Quodra.RichText", RichTextProc);

LRESULT LinkCursorProc(HWND control, COLORREF linkColor, UINT message, WPARAM wParam,
                       LPARAM lParam) {
    if (message == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->code == EN_LINK) {
        return 1;
    }
    if (message == WM_LBUTTONDOWN) HitTestRichLink(control, linkColor, MousePoint(lParam), true);
    const LRESULT answer = kRichText.Forward(control, message, wParam, lParam);
    if (message == WM_MOUSEMOVE && !(wParam & MK_LBUTTON) &&
        HitTestRichLink(control, linkColor, MousePoint(lParam), false)) {
        ShowHandCursor();
    }
    return message == WM_GETDLGCODE ? answer & ~DLGC_HASSETSEL : answer;
}

LRESULT CALLBACK RichTextProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogControl* record = FindControlRecord(control);
    const bool edits = message == WM_CHAR || (message == WM_KEYDOWN && wParam == VK_DELETE);
    if (record && edits && !IsReadOnly(control)) {
        record->flags.Set(ControlFlag::Changed | ControlFlag::ReadBackPending);
        TouchPlaceholder(record->variable);
    }
    if (record && record->flags.Has(ControlFlag::HasLinks) && record->textColor != 0) {
        return LinkCursorProc(control, record->textColor, message, wParam, lParam);
    }
    return kRichText.Forward(control, message, wParam, lParam);
}

}  // namespace

void PrepareRichText(HWND control) { kRichText.Install(control); }

// The control ends its RTF with a NUL, which is no part of a string.
std::string GetRichText(HWND control) { return StreamOut(control, SF_RTF).c_str(); }

void ShowRichText(HWND control, const std::string& text) {
    if (GetRichText(control) == text) return;
    SetContents(control, text);
    const DialogControl* record = FindControlRecord(control);
    if (record && !record->flags.Has(ControlFlag::ReadOnly)) {
        ReadRichTextControl(control, ReadBack::Always);
    }
}

void ReadRichTextControl(HWND control, ReadBack when) {
    DialogControl* record = FindControlRecord(control);
    if (!record) return;
    const bool wanted = when == ReadBack::Always || record->flags.Has(ControlFlag::ReadBackPending);
    record->flags.Clear(ControlFlag::ReadBackPending);
    const VarRef variable = record->variable;
    if (!wanted || IsReadOnly(control) || !variable.HasText() || IsPlaceholder(variable)) return;

    const bool wantsRtf = *variable.Text() == '\0' || IsRtf(variable.Text());
    const std::string text = wantsRtf ? GetRichText(control) : PlainText(control);
    const bool differs = variable.HasText() && text != variable.Text();
    if (const Error error = differs ? variable.SetText(text) : Error::None; Failed(error)) {
        return ReportMacroError(error);
    }
    if (record = FindControlRecord(control); record) {
        record->flags.Set(ControlFlag::Changed, differs);
    }
}
