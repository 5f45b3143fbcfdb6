/*
 * Builds a sample call from a built-in's signature by putting a placeholder, chosen by the slot's
 * letter, in the place of each required parameter.
 */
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
        case 'p': return "0";
        default: return {letter};
    }
}

}  // namespace

std::string FormatCommandText(Command command) {
    const std::string name(KeywordName(command));
    if (name.empty()) return {};

    std::string parameters;
    for (const SignatureSlot& slot : BuiltinSignature(command).Slots()) {
        // Ends the sample at the first optional slot, whatever follows it.
        if (slot.isOptional) break;
        // Such a slot adds neither a value nor a comma.
        if (slot.letter == '!') continue;
        if (!parameters.empty()) parameters += ',';
        parameters += BlankValue(slot.letter);
    }
    if (IsFunction(command)) return name + '(' + parameters + ')';
    return parameters.empty() ? name : name + ' ' + parameters;
}
