#include "cryptool/option_scanner.h"

#include <cstdio>
#include <utility>

std::string_view OptionScanner::TakeWord() {
    const std::string_view word = words_.front();
    words_ = words_.subspan(1);
    return word;
}

Option OptionScanner::Complain(const char* problem, char letter) const {
    std::fprintf(stderr, "%s: %s -- %c\n", program_, problem, letter);
    return {Option::kFaulty};
}

std::optional<Option> OptionScanner::Next() {
    if (pending_.empty()) {
        if (words_.empty() || words_[0][0] != '-' || words_[0][1] == '\0') return std::nullopt;
        const std::string_view word = TakeWord();
        if (word == "--") return std::nullopt;
        pending_ = word.substr(1);
    }
    const char letter = pending_.front();
    pending_.remove_prefix(1);

    const size_t position = letters_.find(letter);
    if (letter == ':' || position == letters_.npos) return Complain("illegal option", letter);
    const std::string_view mark = letters_.substr(position + 1, 1);
    if (mark != ":" && mark != ".") return Option{letter};

    if (!pending_.empty() || mark == ".") return Option{letter, std::exchange(pending_, {})};
    if (words_.empty()) return Complain("option requires an argument", letter);
    return Option{letter, TakeWord()};
}
