// Tells the parts of a macro line apart, for colouring.
//
// No token of the language spans lines, so each line is coloured when it is painted and nothing
// is stored with the text.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "platform/gui/edit_messages.h"

// The upper quarter of the code page holds the accented letters.
constexpr bool IsWordCharacter(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '@' || static_cast<uint8_t>(c) >= 0xC0;
}

class Lexer {
public:
    void Enable(bool enabled) { enabled_ = enabled; }
    void SetKeywords(KeywordSet set, std::string_view words);

    // One style for each character.
    std::vector<TextStyle> StyleLine(std::string_view line) const;

private:
    struct Token {
        TextStyle style;
        size_t length;
    };

    Token FirstToken(std::string_view text, char previous) const;
    TextStyle StyleOfWord(std::string_view word) const;

    bool enabled_ = false;
    std::set<std::string> flowWords_;
    std::set<std::string> commands_;
};
