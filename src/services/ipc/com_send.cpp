// ComSend: one exchange with a serial port.

#include <array>

#include "base/numbers/number_text.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/status_cells.h"
#include "services/builtins.h"
#include "services/ipc/com_port.h"

namespace {

enum ComParameter { kPort, kData, kLength, kOptions, kBaud, kReadTimeout, kTerminator };

enum class ComOption : uint32_t {
    RtsCts = 0x001,
    DtrDsr = 0x002,
    XonXoff = 0x004,
    KeepOpen = 0x010,
    Release = 0x020,  // Closes a port that an earlier call has kept open.
    SecondSlot = 0x100,
    TwoStopBits = 0x200,
    NoWarnings = 0x800,
    EscapeCode = 0xF000,
    Parity = 0x70000,
};
DECLARE_FLAGS(ComOption);
using enum ComOption;

constexpr int kEscapeCodeShift = 12;
constexpr int kParityShift = 16;

constexpr uint32_t kPortNotAvailable = 0x80001001;
constexpr uint32_t kWriteFailed = 0x80001003;

constexpr int kLongestText = 255;

// A call shares its port, because a command can close the slot while a warning is shown.
std::array<std::shared_ptr<ComPort>, 2> g_ComPorts;

std::string Unescape(std::string_view text) {
    constexpr size_t kHexDigits = 2;
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i == text.size()) break;
        switch (text[i]) {
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'x':
                if (const auto digits = text.substr(i + 1, kHexDigits); !digits.empty()) {
                    bytes += static_cast<char>(ParseUnsigned(digits, 16).value);
                }
                i += kHexDigits;
                break;
            default: bytes += text[i];
        }
    }
    return bytes;
}

std::optional<std::string> BytesToSend(const Invocation& invocation) {
    const int32_t length = invocation.Int(kLength);
    if (length < 0 || !invocation.Address(kData)) return "";
    if (!invocation.ReadableBytes(kData, std::max(length, 1))) return std::nullopt;
    if (length > 0) return std::string(static_cast<const char*>(invocation.Address(kData)), length);
    const std::string_view text = invocation.Text(kData);
    return text.size() > kLongestText ? std::string(text) : Unescape(text);
}

LineSettings SettingsOf(const Invocation& invocation, Flags<ComOption> options) {
    return {.baud = invocation.UInt32(kBaud) != 0 ? invocation.UInt32(kBaud) : CBR_9600,
            .parity = static_cast<BYTE>((options & Parity).Bits() >> kParityShift),
            .twoStopBits = options.Has(TwoStopBits),
            .dtrDsr = options.Has(DtrDsr),
            .rtsCts = options.Has(RtsCts),
            .xonXoff = options.Has(XonXoff)};
}

// A macro that polls a missing port must leave the user time to stop it.
void WarnOfMissingPort(ComWarnings warnings) {
    constexpr ULONGLONG kQuietMs = 3000;
    static ULONGLONG quietUntil = 0;
    if (warnings == ComWarnings::Off || GetTickCount64() < quietUntil) return;
    ComWarning("Serial connector is not available!", warnings);
    quietUntil = GetTickCount64() + kQuietMs;
}

// The second try sends only what the first has left.
bool Send(ComPort& port, ByteView data, ComWarnings warnings) {
    if (!data.empty()) data = data.subspan(port.Write(data, ComWarnings::Off));
    return data.empty() || port.Write(data, warnings) == data.size();
}

uint32_t ReadReply(ResultCells& cells, ComPort& port, int32_t terminator, DWORD quietMs,
                   ComWarnings warnings) {
    const bool isCount = terminator < 0 && terminator >= -kLongestText;
    const bool isByte = terminator >= 0 && terminator <= UINT8_MAX;
    const std::string reply = port.ReadUntil(
        isCount ? -terminator : kLongestText,
        isByte ? std::optional<uint8_t>(terminator) : std::nullopt, quietMs, warnings);
    cells.SetStrResult(reply);
    return static_cast<uint32_t>(reply.size());
}

uint32_t Exchange(ComPort& port, const Invocation& invocation, ByteView data,
                  ComWarnings warnings) {
    const DWORD escapeCode =
        (invocation.Options<ComOption>(kOptions) & EscapeCode).Bits() >> kEscapeCodeShift;
    const bool escapes = escapeCode >= SETXOFF && escapeCode <= CLRBREAK;
    if (escapes) port.Escape(escapeCode);

    const uint32_t result = Send(port, data, warnings) ? 0 : kWriteFailed;
    if (const int32_t quietMs = invocation.Int(kReadTimeout); quietMs > 0) {
        return result != 0 ? result
                           : ReadReply(invocation.Cells(), port, invocation.Int(kTerminator),
                                       quietMs, warnings);
    }
    return escapes ? result | port.ModemStatus() : result;
}

// ComSend(port, data [, length, options, baud, read time-out, terminator])
Error ComSend(Invocation& invocation) {
    const auto options = invocation.Options<ComOption>(kOptions);
    const auto warnings = options.Has(NoWarnings) ? ComWarnings::Off : ComWarnings::On;
    const auto data = BytesToSend(invocation);
    if (!data) return Error::BadAddress;

    std::shared_ptr<ComPort>& slot = g_ComPorts[options.Has(SecondSlot)];
    const std::shared_ptr<ComPort> port =
        slot ? slot : ComPort::Open(invocation.Int(kPort), SettingsOf(invocation, options));
    if (!port) {
        WarnOfMissingPort(warnings);
        return invocation.Return(kPortNotAvailable);
    }
    if (options.Any(KeepOpen | Release)) slot = options.Has(KeepOpen) ? port : nullptr;
    return invocation.Return(Exchange(*port, invocation, AsBytes(*data), warnings));
}

void CloseAllComPorts() { g_ComPorts = {}; }

constexpr Builtin kSerialBuiltins[] = {
    {Command::ComSend, ComSend},
};

}  // namespace

void RegisterSerialBuiltins() {
    RegisterBuiltins(kSerialBuiltins);
    g_Lifecycle.releaseResources.Add(CloseAllComPorts);
}
