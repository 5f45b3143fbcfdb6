/*
 * Reads and writes single ini values through the Windows profile functions. An object keeps
 * nothing but its path between calls. Numbers travel as text, so GetInt and WriteInt rest on
 * GetString and WriteString, and a missing number takes the same way as a stored one.
 */
#include "platform/config/ini_file.h"

#include "base/ascii.h"
#include "platform/files/program_folders.h"
#include "platform/wide_text.h"
#include "platform/win32.h"

#include <cstdlib>

namespace {

constexpr size_t kUsualValueSize = 256;

}  // namespace

std::string IniFile::GetString(const std::string& section, const std::string& key,
                               const std::string& fallback) const {
    // Windows does not tell the length of a value; a full buffer means that it may have been cut.
    for (std::string value(kUsualValueSize, '\0');; value.resize(2 * value.size())) {
        const DWORD length =
            GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), value.data(),
                                     value.size(), path_.c_str());
        // A cut value fills the buffer up to the closing null. With 256 bytes, a length of 254 is
        // accepted, while 255 may be a cut value and is read again with 512.
        if (length + 1 < value.size()) return value.substr(0, length);
    }
}

int32_t IniFile::GetInt(const std::string& section, const std::string& key,
                        int32_t fallback) const {
    const std::string text = GetString(section, key, std::to_string(fallback));
    // A minus sign wraps around in strtoul, so "-2" comes back as -2, and "0xFFFFFFFF" gives -1.
    return std::strtoul(text.c_str(), nullptr, StartsWithNoCase(text, "0x") ? 16 : 10);
}

bool IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) const {
    // The ANSI form loses a value of more than 32767 characters.
    return WritePrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(),
                                      AnsiToWide(value).c_str(), AnsiToWide(path_).c_str());
}

bool IniFile::WriteInt(const std::string& section, const std::string& key, int32_t value) const {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::DeleteKey(const std::string& section, const std::string& key) const {
    // A null value makes Windows remove the key itself.
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path_.c_str());
}

std::string MakeIniPath() {
    SettleProgramFolders();
    // The name is appended as it is, so both folders must end in a separator.
    return (g_StartDir.empty() ? g_ProgramDir : g_StartDir) + "Quodra.ini";
}
