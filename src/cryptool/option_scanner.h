// Takes a command line apart in the classic way: options first, several to a word if they like.
//
// In the list of letters, ":" behind a letter demands an argument, attached or as the next word,
// and "." allows an attached one. The options end at "--" or at the first word that is none.
#pragma once

#include <optional>
#include <span>
#include <string_view>

struct Option {
    static constexpr char kFaulty = '\0';  // The scanner has said what is wrong.

    char letter;
    std::string_view argument;
};

class OptionScanner {
public:
    // The words begin with the program's path.
    OptionScanner(std::span<char* const> words, std::string_view letters)
        : program_(words.front()), letters_(letters), words_(words.subspan(1)) {}

    // Nothing behind the last option.
    std::optional<Option> Next();

    // The words behind the options.
    std::span<char* const> Rest() const { return words_; }

private:
    std::string_view TakeWord();
    Option Complain(const char* problem, char letter) const;

    const char* program_;
    std::string_view letters_;
    std::span<char* const> words_;
    std::string_view pending_;  // What is left of the word being read.
};
