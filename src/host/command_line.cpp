#include "host/command_line.h"

#include "interp/run/calls/macro_request.h"

namespace {

constexpr std::string_view kAnyMacroPrefix = "*?";
constexpr std::string_view kLongPathPrefix = R"(\\?\)";

// What follows the closing quote is dropped.
std::string_view Unquoted(std::string_view line) {
    if (!line.starts_with('"')) return line;
    line.remove_prefix(1);
    return line.substr(0, line.rfind('"'));
}

bool RemovePrefix(std::string_view& text, std::string_view prefix) {
    const bool found = text.starts_with(prefix);
    if (found) text.remove_prefix(prefix.size());
    return found;
}

CommandLine SplitAtSeparators(std::string_view text) {
    const size_t nameEnd =
        text.find_first_of("|*?", text.starts_with(kLongPathPrefix) ? kLongPathPrefix.size() : 0);
    CommandLine parts{std::string(text.substr(0, nameEnd))};
    if (nameEnd == text.npos) return parts;

    const std::string_view rest = text.substr(nameEnd + 1);
    if (text[nameEnd] == '?') {
        parts.arguments = rest;
        return parts;
    }
    const size_t labelEnd = rest.find(rest.find('|') != rest.npos ? '|' : '*');
    parts.label = rest.substr(0, std::min(labelEnd, kMaxStartLabel));
    if (labelEnd != rest.npos) parts.arguments = rest.substr(labelEnd + 1);
    return parts;
}

}  // namespace

CommandLine SplitCommandLine(std::string_view line, bool programHasOwnMacro) {
    bool runsAnyMacro = RemovePrefix(line, kAnyMacroPrefix) || !programHasOwnMacro;
    std::string_view text = Unquoted(line);
    runsAnyMacro |= RemovePrefix(text, kAnyMacroPrefix);

    if (!runsAnyMacro && !text.starts_with('|')) return {.arguments = std::string(line)};
    return text.starts_with(':') ? CommandLine{std::string(text)} : SplitAtSeparators(text);
}
