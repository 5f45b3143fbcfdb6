#include "ide/help/rich_ctrl.h"

#include <algorithm>

#include "platform/gui/painting.h"

namespace {

// The first colour in the document's table, which "\cf1" selects.
constexpr COLORREF kLinkColour = RGB(0, 0, 128);

}  // namespace

HelpPane::HelpPane(std::function<void(const std::string&)> followLink)
    : followLink_(std::move(followLink)) {
    Map(this)
        .Message(WM_SETCURSOR, &HelpPane::OnSetCursor)
        .Message(WM_LBUTTONDOWN, &HelpPane::OnLButtonDown);
}

void HelpPane::ShowText(const std::string& rtf, POINT scrollPosition) {
    HideSelection(true);
    Send(EM_EXLIMITTEXT, 0, rtf.size());
    SetText(rtf);
    links_.clear();
    CollectLinks({0, GetWindowTextLengthA(Handle())});
    SetSel({0, 0});
    HideSelection(false);
    ScrollTo(scrollPosition);
}

void HelpPane::Highlight(CHARRANGE range) const {
    SetSel(range);
    Send(EM_SCROLLCARET);
}

// The control tells colours only of its selection. Halving the range until it has one colour takes
// far fewer questions than asking for each character.
void HelpPane::CollectLinks(CHARRANGE range) {
    SetSel(range);
    const auto colour = SelectionColour();
    if (!colour && range.cpMax - range.cpMin > 1) {
        const LONG middle = (range.cpMin + range.cpMax) / 2;
        CollectLinks({range.cpMin, middle});
        CollectLinks({middle, range.cpMax});
    } else if (colour == kLinkColour) {
        if (links_.empty() || links_.back().cpMax != range.cpMin) links_.push_back(range);
        links_.back().cpMax = range.cpMax;
    }
}

const CHARRANGE* HelpPane::LinkAt(POINT point) const {
    // The control answers with the nearest gap between two characters.
    const int gap = CharFromPos(point);
    const int character = point.x < PosFromChar(gap).x ? gap - 1 : gap;
    const auto link = std::ranges::find_if(links_, [&](const CHARRANGE& range) {
        return character >= range.cpMin && character < range.cpMax;
    });
    return link != links_.end() ? &*link : nullptr;
}

void HelpPane::OnSetCursor(const WindowMessage& message) {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(Handle(), &point);
    if (LOWORD(message.lParam) == HTCLIENT && LinkAt(point)) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
    } else {
        Default(message);
    }
}

void HelpPane::OnLButtonDown(const WindowMessage& message) {
    const CHARRANGE* const link = LinkAt(MousePoint(message.lParam));
    if (!link) {
        Default(message);
        return;
    }
    SetFocus(Handle());
    followLink_(TextRange(*link));
}
