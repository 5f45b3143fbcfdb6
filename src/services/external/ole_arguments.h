// The parameters of a macro's call as the arguments of an automation member.
//
// It owns the strings and arrays that it makes for them, and afterwards copies back those that the
// member was allowed to change. Whatever else is passed by reference is the macro's own memory.
#pragma once

#include <deque>
#include <span>
#include <vector>

#include "interp/invocation.h"
#include "platform/system/com.h"

class OleArguments {
public:
    explicit OleArguments(Invocation& invocation) : call_(invocation) {}

    // Adds parameter k of the call as the type of this letter. Fails with BadAddress for a
    // reference to memory that cannot be written, and with OutOfMemory.
    Error Add(char letter, int k);

    // In the order in which they were added.
    std::span<VARIANTARG> List() { return arguments_; }

    Error CopyBack();

private:
    struct Temporary {
        Variant value;
        int copiesBackTo = -1;  // A parameter.
    };

    Error Convert(char letter, int k, VARIANTARG& argument);
    Error MakeText(int k, bool byReference, VARIANTARG& argument);
    Error MakeArray(int k, bool copiesBack, VARIANTARG& argument);
    Error MakeReference(int k, VARTYPE type, int size, VARIANTARG& argument);

    Invocation& call_;
    std::vector<VARIANTARG> arguments_;
    std::deque<Temporary> temporaries_;
    int arrayCount_ = 0;
};
