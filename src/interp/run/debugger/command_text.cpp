#include "interp/run/debugger/command_text.h"

namespace {

std::string BlankValue(char letter) {
    switch (letter) {
        case '$': return "s";
        case 'b': return "off";
        case 's': return "\"\"";
        case 'f':
        case 'i':
        case 'l':
        case 'p':
        case 'w': return "0";
        default: return {letter};
    }
}

}  // namespace

std::string FormatCommandText(Command command) {
    const std::string name(KeywordName(command));
    if (name.empty()) return {};

    const std::string_view signature = KeywordSignature(command);
    std::string parameters;
    for (const char letter : signature.substr(0, signature.find_first_of(".;"))) {
        if (letter == '?' || letter == '!' || letter == '&') continue;
        if (!parameters.empty()) parameters += ',';
        parameters += BlankValue(letter);
    }
    if (IsFunction(command)) return name + '(' + parameters + ')';
    return parameters.empty() ? name : name + ' ' + parameters;
}
