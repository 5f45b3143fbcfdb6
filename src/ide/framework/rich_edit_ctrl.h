// A rich edit control of a dialog, taken over with SubclassDlgItem.
//
// LoadRichEditLibrary must have been called before the dialog is created.
#pragma once

#include <optional>

#include "ide/framework/window.h"

#include <richedit.h>

class RichEditControl : public Window {
public:
    void SetSel(CHARRANGE range) const { Send(EM_EXSETSEL, 0, &range); }
    void HideSelection(bool hide) const { Send(EM_HIDESELECTION, hide); }

    // Nothing if the selection has several.
    std::optional<COLORREF> SelectionColour() const {
        CHARFORMATA format{.cbSize = sizeof format};
        Send(EM_GETCHARFORMAT, SCF_SELECTION, &format);
        return format.dwMask & CFM_COLOR ? std::optional(format.crTextColor) : std::nullopt;
    }

    std::string TextRange(CHARRANGE range) const {
        std::string text(range.cpMax - range.cpMin, '\0');
        TEXTRANGEA request{range, text.data()};
        text.resize(Send(EM_GETTEXTRANGE, 0, &request));
        return text;
    }

    POINT PosFromChar(int offset) const {
        POINT point{};
        Send(EM_POSFROMCHAR, &point, offset);
        return point;
    }

    int CharFromPos(POINT point) const { return static_cast<int>(Send(EM_CHARFROMPOS, 0, &point)); }

    // In pixels: scrolling by lines is inexact where they differ in height.
    POINT ScrollPosition() const {
        POINT position{};
        Send(EM_GETSCROLLPOS, 0, &position);
        return position;
    }

    void ScrollTo(POINT position) const { Send(EM_SETSCROLLPOS, 0, &position); }
};
