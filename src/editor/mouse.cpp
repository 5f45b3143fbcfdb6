// Selecting with the mouse, and the control's own context menu.
#include <algorithm>

#include "editor/editor.h"
#include "editor/navigation.h"

namespace {

// While the mouse is held outside the window, a timer keeps the text scrolling.
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragTimerMilliseconds = 50;

constexpr LPARAM kFromKeyboard = -1;

POINT CursorIn(HWND window) {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    return point;
}

}  // namespace

Editor::Answer Editor::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point = MousePoint(lParam);
    switch (message) {
        case WM_LBUTTONDOWN: {
            SetFocus(window_);
            // With Shift, the old anchor stays and DragTo extends the selection from there to the
            // mouse.
            const int origin = wParam & MK_SHIFT ? anchor_ : PositionNear(point);
            BeginDrag({origin, origin}, false);
            DragTo(point);
            break;
        }
        case WM_LBUTTONDBLCLK: BeginDrag(WordAt(*document_, PositionNear(point)), true); break;
        case WM_RBUTTONDOWN: SetFocus(window_); break;
        case WM_MOUSEMOVE: DragTo(point); break;
        // A timer message carries no mouse position, so it is asked for. Each tick selects and
        // scrolls again, even while the mouse rests.
        case WM_TIMER: DragTo(CursorIn(window_)); break;
        case WM_LBUTTONUP:
            // This sends WM_CAPTURECHANGED, whose case ends the drag, so losing the capture to
            // another window ends it in the same way.
            if (GetCapture() == window_) ReleaseCapture();
            break;
        case WM_CAPTURECHANGED:
            KillTimer(window_, kDragTimer);
            drag_.reset();
            break;
        case WM_CONTEXTMENU: ShowContextMenu(lParam); break;
        default: return std::nullopt;
    }
    return 0;
}

int Editor::PositionNear(POINT point) const {
    // A point above the first line or below the last counts as on that line, which lets a drag go
    // on outside the text.
    const int line = std::clamp(viewport_.LineAt(point.y), 0, document_->LineCount() - 1);
    return PositionAt(*document_, line, viewport_.ColumnAt(point.x));
}

// Unlike PositionNear, this accepts only a point inside the client area and not behind the text of
// its line; elsewhere it gives kNoPosition.
int Editor::PositionUnder(POINT point) const {
    const RECT client = ClientRect(window_);
    const int line = viewport_.LineAt(point.y);
    if (!PtInRect(&client, point) || line >= document_->LineCount()) return kNoPosition;
    const int width = ColumnOf(*document_, document_->LineContent(line).end);
    return viewport_.ColumnAt(point.x) > width ? kNoPosition : PositionNear(point);
}

void Editor::BeginDrag(Range origin, bool byWords) {
    SetCapture(window_);
    SetTimer(window_, kDragTimer, kDragTimerMilliseconds, nullptr);
    drag_ = {origin, byWords};
    Select(origin.start, origin.end);
}

// Moves the free end to the mouse and keeps the origin wholly selected. With the word {10, 15} as
// origin, reaching {3, 7} selects from 15 back to 3, and reaching {20, 24} selects from 10 to 24.
// Without a drag nothing happens.
void Editor::DragTo(POINT point) {
    if (!drag_) return;
    const RECT client = ClientRect(window_);
    const int position = PositionNear(point);
    const Range reached = drag_->byWords ? WordAt(*document_, position) : Range{position, position};
    const Range origin = drag_->origin;
    if (reached.start < origin.start) {
        Select(origin.end, reached.start);
    } else {
        Select(origin.start, std::max(reached.end, origin.end));
    }
    if (PtInRect(&client, point)) return;

    // The further out the mouse is, the faster the text moves.
    const auto beyond = [](int value, int size, int step) {
        // With cells 8 wide, -1 gives -1 and -20 gives -3; the extra step makes the first pixel
        // outside count.
        if (value < 0) return value / step - 1;
        return value >= size ? (value - size) / step + 1 : 0;
    };
    viewport_.ScrollBy(beyond(point.x, client.right, styles_.Cell().cx),
                       beyond(point.y, client.bottom, styles_.Cell().cy));
}

// Each item's id is the message that carries it out.
void Editor::ShowContextMenu(LPARAM where) {
    POINT point = MousePoint(where);
    // The keyboard sends -1 instead of a screen position, so the menu then opens one cell below
    // the caret.
    if (static_cast<int>(where) == kFromKeyboard) {
        RevealCaret();
        point = viewport_.CornerOf(CellOf(caret_));
        point.y += styles_.Cell().cy;
        ClientToScreen(window_, &point);
    }
    const MenuHandle owner(CreatePopupMenu());
    const HMENU menu = owner.Get();
    const auto add = [menu](UINT message, const char* text, bool enabled) {
        AppendMenuA(menu, enabled ? MF_ENABLED : MF_GRAYED, message, text);
    };
    add(WM_UNDO, "&Undo", document_->History().CanUndo());
    add(SCI_REDO, "&Redo", document_->History().CanRedo());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(WM_CUT, "Cu&t", !Selection().Empty());
    add(WM_COPY, "&Copy", !Selection().Empty());
    add(WM_PASTE, "&Paste", IsClipboardFormatAvailable(CF_TEXT));
    add(WM_CLEAR, "&Delete", !Selection().Empty());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(EM_SETSEL, "Select &All", document_->Length() > 0);
    // Returns the chosen id, or 0 when the menu is dismissed, instead of sending WM_COMMAND.
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                       point.x, point.y, 0, window_, nullptr);
    // For EM_SETSEL, 0 and -1 select the whole text; the other commands ignore both numbers.
    if (chosen != 0) SendMessageA(window_, chosen, 0, -1);
}
