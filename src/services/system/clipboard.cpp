// Moves data of any format between the clipboard and a macro's memory.

#include <algorithm>
#include <cstring>

#include "base/scoped.h"
#include "base/text.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "platform/handle.h"
#include "platform/memory/address_probe.h"
#include "platform/system/system_message.h"
#include "services/builtins.h"

namespace {

constexpr double kClipboardBusy = -1;
constexpr double kNoVector = -2;

UINT HtmlFormat() {
    static const UINT format = RegisterClipboardFormatA("HTML Format");
    return format;
}

UINT RtfFormat() {
    static const UINT format = RegisterClipboardFormatA("Rich Text Format");
    return format;
}

// A name, a number, or one of our shorthands.
UINT ClipboardFormatId(const Invocation& invocation, int k) {
    enum Shorthand { kText = 0, kHtml = 20, kRtf = 21 };
    if (invocation.IsText(k)) return RegisterClipboardFormatA(invocation.Text(k));
    switch (invocation.Int(k)) {
        case kText: return CF_TEXT;
        case kHtml: return HtmlFormat();
        case kRtf: return RtfFormat();
        default: return invocation.UInt32(k);
    }
}

bool IsTextFormat(UINT format) {
    return format == CF_TEXT || format == CF_OEMTEXT || format == HtmlFormat() ||
           format == RtfFormat();
}

// Another program may be holding it for a moment.
bool OpenClipboardPatiently(ResultCells& cells) {
    constexpr int kTries = 10;
    constexpr DWORD kPauseMilliseconds = 10;
    DWORD error = 0;
    for (int tried = 0; tried < kTries; ++tried) {
        if (OpenClipboard(nullptr)) return true;
        error = GetLastError();
        Sleep(kPauseMilliseconds);
    }
    cells.oleError = AsOleError(error);
    return false;
}

// `size` may count a terminator that the data lacks.
Error StoreInVector(VectorBlock*& holder, ByteView data, size_t size, ElemType type, bool isText) {
    const size_t elementSize = VectElemSize(type);
    RETURN_IF_FAILED(VectAlloc(holder, (size + elementSize - 1) / elementSize, type));
    std::ranges::copy(data, holder->Data());
    holder->Data()[holder->bytesUsed] = 0;
    holder->flags.Clear(VectFlag::Matrix);
    holder->flags.Set(VectFlag::BigString, isText);
    holder->aux = 0;
    holder->cols = isText ? StrLenLimit(holder->Data<char>(), size) : holder->count;
    holder->rows = 1;
    return Error::None;
}

double ReadIntoVector(ResultCells& cells, VectorBlock*& holder, UINT format, ElemType type,
                      bool isText) {
    if (!OpenClipboardPatiently(cells)) return kClipboardBusy;
    const ScopeExit close(CloseClipboard);
    const HANDLE block = GetClipboardData(format);
    const auto* bytes = static_cast<const uint8_t*>(block ? GlobalLock(block) : nullptr);
    const ScopeExit unlock([&] {
        if (bytes) GlobalUnlock(block);
    });

    ByteView data(bytes, bytes ? GlobalSize(block) : 0);
    size_t size = data.size();
    if (format == CF_TEXT && size > 0) {
        data = data.first(StrLenLimit(AsText(data).data(), size));
        size = data.size() + 1;
    }
    return Failed(StoreInVector(holder, data, size, type, isText)) ? kNoVector : size;
}

// ClipboardRead vector [, size [, format [, element type]]]
Error ClipboardRead(Invocation& invocation) {
    constexpr int32_t kAsText = -1, kTypeBits = 0x0F;
    const UINT format = ClipboardFormatId(invocation, 2);
    const int32_t wanted = invocation.Int(3);
    const auto type = static_cast<ElemType>(wanted > 0 ? std::max(wanted & kTypeBits, 1) : 1);
    const bool isText = wanted == kAsText || (wanted <= 0 && IsTextFormat(format));
    invocation.SetNumber(
        1, ReadIntoVector(invocation.Cells(), invocation.Holder(0), format, type, isText));
    return Error::None;
}

// Without a count, a text with its terminator.
std::optional<ByteView> BytesToWrite(const Invocation& invocation, UINT format) {
    if (invocation.Int64(1) > 0) return invocation.ReadableBytes(0, invocation.Int64(1));
    if (format == CF_UNICODETEXT) {
        const auto text = ReadableWideText(invocation.Address(0), SIZE_MAX);
        return text ? invocation.ReadableBytes(0, (text->size() + 1) * sizeof(wchar_t))
                    : std::nullopt;
    }
    const auto text = ReadableText(invocation.Address(0), SIZE_MAX);
    return text ? invocation.ReadableBytes(0, text->size() + 1) : std::nullopt;
}

// ClipboardWrite address [, size [, format [, options]]]
Error ClipboardWrite(Invocation& invocation) {
    constexpr int32_t kKeepOtherFormats = 0x01;
    const UINT format = ClipboardFormatId(invocation, 2);
    const auto data = BytesToWrite(invocation, format);
    if (!data) return Error::BadAddress;

    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, data->size()));
    if (!block) return Error::OutOfMemory;
    uint8_t* end = std::ranges::copy(*data, static_cast<uint8_t*>(GlobalLock(block.Get()))).out;
    if (IsTextFormat(format)) end[-1] = 0;
    GlobalUnlock(block.Get());

    if (!OpenClipboardPatiently(invocation.Cells())) return Error::None;
    const ScopeExit close(CloseClipboard);
    if (!(invocation.Int(3) & kKeepOtherFormats)) EmptyClipboard();
    if (SetClipboardData(format, block.Get())) {
        static_cast<void>(block.Release());  // It belongs to Windows now.
    } else {
        invocation.Cells().oleError = AsOleError(GetLastError());
    }
    return Error::None;
}

constexpr Builtin kClipboardBuiltins[] = {
    {Command::ClipboardRead, ClipboardRead},
    {Command::ClipboardWrite, ClipboardWrite},
};

}  // namespace

void RegisterClipboardBuiltins() { RegisterBuiltins(kClipboardBuiltins); }
