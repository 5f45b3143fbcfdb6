// SendDlgMsg, and the fonts that macros mostly need for it.

#include "base/text.h"
#include "dialogs/builtins.h"
#include "dialogs/fonts.h"
#include "dialogs/macro/macro_dialog.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/status_cells.h"
#include "platform/native/exception_guard.h"
#include "platform/wide_text.h"

namespace {

constexpr int kLParam = 3;
constexpr int kLength = 4;

// A window handle, or a dialog handle in the high word and a control id or 0 in the low word.
HWND FindTarget(int64_t target) {
    constexpr int64_t kLowestHandle = 32;
    constexpr int kCurrentDialog = -1;
    if (target < kLowestHandle) return nullptr;
    const int64_t index = (target >> 16) - DIALOG_HANDLE_BASE;
    if (index < kCurrentDialog || index > kMacroDialogCount) return reinterpret_cast<HWND>(target);
    if (index == kMacroDialogCount) return nullptr;

    const MacroDialog& dialog =
        index == kCurrentDialog ? CurrentMacroDialog() : MacroDialogAt(static_cast<int>(index));
    return LOWORD(target) == 0 ? dialog.Window() : dialog.Slot().Control(LOWORD(target));
}

bool WantsWideText(const Invocation& invocation, HWND window) {
    const MacroDialog* dialog = MacroDialogOf(window);
    if (!dialog) dialog = MacroDialogOf(GetParent(window));
    if (!dialog || !dialog->wide || !g_Utf8Mode || IS_INTRESOURCE(invocation.Int64(kLParam)))
        return false;
    return invocation.Int(kLength) > 1 ||
           (invocation.Int(kLength) == 1 && HasWideEscape(invocation.Text(kLParam)));
}

// The macro chooses the message, so lParam may be taken for an address that it is not.
Error Send(decltype(SendMessageA)* send, HWND window, const Invocation& invocation, LPARAM lParam,
           LRESULT& answer) {
    const auto fault = RunGuarded(
        [&] { answer = send(window, invocation.UInt32(1), invocation.Int64(2), lParam); });
    return fault ? Error::BadAddress : Error::None;
}

Error StoreWideAnswer(Invocation& invocation, const std::string& text) {
    // A string has room for its terminator beside the length that it is known by.
    const int64_t length = invocation.Int(kLength);
    auto buffer = invocation.IsVariable(kLParam) ? invocation.WritableBytes(kLParam, length + 1)
                                                 : std::nullopt;
    if (!buffer) buffer = invocation.WritableBytes(kLParam, length);
    if (!buffer) return Error::BadAddress;

    const size_t copied =
        CopyStrSafe({reinterpret_cast<char*>(buffer->data()), buffer->size()}, text);
    if (invocation.Variable(kLParam).HasText()) invocation.Variable(kLParam).SetLength(copied);
    invocation.Cells().results[0] = static_cast<int32_t>(text.size());
    if (copied < text.size())
        invocation.Cells().oleError = static_cast<uint32_t>(Error::NotEnoughSpace);
    return Error::None;
}

Error SendWide(Invocation& invocation, HWND window, LRESULT& answer) {
    // Some messages write an item however long it is.
    constexpr size_t kRoomForAnyItem = 0x10000;
    const int length = invocation.Int(kLength);
    if (length > 1 && !invocation.WritableBytes(kLParam, length)) return Error::BadAddress;
    std::wstring text = EscapedToWide(invocation.Text(kLParam));
    if (length > 1) text.resize(std::max(text.size(), length + kRoomForAnyItem));

    RETURN_IF_FAILED(
        Send(SendMessageW, window, invocation, reinterpret_cast<LPARAM>(text.data()), answer));
    return length > 1 ? StoreWideAnswer(invocation, WideToEscaped(text.c_str())) : Error::None;
}

// SendDlgMsg(target, message [, wParam, lParam, length])
Error SendDlgMsg(Invocation& invocation) {
    constexpr int kAnswerCell = 30;
    invocation.Cells().oleError = 0;
    LRESULT answer = 0;
    if (const HWND window = FindTarget(invocation.Int64(0))) {
        RETURN_IF_FAILED(
            WantsWideText(invocation, window)
                ? SendWide(invocation, window, answer)
                : Send(SendMessageA, window, invocation, invocation.Int64(kLParam), answer));
    }
    auto& results = invocation.Cells().results;
    results[kAnswerCell] = static_cast<int32_t>(answer);
    results[kAnswerCell + 1] = static_cast<int32_t>(answer >> 32);
    return invocation.Return(static_cast<double>(answer));
}

void StoreExtent(ResultCells& cells, int cell, std::string_view text, HFONT font) {
    const SIZE size = font && !text.empty() ? GetTextExtent(text, font) : SIZE{};
    cells.results[cell] = size.cx;
    cells.results[cell + 1] = size.cy;
}

// GetFont(name, size [, style, width, slot])
Error GetFont(Invocation& invocation) {
    constexpr size_t kLargestMeasuredBuffer = 256;
    const HFONT font = ::GetFont({invocation.Text(0), invocation.Int(1), invocation.Int(2),
                                  invocation.Int(3), invocation.Int(4)});
    const GlobalBlock& buffer = invocation.context.eval->scratchBuffer;
    const bool measuresBuffer = buffer && buffer.Size() <= kLargestMeasuredBuffer;
    StoreExtent(invocation.Cells(), 0, kTenDigits, font);
    StoreExtent(invocation.Cells(), 2, measuresBuffer ? buffer.Text().data() : "", font);
    return invocation.ReturnAddress(font);
}

constexpr Builtin kMessageBuiltins[] = {
    {Command::GetFont, GetFont},
    {Command::SendDlgMsg, SendDlgMsg},
};

}  // namespace

void RegisterDialogMessageBuiltins() {
    RegisterBuiltins(kMessageBuiltins);
    g_Lifecycle.runEnded.Add(DeleteFonts);
}
