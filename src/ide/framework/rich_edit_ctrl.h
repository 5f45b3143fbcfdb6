// A rich edit control of a dialog, taken over with SubclassDlgItem.
//
// LoadRichEditLibrary must have been called before the dialog is created.
#pragma once

#include "ide/framework/window.h"

#include <richedit.h>

class CRichEditCtrl : public CWnd {
public:
    CHARRANGE GetSel() const {
        CHARRANGE range{};
        Send(EM_EXGETSEL, 0, &range);
        return range;
    }

    void SetSel(CHARRANGE range) const { Send(EM_EXSETSEL, 0, &range); }
    void HideSelection(bool hide) const { Send(EM_HIDESELECTION, hide); }

    COLORREF SelectionColour() const {
        CHARFORMATA format{.cbSize = sizeof format};
        Send(EM_GETCHARFORMAT, SCF_SELECTION, &format);
        return format.crTextColor;
    }

    int CharFromPos(POINT point) const { return static_cast<int>(Send(EM_CHARFROMPOS, 0, &point)); }
    int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
    void LineScroll(int lines) const { Send(EM_LINESCROLL, 0, lines); }
};
