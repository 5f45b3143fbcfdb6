// What the builder is to do, and the project file (*.xtp) in which that is kept.
//
// The file is the list of sources, one a line, followed by tags with their values:
//
//     C:\work\report.mac
//     C:\work\tables.mac
//     <ICON>C:\work\report.ico
//     <OUT>C:\work\report64.exe
//     <ENCRYPT>1
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ide/separate_process.h"

struct BuildSettings {
    std::string sources;  // One a line. The first is the main macro.
    std::string icon;
    std::string output;
    bool scramble = true;
    bool compress = true;
    bool want64 = true;
    bool useCustomRuntime = false;
    std::string customRuntime = kCustomRuntime;

    // Empty if the first line is.
    std::string MainMacro() const;

    // Without blanks around them, and without the empty lines.
    std::vector<std::string> SourcePaths() const;

    std::string RuntimePath() const;
};

struct ParsedProject {
    BuildSettings settings;  // Whatever the file does not give has its default.
    bool names64Bit = false;
    bool damaged = false;  // The settings are then those before the damage.
};

ParsedProject ParseProject(std::string_view text);
std::string FormatProject(const BuildSettings& settings);
