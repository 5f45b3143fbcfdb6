// An open serial port. Its operations are overlapped, but each is waited for at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "platform/handle.h"

// There are always eight data bits.
struct LineSettings {
    DWORD baud = CBR_9600;
    BYTE parity = NOPARITY;
    bool twoStopBits = false;
    bool dtrDsr = false;
    bool rtsCts = false;
    bool xonXoff = false;
};

// Whether trouble on the line is shown to the user, as "<CE-code>".
enum class ComWarnings { Off, On };

void ComWarning(const std::string& text, ComWarnings warnings);

class ComPort {
public:
    // Raises DTR. Null if the port is missing or in use, or does not take the settings.
    static std::unique_ptr<ComPort> Open(int number, const LineSettings& settings);
    ~ComPort();

    // SETRTS, CLRDTR and the other codes of EscapeCommFunction.
    void Escape(DWORD code);

    // MS_CTS_ON, MS_DSR_ON, MS_RING_ON and MS_RLSD_ON.
    DWORD ModemStatus();

    // Gives the number of bytes that went out.
    size_t Write(ByteView data, ComWarnings warnings);

    // Reads up to `most` bytes, up to and with the terminator, or until the line has been quiet for
    // the given time.
    std::string ReadUntil(size_t most, std::optional<uint8_t> terminator, DWORD quietMs,
                          ComWarnings warnings);

private:
    ComPort() = default;
    bool Configure(const LineSettings& settings);
    std::optional<uint8_t> ReadByte(ComWarnings warnings);
    DWORD Finish(BOOL completed, OVERLAPPED& operation, ComWarnings warnings);

    FileHandle file_;
    KernelHandle done_;
};
