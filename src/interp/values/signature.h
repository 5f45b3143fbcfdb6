// A signature, read once: which parameters a built-in takes, one slot for each.
//
// resources/commands.txt gives every built-in its signature as a short text such as "vs.l", and
// interp/parse/parameters.h explains its letters and marks. This record is that text taken apart,
// so that the parameter parser, the caches, the dispatcher and the debugger ask it, not the text.
// The language tables read the signatures of all built-ins at start-up (BuiltinSignature); a
// signature that the interpreter makes itself, such as that of a declared function, is read where
// it is used.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "base/ascii.h"

// The letters that stand for a parameter. "!" stands for one whose letter the text of the call
// gives.
constexpr bool IsSignatureLetter(char c) {
    return std::string_view("vnmilbrfpskac").find(ToLower(c)) != std::string_view::npos;
}

constexpr bool IsSlotLetter(char c) { return c == '$' || c == '!' || IsSignatureLetter(c); }

// The letters written in a signature, known or not; a "!" is none.
constexpr size_t CountLetters(std::string_view signature) {
    return std::ranges::count_if(signature, [](char c) { return IsLetter(c) || c == '$'; });
}

// The marks ";" and "!x" end the parameters, and the built-in reads what follows them itself.
constexpr std::string_view ParametersPart(std::string_view signature) {
    const size_t semicolon = signature.find(';');
    return signature.substr(0, std::min(semicolon, signature.find("!x")));
}

// Without initial values, so that a signature read for one call costs no more than its letters.
struct SignatureSlot {
    char letter;           // As written: "M" is "m" only read. NUL beyond the last slot.
    bool isOptional;       // A "." stands somewhere before it.
    bool isAnyKind;        // A "?" stands between the slot before and this one.
    bool hasWideIntegers;  // An "=", "<" or ">" stands somewhere before it.

    char Lower() const { return ToLower(letter); }
};

class Signature {
public:
    // More than any signature has: the longest that a declaration can give has 43 letters.
    static constexpr size_t kMaxSlots = 48;

    Signature() = default;
    explicit Signature(std::string_view text);

    std::string_view Text() const { return text_; }
    std::span<const SignatureSlot> Slots() const { return {slots_.data(), count_}; }
    size_t Count() const { return count_; }

    // Beyond the last slot, one without a letter.
    const SignatureSlot& operator[](size_t k) const { return k < count_ ? slots_[k] : kNoSlot; }

    // Whether ";" or "!x" ends the parameters, so that text may follow the last one.
    bool LeavesRest() const { return leavesRest_; }

    // A function with one letter at most takes a single operand for its argument unless the
    // argument is bracketed.
    size_t LetterCount() const { return letterCount_; }

private:
    static constexpr SignatureSlot kNoSlot{};

    std::string_view text_;
    std::array<SignatureSlot, kMaxSlots> slots_;  // The first count_ are set.
    size_t count_ = 0;
    size_t letterCount_ = 0;
    bool leavesRest_ = false;
};
