// Finds a window of any program by its caption and class.

#include <vector>

#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "platform/gui/window_text.h"
#include "services/builtins.h"

namespace {

// Below these lie the number of the match, and above that how far up to go for the text.
enum class FindOption : uint32_t {
    ReportClass = 0x80000,
    AlsoHidden = 0x100000,
    PressSpace = 0x1000000,
};
DECLARE_FLAGS(FindOption);

// The parents that are no handles.
enum Parent : int64_t { kWantDesktop = -13, kTopLevel = -1, kDesktop = 0, kFirstDialog = 1 };

constexpr char kDialogClass[] = "#32770";
constexpr size_t kMaxDepth = 7;

// Null matches every window.
struct WindowPattern {
    const char* caption;
    const char* className;

    bool Matches(HWND window) const {
        return (!className || WindowClassName(window) == className) &&
               (!caption || WindowText(window) == caption);
    }
};

WindowPattern PatternOf(const char* caption, const char* className) {
    constexpr std::string_view kAny = "NULL", kDialog = "(Dialog)";
    if (className == kDialog) className = kDialogClass;
    return {caption == kAny ? nullptr : caption,
            className == kAny || !*className ? nullptr : className};
}

struct WindowSearch {
    WindowPattern pattern;
    size_t maxDepth;
    bool alsoHidden;
    uint32_t matchesToSkip;

    // Windows come and go while we walk, so the walk could run in circles.
    int visitsLeft = 10000;

    std::vector<HWND> ancestry;  // The window that was found, then its parents up to the start.

    bool FindBelow(HWND parent, size_t depth = 0) {
        if (!IsEligible(parent) || depth == maxDepth) return false;
        for (HWND child = GetWindow(parent, GW_CHILD); child && visitsLeft-- > 0;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (IsEligible(child) && pattern.Matches(child) && matchesToSkip-- == 0) {
                ancestry = {child};
            } else if (!FindBelow(child, depth + 1)) {
                continue;
            }
            ancestry.push_back(parent);
            return true;
        }
        return false;
    }

    bool IsEligible(HWND window) const { return window && (alsoHidden || IsWindowVisible(window)); }
};

HWND StartWindow(int64_t parent) {
    if (parent == kTopLevel || parent == kDesktop) return GetDesktopWindow();
    if (parent == kFirstDialog) return FindWindowA(kDialogClass, nullptr);
    return reinterpret_cast<HWND>(parent);
}

void PublishName(ResultCells& cells, HWND window, Flags<FindOption> options) {
    constexpr size_t kLongestName = 255;
    const bool wantsClass = options.Has(FindOption::ReportClass);
    cells.SetStrResult((wantsClass ? WindowClassName : WindowText)(window).substr(0, kLongestName));
}

void PublishAncestry(ResultCells& cells, std::span<const HWND> ancestry) {
    constexpr size_t kFirstHandleCell = 8;
    constexpr uint32_t kCellsUsed = 0xFF03;
    cells.results[0] = IsWindowEnabled(ancestry[0]) != FALSE;
    cells.results[1] = static_cast<int32_t>(ancestry.size() - 1);
    for (size_t k = 0; k <= kMaxDepth; ++k) {
        cells.results[kFirstHandleCell + k] = k < ancestry.size() ? HandleToLong(ancestry[k]) : 0;
    }
    cells.signedResults &= ~kCellsUsed;
}

// Posted, so that a button which opens a dialog does not hold up the macro that is to answer it.
void PressSpace(HWND window) {
    constexpr LPARAM kOneSpaceStroke = 0x390001;  // The scan code and a repeat count.
    for (const UINT message : {WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}) {
        PostMessageA(window, message, VK_SPACE, kOneSpaceStroke);
    }
}

// FindChildWindow(parent, caption [, class [, flags]])
Error FindChildWindow(Invocation& invocation) {
    const int64_t parent = invocation.Int64(0);
    const WindowPattern pattern = PatternOf(invocation.Text(1), invocation.Text(2));
    const auto options = invocation.Options<FindOption>(3);
    const uint32_t matchNumber = LOWORD(options.Bits());
    const size_t levelsUp = HIWORD(options.Bits()) & kMaxDepth;

    if (parent == kWantDesktop) return invocation.ReturnAddress(GetDesktopWindow());
    if (parent == kTopLevel && matchNumber == 0) {
        const HWND window = FindWindowA(pattern.className, pattern.caption);
        PublishName(invocation.Cells(), window, options);
        return invocation.ReturnAddress(window);
    }

    WindowSearch search{.pattern = pattern,
                        .maxDepth = parent == kTopLevel ? 1 : kMaxDepth,
                        .alsoHidden = options.Has(FindOption::AlsoHidden),
                        .matchesToSkip = matchNumber};
    if (!search.FindBelow(StartWindow(parent))) return invocation.Return(0);

    const std::vector<HWND>& ancestry = search.ancestry;
    PublishAncestry(invocation.Cells(), ancestry);
    PublishName(invocation.Cells(), levelsUp < ancestry.size() ? ancestry[levelsUp] : nullptr,
                options);
    if (options.Has(FindOption::PressSpace)) PressSpace(ancestry[0]);
    return invocation.ReturnAddress(ancestry[0]);
}

constexpr Builtin kWindowSearchBuiltins[] = {
    {Command::FindChildWindow, FindChildWindow},
};

}  // namespace

void RegisterWindowSearchBuiltins() { RegisterBuiltins(kWindowSearchBuiltins); }
