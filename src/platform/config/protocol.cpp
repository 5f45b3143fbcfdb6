/*
 * Appends log lines to the file whose path InitProtocol has worked out. The empty path doubles as
 * the off switch, so lines written before that call are dropped.
 */
#include "platform/config/protocol.h"

#include "base/scoped.h"
#include "platform/config/ini_file.h"
#include "platform/files/file.h"

#include <cstdio>

namespace {

std::string g_LogPath;  // empty while the protocol is off

std::string TimeStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d, %02d:%02d:%02d.%03d: ", now.wDay, now.wMonth,
                  now.wYear, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return text;
}

void AppendLine(std::string prefix, std::string_view message) {
    // Declared before the file, so that it runs after the file is closed and a caller can log
    // between a failed call and its own GetLastError.
    const ScopeExit keepLastError([error = GetLastError()] { SetLastError(error); });
    File file;
    if (file.Open(g_LogPath, File::Access::Append, File::Share::DenyNone,
                  File::Creation::CreateOrKeep)) {
        (void)file.Write(AsBytes(prefix.append(message).append("\r\n")));
    }
}

}  // namespace

void InitProtocol() {
    const std::string iniPath = MakeIniPath();
    const bool on = IniFile(iniPath).GetInt("Protocol", "WriteProtocol", 0) != 0;
    // Only the last dot counts: C:\My.App\Quodra.ini gives C:\My.App\Quodra.lst.
    g_LogPath = on ? iniPath.substr(0, iniPath.rfind('.')) + ".lst" : std::string();
}

bool IsProtocolOn() { return !g_LogPath.empty(); }

void ProtocolWrite(std::string_view message) {
    if (IsProtocolOn()) AppendLine(TimeStamp(), message);
}

void ProtocolWriteRaw(std::string_view message) {
    if (IsProtocolOn()) AppendLine({}, message);
}
