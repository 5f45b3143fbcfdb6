#include "services/ipc/com_port.h"

#include "base/numbers/number_text.h"
#include "interp/host.h"

namespace {

constexpr DWORD kQueueSize = 4096;
constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

constexpr COMMTIMEOUTS kTimeouts = {.ReadIntervalTimeout = MAXDWORD,
                                    .ReadTotalTimeoutMultiplier = 0,
                                    .ReadTotalTimeoutConstant = 1000,
                                    .WriteTotalTimeoutMultiplier = 2,
                                    .WriteTotalTimeoutConstant = 5000};

}  // namespace

void ComWarning(const std::string& text, ComWarnings warnings) {
    if (warnings == ComWarnings::On)
        g_Host->ShowBox(GetActiveWindow(), text, "Error", MB_ICONWARNING);
}

std::unique_ptr<ComPort> ComPort::Open(int number, const LineSettings& settings) {
    std::unique_ptr<ComPort> port(new ComPort);
    port->done_.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    port->file_.Reset(CreateFileA(Format("\\\\.\\COM%d", number).c_str(),
                                  GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OVERLAPPED, nullptr));
    if (!port->done_ || !port->file_ || !port->Configure(settings)) return nullptr;
    port->Escape(SETDTR);
    return port;
}

ComPort::~ComPort() {
    if (!file_) return;
    SetCommMask(file_.Get(), 0);
    Escape(CLRDTR);
    PurgeComm(file_.Get(), kPurgeAll);
}

bool ComPort::Configure(const LineSettings& settings) {
    constexpr WORD kFlowLimit = 100;
    constexpr char kXon = 0x11, kXoff = 0x13;

    COMMTIMEOUTS timeouts = kTimeouts;
    SetCommMask(file_.Get(), EV_RXCHAR);
    SetupComm(file_.Get(), kQueueSize, kQueueSize);
    PurgeComm(file_.Get(), kPurgeAll);
    SetCommTimeouts(file_.Get(), &timeouts);

    DCB line{.DCBlength = sizeof line};
    GetCommState(file_.Get(), &line);
    line.BaudRate = settings.baud;
    line.ByteSize = 8;
    line.Parity = settings.parity;
    line.StopBits = settings.twoStopBits ? TWOSTOPBITS : ONESTOPBIT;
    line.fBinary = line.fParity = TRUE;
    line.fOutxDsrFlow = settings.dtrDsr;
    line.fDtrControl = settings.dtrDsr ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
    line.fOutxCtsFlow = settings.rtsCts;
    line.fRtsControl = settings.rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    line.fInX = line.fOutX = settings.xonXoff;
    line.XonLim = line.XoffLim = kFlowLimit;
    line.XonChar = kXon;
    line.XoffChar = kXoff;
    return SetCommState(file_.Get(), &line);
}

void ComPort::Escape(DWORD code) { EscapeCommFunction(file_.Get(), code); }

DWORD ComPort::ModemStatus() {
    DWORD status = 0;
    return GetCommModemStatus(file_.Get(), &status) ? status : 0;
}

size_t ComPort::Write(ByteView data, ComWarnings warnings) {
    OVERLAPPED operation{.hEvent = done_.Get()};
    const auto size = static_cast<DWORD>(data.size());
    return Finish(WriteFile(file_.Get(), data.data(), size, nullptr, &operation), operation,
                  warnings);
}

std::string ComPort::ReadUntil(size_t most, std::optional<uint8_t> terminator, DWORD quietMs,
                               ComWarnings warnings) {
    std::string text;
    for (DWORD lastHeard = GetTickCount(); text.size() < most;) {
        if (const auto byte = ReadByte(warnings)) {
            text += static_cast<char>(*byte);
            if (byte == terminator) break;
            lastHeard = GetTickCount();
        } else if (GetTickCount() - lastHeard >= quietMs) {
            break;
        } else {
            Sleep(1);
        }
    }
    return text;
}

std::optional<uint8_t> ComPort::ReadByte(ComWarnings warnings) {
    DWORD lineErrors = 0;
    COMSTAT queues{};
    if (!ClearCommError(file_.Get(), &lineErrors, &queues) || queues.cbInQue == 0) return {};

    uint8_t byte = 0;
    OVERLAPPED operation{.hEvent = done_.Get()};
    const BOOL completed = ReadFile(file_.Get(), &byte, 1, nullptr, &operation);
    return Finish(completed, operation, warnings) == 1 ? std::optional(byte) : std::nullopt;
}

// Waits for an operation that has just been started, and gives the bytes that it moved.
DWORD ComPort::Finish(BOOL completed, OVERLAPPED& operation, ComWarnings warnings) {
    const bool started = completed || GetLastError() == ERROR_IO_PENDING;
    DWORD moved = 0;
    if (started && GetOverlappedResult(file_.Get(), &operation, &moved, TRUE)) return moved;

    const DWORD error = GetLastError();
    DWORD lineErrors = 0;
    ClearCommError(file_.Get(), &lineErrors, nullptr);
    if (started) ComWarning(Format("<CE-%lu>", error), warnings);
    if (lineErrors != 0)
        ComWarning(Format(started ? "<CE-%lu>" : "<CE-%lx>", lineErrors), warnings);
    return moved;
}
