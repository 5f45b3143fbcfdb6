// ParProcTest repeats one of the routines that the interpreter stands on, for a macro to time.

#include <cstring>
#include <string>

#include "algorithms/functions/complex.h"
#include "base/numbers/number_literal.h"
#include "base/numbers/number_text.h"
#include "base/text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "platform/memory/address_probe.h"
#include "platform/win32.h"

namespace {

// Argument positions. The routines that only read take their text from kDestination, not from
// kSource.
enum : int { kMode, kRoutine, kRounds, kSize, kDestination, kSource };

// The numbers are what a macro passes. Their order matters: Copies and ParProcTest test ranges, so
// a new routine in the middle would shift both the numbers and the groups.
enum class Routine {
    CopyStrN = 1,
    CopyStrBounded,
    Lstrcpyn,
    Strcpy,
    Lstrcpy,
    Strncpy,
    Memcpy,
    Strtod,
    ParseDecimal,
    Strlen,
    StrLenN,
    Lstrlen,
    CopyStrSafe,
    StrLenLimit,
    ComplexArithmetic = 1000,
};

// CopyStrSafe is 13, outside the run of copying routines from 1 to 7, and so is tested by itself.
bool Copies(Routine routine) {
    return (routine >= Routine::CopyStrN && routine <= Routine::Memcpy) ||
           routine == Routine::CopyStrSafe;
}

// Several numbers share one routine. Lstrcpy runs the bounded lstrcpynA, and whatever has no case
// of its own runs CopyStrSafe, so each copy is limited by the size of the destination.
void CopyOnce(Routine routine, std::span<char> to, const std::string& from) {
    switch (routine) {
        case Routine::Lstrcpyn:
        case Routine::Lstrcpy:
            lstrcpynA(to.data(), from.c_str(), static_cast<int>(to.size()));
            break;
        // Pads a shorter text with zeros up to the full size, and writes no NUL when the text
        // fills the destination.
        case Routine::Strncpy: std::strncpy(to.data(), from.c_str(), to.size()); break;
        // Reads as many bytes as the destination has, which holds only because RepeatCopying
        // builds the source for Memcpy from kSize bytes.
        case Routine::Memcpy: std::memcpy(to.data(), from.data(), to.size()); break;
        default: CopyStrSafe(to, from.c_str());
    }
}

// Only StrLenLimit, which also serves StrLenN, looks at the size.
double ReadOnce(Routine routine, const std::string& text, size_t size) {
    switch (routine) {
        case Routine::Strtod: return ParseDecimalDouble(text).value;
        case Routine::ParseDecimal: return ParseDecimal(text).value;
        case Routine::Strlen: return static_cast<double>(std::strlen(text.c_str()));
        case Routine::Lstrlen: return lstrlenA(text.c_str());
        default: return static_cast<double>(StrLenLimit(text.c_str(), size));
    }
}

Error RepeatCopying(Invocation& invocation, Routine routine) {
    const auto destination = invocation.WritableBytes(kDestination, invocation.Int(kSize));
    // Memcpy needs all its bytes to be readable, even past a NUL. The others ask for none here, as
    // ReadableText checks their text.
    const auto bytes =
        invocation.ReadableBytes(kSource, routine == Routine::Memcpy ? invocation.Int(kSize) : 0);
    const auto text = ReadableText(invocation.Address(kSource), invocation.UInt32(kSize));
    if (!destination || !bytes || !text) return Error::BadAddress;

    // A private copy ends in a NUL and cannot overlap the destination, whatever addresses the
    // macro passed.
    const std::string source(routine == Routine::Memcpy ? AsText(*bytes) : *text);
    const std::span to(reinterpret_cast<char*>(destination->data()), destination->size());
    // With zero or fewer rounds nothing is copied, but the addresses have been checked all the
    // same.
    for (int32_t round = invocation.Int(kRounds); round > 0; --round) CopyOnce(routine, to, source);
    return Error::None;
}

Error RepeatReading(Invocation& invocation, Routine routine) {
    const auto readable = ReadableText(invocation.Address(kDestination), SIZE_MAX);
    if (!readable) return Error::BadAddress;
    const std::string text(*readable);
    for (int32_t round = invocation.Int(kRounds); round > 0; --round) {
        // Volatile forces each result to be stored, so the compiler cannot drop the calls that are
        // being timed.
        [[maybe_unused]] const volatile double used =
            ReadOnce(routine, text, invocation.UInt32(kSize));
    }
    return Error::None;
}

// Makes a single pass, whatever the number of rounds, and leaves the bytes as they were. A null
// address is no error here.
Error CopyThereAndBack(Invocation& invocation) {
    constexpr int32_t kBufferSize = 112;
    if (!invocation.Address(kDestination)) return Error::None;
    // Limited to the buffer: a size of 500 copies 112 bytes.
    const auto bytes =
        invocation.WritableBytes(kDestination, std::min(invocation.Int(kSize), kBufferSize));
    if (!bytes) return Error::BadAddress;
    static uint8_t buffer[kBufferSize];
    std::ranges::copy(*bytes, buffer);
    std::copy_n(buffer, bytes->size(), bytes->begin());
    return Error::None;
}

// ParProcTest mode, routine, rounds [, size, destination, source]
Error ParProcTest(Invocation& invocation) {
    constexpr uint32_t kModeMask = ~0xFFu, kTextRoutines = 0x10000, kOtherRoutines = 0x20000;
    // The low eight bits are ignored, so 0x10005 selects the text routines just as 0x10000 does.
    const uint32_t mode = invocation.UInt32(kMode) & kModeMask;
    const auto routine = static_cast<Routine>(invocation.Int(kRoutine));

    if (mode == kTextRoutines && routine >= Routine::CopyStrN && routine <= Routine::StrLenLimit) {
        return Copies(routine) ? RepeatCopying(invocation, routine)
                               : RepeatReading(invocation, routine);
    }
    // Unknown modes, and text routines outside 1 to 14, end here quietly without an error.
    if (mode != kOtherRoutines) return Error::None;
    if (routine != Routine::ComplexArithmetic) return CopyThereAndBack(invocation);
    ComplexSelfTest();
    return Error::None;
}

constexpr Builtin kTimingTestBuiltins[] = {
    {Command::ParProcTest, ParProcTest},
};

}  // namespace

void RegisterTimingTestBuiltins() { RegisterBuiltins(kTimingTestBuiltins); }
