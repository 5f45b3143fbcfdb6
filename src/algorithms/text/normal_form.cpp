#include "algorithms/text/normal_form.h"

#include "algorithms/text/accents.h"
#include "base/ascii.h"

namespace {

constexpr char Fold(char c) {
    switch (c) {
        case '.':
        case '_': return ' ';
        case '`':
        case '\x92': return '\'';
        case '\x95':
        case '\x96': return '-';
        default: return ToLower(WithoutAccent(c));
    }
}

constexpr bool IsPunctuation(uint8_t c) {
    constexpr uint8_t kFirstAccentedLetter = 0xC0;
    if (c == '\0' || c == '\r' || c == '\n') return false;
    return c < '0' || (c >= ':' && c <= '?') || (c >= '{' && c < kFirstAccentedLetter);
}

}  // namespace

size_t NormalForm::NextKept(size_t at) const {
    while (at < text_.size() && !IsKept(at)) ++at;
    return at;
}

std::optional<size_t> NormalForm::KeptBefore(size_t at) const {
    while (at > 0) {
        if (IsKept(--at)) return at;
    }
    return std::nullopt;
}

char NormalForm::Read(size_t& at) const {
    at = NextKept(at);
    if (at >= text_.size()) return '\0';
    const char c = Folded(at++);
    at += IsSecondLetter(at);
    return c;
}

std::string NormalForm::Text() const {
    std::string normal;
    for (size_t at = 0; const char c = Read(at);) normal += c;
    return normal;
}

std::optional<size_t> NormalForm::EndOfMatch(size_t at, std::string_view normal) const {
    for (const char wanted : normal) {
        if (Read(at) != wanted) return std::nullopt;
    }
    return at;
}

char NormalForm::Folded(size_t at) const {
    return spacing_ == Spacing::NoPunctuation && IsPunctuation(text_[at]) ? ' ' : Fold(text_[at]);
}

// NUL outside the text, also for a place that has wrapped around below 0.
char NormalForm::LowerAt(size_t at) const { return at < text_.size() ? ToLower(text_[at]) : '\0'; }

// Three or more "s" in a row are left as they are. An "e" also follows an accented vowel, so that
// "oe" after an "o" with a tilde is spelt the same as after a plain one.
bool NormalForm::IsSecondLetter(size_t at) const {
    const char c = LowerAt(at), before = LowerAt(at - 1);
    if (c == 'e') {
        const char vowel = at - 1 < text_.size() ? Fold(text_[at - 1]) : '\0';
        return vowel == 'a' || vowel == 'o' || vowel == 'u';
    }
    return c == 's' && before == 's' && LowerAt(at - 2) != 's' && LowerAt(at + 1) != 's';
}

bool NormalForm::IsKept(size_t at) const {
    if (Folded(at) != ' ') return !IsSecondLetter(at);
    return spacing_ == Spacing::SingleBlanks && (at == 0 || Folded(at - 1) != ' ');
}

size_t MatchNormalForm(std::string_view text, size_t at, std::string_view normal, Spacing spacing) {
    if (at > text.size()) return 0;
    if (const auto end = NormalForm(text, spacing).EndOfMatch(at, normal)) return *end - at;
    return NormalForm(text.substr(at), spacing).EndOfMatch(0, normal).value_or(0);
}
