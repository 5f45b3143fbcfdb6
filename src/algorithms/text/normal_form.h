// The normal form of a text, in which the usual ways of spelling it become one.
//
// Letters lose their case and their accents; "ae", "oe", "ue" and "ss" count as the one letter that
// they stand for; "." and "_" are blanks, and a run of blanks is one blank.
//
// Whether a character is kept depends on its neighbours alone, so the normal form of a long text
// can be read from any place, in either direction, without being built.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class Spacing {
    SingleBlanks,
    NoBlanks,
    NoPunctuation,  // Nor blanks. Line ends stay.
};

class NormalForm {
public:
    NormalForm(std::string_view text, Spacing spacing) : text_(text), spacing_(spacing) {}

    // The first place from `at` on whose character is kept, or else the length of the text.
    size_t NextKept(size_t at) const;
    std::optional<size_t> KeptBefore(size_t at) const;

    // The next character of the normal form, or NUL at the end. `at` moves behind its spelling.
    char Read(size_t& at) const;

    std::string Text() const;

    // Where the spelling of `normal` ends, if it begins at `at`.
    std::optional<size_t> EndOfMatch(size_t at, std::string_view normal) const;

private:
    char Folded(size_t at) const;
    char LowerAt(size_t at) const;
    bool IsSecondLetter(size_t at) const;
    bool IsKept(size_t at) const;

    std::string_view text_;
    Spacing spacing_;
};

// How many characters of the text, from `at` on, spell `normal`; 0 if they do not. The match may
// also begin with the second letter of a pair.
size_t MatchNormalForm(std::string_view text, size_t at, std::string_view normal, Spacing spacing);
