#include "ide/builder/project.h"

#include <algorithm>

#include "base/ascii.h"

namespace {

constexpr size_t kMaxTagLength = 14;
constexpr char kLineEnds[] = "\r\n";

std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of(kLineEnds));
}

// A tag may be cut short: <I> is <ICON>. `text` reaches to the next tag.
void ApplyTag(ParsedProject& project, std::string_view tag, std::string_view text) {
    const auto is = [tag](std::string_view keyword) { return StartsWithNoCase(keyword, tag); };
    text.remove_prefix(std::min(text.find_first_not_of("\r\n \t"), text.size()));
    const std::string_view value = FirstLine(text);
    const bool on = !value.starts_with('0');

    BuildSettings& settings = project.settings;
    if (is("SOURCE")) {
        settings.sources = text;
    } else if (is("ICON")) {
        settings.icon = value;
    } else if (is("OUT")) {
        settings.output = value;
    } else if (is("ENCRYPT")) {
        settings.scramble = on;
    } else if (is("COMPRESS")) {
        settings.compress = on;
    } else if (is("64BIT")) {
        settings.want64 = on;
        project.names64Bit = true;
    } else if (is("HOST")) {
        settings.customRuntime = value;
        settings.useCustomRuntime = !EqualsNoCase(value, kStandardRuntime);
    }
}

std::string_view TakeUpToTag(std::string_view& text) {
    const std::string_view taken = text.substr(0, text.find('<'));
    text.remove_prefix(taken.size());
    return taken;
}

}  // namespace

std::string BuildSettings::MainMacro() const { return std::string(TrimBlanks(FirstLine(sources))); }

std::vector<std::string> BuildSettings::SourcePaths() const {
    std::vector<std::string> paths;
    for (std::string_view rest = sources; !rest.empty();) {
        const std::string_view line = FirstLine(rest);
        if (!TrimBlanks(line).empty()) paths.emplace_back(TrimBlanks(line));
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    }
    return paths;
}

std::string BuildSettings::RuntimePath() const {
    return GetRuntimePath(useCustomRuntime ? customRuntime : kStandardRuntime, want64);
}

ParsedProject ParseProject(std::string_view text) {
    ParsedProject project{.damaged = text.find('\0') != text.npos};
    text = text.substr(0, text.find('\0'));
    project.settings.sources = TakeUpToTag(text);
    while (!text.empty()) {
        const size_t close = text.find('>');
        if (close == text.npos || close - 1 > kMaxTagLength) break;
        const std::string_view tag = text.substr(1, close - 1);
        text.remove_prefix(close + 1);
        ApplyTag(project, tag, TakeUpToTag(text));
    }
    project.damaged |= !text.empty() || project.settings.MainMacro().empty();
    return project;
}

std::string FormatProject(const BuildSettings& settings) {
    std::string text = settings.sources;
    const auto addTag = [&](std::string_view tag, std::string_view value) {
        text.append(tag).append(value).append(kLineEnds);
    };
    if (!text.ends_with('\n')) text += kLineEnds;
    addTag("<ICON>", settings.icon);
    addTag("<OUT>", settings.output);
    addTag("<ENCRYPT>", settings.scramble ? "1" : "0");
    addTag("<COMPRESS>", settings.compress ? "1" : "0");
    if (settings.want64) addTag("<64Bit>", "1");
    if (settings.useCustomRuntime) addTag("<HOST>", settings.customRuntime);
    return text;
}
