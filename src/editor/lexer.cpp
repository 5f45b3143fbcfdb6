#include "editor/lexer.h"

#include <algorithm>

namespace {

constexpr std::string_view kOperators = "+-*/\\^=<>&|!?#$%~.,:'()[]{}";

std::string Lowered(std::string_view word) {
    std::string lowered(word);
    std::ranges::transform(lowered, lowered.begin(), ToLower);
    return lowered;
}

size_t WordEnd(std::string_view text, size_t from) {
    return std::find_if_not(text.begin() + from, text.end(), IsWordCharacter) - text.begin();
}

bool IsDigitAt(std::string_view text, size_t index) {
    return index < text.size() && IsDigit(text[index]);
}

// Letters belong to a number: they are its base, its hexadecimal digits, its exponent or unit.
size_t NumberLength(std::string_view text) {
    size_t length = WordEnd(text, 0);
    const std::string_view rest = text.substr(length);
    if (rest.starts_with('.') && !rest.starts_with("..")) length = WordEnd(text, length + 1);

    const bool signedExponent = !StartsWithNoCase(text, "0x") && IsDigitAt(text, length + 1) &&
                                ToLower(text[length - 1]) == 'e' &&
                                (text[length] == '+' || text[length] == '-');
    return signedExponent ? WordEnd(text, length + 1) : length;
}

}  // namespace

void Lexer::SetKeywords(KeywordSet set, std::string_view words) {
    if (set != KeywordSet::Flow && set != KeywordSet::Commands) return;
    auto& keywords = set == KeywordSet::Flow ? flowWords_ : commands_;
    keywords.clear();
    for (size_t start = 0; start < words.size();) {
        const size_t end = std::min(words.find(' ', start), words.size());
        keywords.insert(Lowered(words.substr(start, end - start)));
        start = end + 1;
    }
}

std::vector<TextStyle> Lexer::StyleLine(std::string_view line) const {
    if (!enabled_) return std::vector(line.size(), TextStyle::Plain);
    std::vector<TextStyle> styles;
    styles.reserve(line.size());
    int openBrackets = 0;
    for (size_t done = 0; done < line.size(); done = styles.size()) {
        const char first = line[done];
        openBrackets = std::max(openBrackets + (first == '[') - (first == ']'), 0);
        const bool endsMatrixRow = first == ';' && openBrackets > 0;
        const Token token = endsMatrixRow
                                ? Token{TextStyle::Operator, 1}
                                : FirstToken(line.substr(done), done > 0 ? line[done - 1] : ' ');
        styles.insert(styles.end(), token.length, token.style);
    }
    return styles;
}

Lexer::Token Lexer::FirstToken(std::string_view text, char previous) const {
    const char first = text[0];
    if (first == ';') return {TextStyle::Comment, text.size()};
    if (first == '"') return {TextStyle::String, std::min(text.find('"', 1), text.size() - 1) + 1};

    // Behind an operand the apostrophe transposes it.
    const bool afterOperand = IsWordCharacter(previous) || previous == ')' || previous == ']';
    if (first == '\'' && !afterOperand && text.size() > 2 && text[2] == '\'') {
        return {TextStyle::Character, 3};
    }
    if (IsDigit(first) || (first == '.' && previous != '.' && IsDigitAt(text, 1))) {
        return {TextStyle::Number, NumberLength(text)};
    }
    if (IsWordCharacter(first) || first == '!') {
        const size_t length = WordEnd(text, 1);
        const TextStyle style = StyleOfWord(text.substr(0, length));
        if (first != '!' || style != TextStyle::Plain) return {style, length};
    }
    return {kOperators.find(first) == kOperators.npos ? TextStyle::Plain : TextStyle::Operator, 1};
}

TextStyle Lexer::StyleOfWord(std::string_view word) const {
    const std::string lowered = Lowered(word);
    if (flowWords_.contains(lowered)) return TextStyle::FlowWord;
    return commands_.contains(lowered) ? TextStyle::Command : TextStyle::Plain;
}
