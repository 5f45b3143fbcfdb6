#include "interp/run/calls/formals.h"

Error ReadFormalList(std::string_view text, FormalList& list) {
    if (text.starts_with('(')) {
        const Cursor close = MatchBracket(text.data());
        if (!close) return Error::BadBracket;
        text = {text.data() + 1, close};
    }
    for (Cursor formal = AfterBlanks(text.data()); formal < text.data() + text.size();) {
        const bool byReference = Accept(formal, '&');
        const std::string_view name = IdentifierAt(formal);
        if (name.empty() || IsDigit(*formal)) return Error::BadSymbolName;
        list.formals.push_back({std::string(name), byReference});
        formal = AfterBlanks(name.end());
        Accept(formal, ',');
    }
    return Error::None;
}
