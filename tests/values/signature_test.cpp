/*
 * Parses signature texts into slots, writes the slots back through Spell and SpellSlots, and
 * compares the result with tables of expected texts. The tests on built-ins load the language
 * tables first, because the signatures they examine come from there. They also check that a
 * built-in's signature is found by the address of its text, not by its characters.
 */
#include "interp/values/signature.h"

#include <gtest/gtest.h>

#include <string>

#include "interp/values/language_tables.h"

namespace {

// A slot written back as text: its letter, with "." for optional, "?" for any kind and "=" for wide
// integers in front.
std::string Spell(const SignatureSlot& slot) {
    std::string text;
    if (slot.isOptional) text += '.';
    if (slot.isAnyKind) text += '?';
    if (slot.hasWideIntegers) text += '=';
    return text + slot.letter;
}

std::string SpellSlots(const Signature& signature) {
    std::string text;
    for (const SignatureSlot& slot : signature.Slots())
        text += (text.empty() ? "" : " ") + Spell(slot);
    return text;
}

TEST(Signature, TakesTheTextApart) {
    struct Case {
        std::string_view text;
        std::string_view slots;
        bool leavesRest;
        size_t letters;
    };
    // A "." holds for the slots after it, while "?" holds for the next letter alone: "Ml.lll?m"
    // gives three plain optional slots and then ".?m".
    const Case cases[] = {
        {"", "", false, 0},
        {"vf", "v f", false, 2},
        {"f.l", "f .l", false, 2},
        {"m?f", "m ?f", false, 2},
        {".?f?l?s", ".?f .?l .?s", false, 3},
        {"Ml.lll?m", "M l .l .l .l .?m", false, 6},
        {"$s", "$ s", false, 2},
        {"&", "", false, 0},            // End and Else: a mark, no parameter
        {"l<ii", "l =i =i", false, 3},  // the wide integers hold from the mark on
        {"=p.l", "=p .=l", false, 2},
        {"l!", "l !", false, 1},  // "!" is no letter of its own
        {"ll;#", "l l", true, 2},
        {"l!xll", "l", true, 4},   // the letters behind "!x" are the built-in's own
        {"lwf", "l f", false, 3},  // an unknown letter stands for nothing
    };
    for (const Case& c : cases) {
        const Signature signature(c.text);
        EXPECT_EQ(SpellSlots(signature), c.slots) << c.text;
        EXPECT_EQ(signature.LeavesRest(), c.leavesRest) << c.text;
        EXPECT_EQ(signature.LetterCount(), c.letters) << c.text;
        // The slot one past the last can be read and has a zero letter.
        EXPECT_EQ(signature[signature.Count()].letter, '\0') << c.text;
    }
}

TEST(Signature, EveryBuiltinUsesOnlyKnownLetters) {
    ASSERT_EQ(LoadLanguageTables(), Error::None);
    for (int number = 0; number <= static_cast<int>(kLastFunction); ++number) {
        const Signature& signature = BuiltinSignature(static_cast<Command>(number));
        size_t letters = 0;
        // "!" makes a slot but is left out of LetterCount, so it is skipped here too. An unknown
        // letter is counted but makes no slot, so "lwf" would give 2 against 3 and fail.
        for (const SignatureSlot& slot : signature.Slots()) letters += slot.letter != '!';
        EXPECT_EQ(letters, signature.LetterCount()) << signature.Text();
        EXPECT_FALSE(signature.LeavesRest()) << signature.Text();
    }
    EXPECT_EQ(SpellSlots(BuiltinSignature(Command::Pause)), "f .l");
    EXPECT_EQ(SpellSlots(BuiltinSignature(Command::End)), "");
    EXPECT_EQ(BuiltinSignature(Command::Assign).Count(), 0u);
}

TEST(Signature, ABuiltinsTextIsKnownByItsAddress) {
    ASSERT_EQ(LoadLanguageTables(), Error::None);
    EXPECT_EQ(FindBuiltinSignature(KeywordSignature(Command::Pause)),
              &BuiltinSignature(Command::Pause));
    EXPECT_EQ(FindBuiltinSignature(KeywordSignature(Command::Stop)),
              &BuiltinSignature(Command::Stop));
    // The copy has the same characters at another address. The substr below points into the right
    // text, but not at its start.
    const std::string copy(KeywordSignature(Command::Pause));
    EXPECT_EQ(FindBuiltinSignature(copy), nullptr);
    EXPECT_EQ(FindBuiltinSignature(KeywordSignature(Command::Pause).substr(1)), nullptr);
    EXPECT_EQ(FindBuiltinSignature(KeywordSignature(Command::Assign)), nullptr);
}

}  // namespace
