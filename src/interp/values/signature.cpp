/*
 * Splits a signature in one pass: marks gather in a running record, which a letter copies into the
 * next slot.
 */
#include "interp/values/signature.h"

Signature::Signature(std::string_view text) : text_(text) {
    const std::string_view parameters = ParametersPart(text);
    SignatureSlot marks{};
    for (const char c : parameters) {
        if (IsSlotLetter(c) && count_ < kMaxSlots) {
            marks.letter = c;
            slots_[count_++] = marks;
            // This mark holds for one slot; the other two carry on.
            marks.isAnyKind = false;
        }
        marks.isOptional |= c == '.';
        marks.isAnyKind |= c == '?';
        marks.hasWideIntegers |= c == '=' || c == '<' || c == '>';
    }
    leavesRest_ = parameters.size() < text.size();
    letterCount_ = CountLetters(text);
}
