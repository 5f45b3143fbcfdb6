#include "interp/values/signature.h"

Signature::Signature(std::string_view text) : text_(text) {
    SignatureSlot marks;
    for (const char c : ParametersPart(text)) {
        if (IsSlotLetter(c)) {
            if (count_ == kMaxSlots) break;
            marks.letter = c;
            slots_[count_++] = marks;
            marks.isAnyKind = false;
        }
        marks.isOptional |= c == '.';
        marks.isAnyKind |= c == '?';
        marks.hasWideIntegers |= c == '=' || c == '<' || c == '>';
    }
    leavesRest_ = ParametersPart(text).size() < text.size();
    for (const char c : text) letterCount_ += IsLetter(c) || c == '$';
}
