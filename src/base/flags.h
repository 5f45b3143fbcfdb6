// A set of named bits.
//
//   enum class Run : uint32_t { Running = 0x02, Tracing = 0x08 };
//   DECLARE_FLAGS(Run);
//
//   Flags<Run> state = Run::Running | Run::Tracing;
//   if (state.Has(Run::Tracing)) ...
//
// Macros pass and read many of these sets as plain numbers: FromBits and Bits convert.
#pragma once

#include <type_traits>

template <typename Bit>
class Flags {
public:
    using Word = std::underlying_type_t<Bit>;

    constexpr Flags() = default;
    constexpr Flags(Bit bit) : word_(static_cast<Word>(bit)) {}

    static constexpr Flags FromBits(long long bits) { return static_cast<Bit>(bits); }
    constexpr Word Bits() const { return word_; }

    constexpr bool Has(Flags all) const { return (word_ & all.word_) == all.word_; }
    constexpr bool Any(Flags some) const { return (word_ & some.word_) != 0; }
    constexpr bool Empty() const { return word_ == 0; }
    constexpr Flags Without(Flags some) const { return FromBits(word_ & ~some.word_); }

    constexpr void Set(Flags some) { word_ |= some.word_; }
    constexpr void Clear(Flags some) { *this = Without(some); }
    constexpr void Set(Flags some, bool on) { on ? Set(some) : Clear(some); }

    friend constexpr Flags operator|(Flags a, Flags b) { return FromBits(a.word_ | b.word_); }
    friend constexpr Flags operator&(Flags a, Flags b) { return FromBits(a.word_ & b.word_); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Word word_ = 0;
};

// Lets the bits of an enum be joined with "|".
#define DECLARE_FLAGS(Bit)                                                                      \
    [[maybe_unused]] constexpr Flags<Bit> operator|(Bit a, Bit b) { return Flags<Bit>(a) | b; } \
    static_assert(std::is_enum_v<Bit>)
