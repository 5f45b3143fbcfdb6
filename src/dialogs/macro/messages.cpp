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

bool WantsWideText(const Call& call, HWND window) {
    const MacroDialog* dialog = MacroDialogOf(window);
    if (!dialog) dialog = MacroDialogOf(GetParent(window));
    if (!dialog || !dialog->wide || !g_Utf8Mode || IS_INTRESOURCE(call.Int64(kLParam)))
        return false;
    return call.Int(kLength) > 1 || (call.Int(kLength) == 1 && HasWideEscape(call.Text(kLParam)));
}

// The macro chooses the message, so lParam may be taken for an address that it is not.
Error Send(decltype(SendMessageA)* send, HWND window, const Call& call, LPARAM lParam,
           LRESULT& answer) {
    const auto fault =
        RunGuarded([&] { answer = send(window, call.UInt32(1), call.Int64(2), lParam); });
    return fault ? Error::BadAddress : Error::None;
}

Error StoreWideAnswer(Call& call, const std::string& text) {
    // A string has room for its terminator beside the length that it is known by.
    const int64_t length = call.Int(kLength);
    auto buffer = call.IsVariable(kLParam) ? call.WritableBytes(kLParam, length + 1) : std::nullopt;
    if (!buffer) buffer = call.WritableBytes(kLParam, length);
    if (!buffer) return Error::BadAddress;

    const size_t copied =
        CopyStrSafe({reinterpret_cast<char*>(buffer->data()), buffer->size()}, text);
    if (call.Variable(kLParam).HasText()) call.Variable(kLParam).SetLength(copied);
    call.Cells().results[0] = static_cast<int32_t>(text.size());
    if (copied < text.size()) call.Cells().oleError = static_cast<uint32_t>(Error::NotEnoughSpace);
    return Error::None;
}

Error SendWide(Call& call, HWND window, LRESULT& answer) {
    // Some messages write an item however long it is.
    constexpr size_t kRoomForAnyItem = 0x10000;
    const int length = call.Int(kLength);
    if (length > 1 && !call.WritableBytes(kLParam, length)) return Error::BadAddress;
    std::wstring text = EscapedToWide(call.Text(kLParam));
    if (length > 1) text.resize(std::max(text.size(), length + kRoomForAnyItem));

    RETURN_IF_FAILED(
        Send(SendMessageW, window, call, reinterpret_cast<LPARAM>(text.data()), answer));
    return length > 1 ? StoreWideAnswer(call, WideToEscaped(text.c_str())) : Error::None;
}

// SendDlgMsg(target, message [, wParam, lParam, length])
Error SendDlgMsg(Call& call) {
    constexpr int kAnswerCell = 30;
    call.Cells().oleError = 0;
    LRESULT answer = 0;
    if (const HWND window = FindTarget(call.Int64(0))) {
        RETURN_IF_FAILED(WantsWideText(call, window)
                             ? SendWide(call, window, answer)
                             : Send(SendMessageA, window, call, call.Int64(kLParam), answer));
    }
    auto& results = call.Cells().results;
    results[kAnswerCell] = static_cast<int32_t>(answer);
    results[kAnswerCell + 1] = static_cast<int32_t>(answer >> 32);
    return call.Return(static_cast<double>(answer));
}

void StoreExtent(ResultCells& cells, int cell, std::string_view text, HFONT font) {
    const SIZE size = font && !text.empty() ? GetTextExtent(text, font) : SIZE{};
    cells.results[cell] = size.cx;
    cells.results[cell + 1] = size.cy;
}

// GetFont(name, size [, style, width, slot])
Error GetFont(Call& call) {
    constexpr size_t kLargestMeasuredBuffer = 256;
    const HFONT font =
        ::GetFont({call.Text(0), call.Int(1), call.Int(2), call.Int(3), call.Int(4)});
    const GlobalBlock& buffer = call.context.eval->scratchBuffer;
    const bool measuresBuffer = buffer && buffer.Size() <= kLargestMeasuredBuffer;
    StoreExtent(call.Cells(), 0, kTenDigits, font);
    StoreExtent(call.Cells(), 2, measuresBuffer ? buffer.Text().data() : "", font);
    return call.ReturnAddress(font);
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
