// Ini files: Quodra.ini, and those that hold Permanent variables or the viewer's settings.
//
// Every call goes to the file, so programs that share one see each other's changes.
#pragma once

#include <cstdint>
#include <string>

class IniFile {
public:
    // Give a full path: Windows looks for a bare name in its own folder.
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    // The whole value, however long, without blanks or a pair of quotes around it.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& fallback = {}) const;

    // Decimal, or hexadecimal after "0x". All 32 bits count; a value that is no number gives 0.
    int32_t GetInt(const std::string& section, const std::string& key, int32_t fallback) const;

    bool WriteString(const std::string& section, const std::string& key,
                     const std::string& value) const;
    bool WriteInt(const std::string& section, const std::string& key, int32_t value) const;
    bool DeleteKey(const std::string& section, const std::string& key) const;

private:
    std::string path_;
};

// Quodra.ini lies in the folder where the program was started, so each project can have its own.
std::string MakeIniPath();
inline IniFile ProgramIni() { return IniFile(MakeIniPath()); }
