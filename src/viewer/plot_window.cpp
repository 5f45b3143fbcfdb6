/*
 * Gives an object a window that is created on demand and can be closed and made again while the
 * object stays. Open compares the wanted parent and style with those of the present window and
 * replaces it if they differ. Procedure finds the object through a pointer kept in the window, and
 * Handle passes painting and the mouse on to the virtual methods. StartUp must run before the
 * first Open, which needs the registered class.
 */
#include "viewer/plot_window.h"

#include <exception>
#include <vector>

#include "platform/gui/painting.h"
#include "viewer/mouse_report.h"

namespace {

constexpr char kWindowClass[] = "PixolaQ";
constexpr SIZE kFirstSize{480, 320};

HINSTANCE g_Library;
// Open adds a window and WM_NCDESTROY removes it, whoever closed it.
std::vector<HWND> g_OpenWindows;

}  // namespace

bool PlotWindow::StartUp(HINSTANCE library) {
    g_Library = library;
    // The extra bytes hold the pointer to the object. The two redraw styles repaint the whole
    // window when its size changes, as a picture that fills it needs.
    const WNDCLASSA windowClass{.style = CS_HREDRAW | CS_VREDRAW,
                                .lpfnWndProc = Procedure,
                                .cbWndExtra = sizeof(PlotWindow*),
                                .hInstance = library,
                                .hCursor = LoadCursorA(nullptr, IDC_CROSS),
                                .lpszClassName = kWindowClass};
    return RegisterClassA(&windowClass) != 0;
}

void PlotWindow::ShutDown() {
    // The list is emptied first, because DestroyWindow leads to WM_NCDESTROY, which erases from it
    // and would upset this loop. The class can go only after its windows.
    for (const HWND window : std::exchange(g_OpenWindows, {})) DestroyWindow(window);
    UnregisterClassA(kWindowClass, g_Library);
}

// Number 1 is titled "Plot", number 2 "Plot 2".
PlotWindow::PlotWindow(int number, const std::string& kind)
    : number_(number), title_(number == 1 ? kind : kind + ' ' + std::to_string(number)) {}

void PlotWindow::SetTitle(const char* title) {
    if (!title || title == title_) return;
    title_ = title;
    if (window_) SetWindowTextA(window_, title);
}

HWND PlotWindow::Open() {
    // Without a living parent the wish to be a child is dropped too, as a child window cannot
    // exist alone.
    const Home home = IsWindow(wanted_.parent) ? wanted_ : Home{};
    // WM_NCDESTROY arrives before DestroyWindow returns and sets window_ to null, so the next line
    // goes on to create a new window.
    if (window_ && home != home_) DestroyWindow(window_);
    if (window_) return window_;

    home_ = home;
    const DWORD style = home.child ? WS_CHILD | WS_CLIPSIBLINGS : WS_OVERLAPPEDWINDOW;
    const int corner = home.child ? 0 : CW_USEDEFAULT;
    window_ = CreateWindowExA(0, kWindowClass, title_.c_str(), style, corner, corner, kFirstSize.cx,
                              kFirstSize.cy, home.parent, nullptr, g_Library, nullptr);
    if (!window_) return nullptr;
    // Until now the pointer was null, so messages sent during creation went to DefWindowProcA.
    SetWindowLongPtrA(window_, 0, reinterpret_cast<LONG_PTR>(this));
    g_OpenWindows.push_back(window_);
    return window_;
}

void PlotWindow::Place(std::optional<POINT> position, std::optional<SIZE> outerSize) {
    // The zeros that stand in for a missing position or size are ignored thanks to these flags.
    const UINT kept = (position ? 0 : SWP_NOMOVE) | (outerSize ? 0 : SWP_NOSIZE);
    const auto [x, y] = position.value_or(POINT{});
    const auto [width, height] = outerSize.value_or(SIZE{});
    SetWindowPos(Open(), nullptr, x, y, width, height, kept | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlotWindow::SetClientSize(SIZE size) {
    RECT outer{0, 0, size.cx, size.cy};
    // Adds the frame that the actual style has; a child has none, so its outer size equals the
    // client size.
    AdjustWindowRect(&outer, GetWindowLongA(Open(), GWL_STYLE), FALSE);
    Place(std::nullopt, SIZE{Width(outer), Height(outer)});
}

// The keyboard stays where it is: in the console, the editor or the macro's dialog.
void PlotWindow::Show() {
    // Open runs first and may replace window_, which is read only afterwards.
    if (!IsWindowVisible(Open())) ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void PlotWindow::Repaint() {
    Show();
    // Paints before returning, without waiting for the caller's message loop.
    if (window_) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

RECT PlotWindow::Client() const { return ClientRect(window_); }

LRESULT CALLBACK PlotWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const self = reinterpret_cast<PlotWindow*>(GetWindowLongPtrA(window, 0));
    try {
        if (self && self->Handle(message, lParam)) return 0;
    } catch (const std::exception&) {
        return 0;  // out of memory: the picture stays incomplete
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool PlotWindow::Handle(UINT message, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: Paint(BufferedPaint(window_).Dc()); return true;
        case WM_LBUTTONDOWN: OnClick(lParam, 0); return true;
        case WM_RBUTTONDOWN: OnClick(lParam, kRightClick); return true;
        case WM_MBUTTONDOWN: OnClick(lParam, kMiddleClick); return true;
        case WM_MOUSEMOVE:
            if (const auto point = DataAt(MousePoint(lParam))) OnHover(*point);
            return true;
        // The last message of a window. The null makes the next Open create a new one, and false
        // lets Windows finish its own work.
        case WM_NCDESTROY: std::erase(g_OpenWindows, std::exchange(window_, nullptr)); return false;
        default: return false;
    }
}

void PlotWindow::OnClick(LPARAM where, int state) const {
    // A click that hits no data changes nothing, not even the count.
    if (const auto point = DataAt(MousePoint(where))) {
        g_LastClick = {number_, point->x, point->y, state, g_LastClick.count + 1};
    }
}
