/*
 * Adds, subtracts, combines, shifts, multiplies and compares limb arrays. Sums and differences
 * share templates that take the operation as a parameter and thread a carry or borrow from the
 * lowest limb up. They and the multiplication work in machine words and finish an odd last limb by
 * itself. The multiplication adds one row per word of the shorter operand into the destination, so
 * the caller clears that first if it wants the plain product.
 */
#include "base/arithmetic/limbs.h"

#include <algorithm>
#include <functional>

#include "base/bytes.h"

namespace {

// The loops take as many limbs at a time as the machine's word holds.
#ifdef __SIZEOF_INT128__
using Word = uint64_t;
using DoubleWord = unsigned __int128;
#else
using Word = uint32_t;
using DoubleWord = uint64_t;
#endif

constexpr size_t kLimbsPerWord = sizeof(Word) / sizeof(Limb);
constexpr int kWordBits = kLimbsPerWord * kLimbBits;

Word LoadWord(const Limb* limbs) { return LoadUnaligned<Word>(limbs); }

struct Addition {
    template <typename T>
    static T Step(T a, T b, bool& carry) {
        T sum;
        const bool first = __builtin_add_overflow(a, b, &sum);
        // At most one of the two additions overflows: if a + b wraps, the sum is at most the
        // type's maximum minus 1, which leaves room for the carry.
        carry = first | __builtin_add_overflow(sum, T{carry}, &sum);
        return sum;
    }
};

struct Subtraction {
    template <typename T>
    static T Step(T a, T b, bool& borrow) {
        T difference;
        const bool first = __builtin_sub_overflow(a, b, &difference);
        // Likewise, a difference that wrapped is at least 1, so taking the borrow from it cannot
        // wrap again.
        borrow = first | __builtin_sub_overflow(difference, T{borrow}, &difference);
        return difference;
    }
};

template <typename Operation>
bool CombineCommon(Limb* dst, const Limb* a, const Limb* b, size_t count, bool carry) {
    size_t i = 0;
#pragma GCC unroll 4
    for (; i + kLimbsPerWord <= count; i += kLimbsPerWord) {
        StoreUnaligned(dst + i, Operation::Step(LoadWord(a + i), LoadWord(b + i), carry));
    }
    // At most one limb is left, and only where a word holds two.
    if (i < count) dst[i] = Operation::Step(a[i], b[i], carry);
    return carry;
}

template <typename Operation>
bool CombineInPlace(LimbSpan dst, LimbView src, bool carry) {
    carry = CombineCommon<Operation>(dst.data(), dst.data(), src.data(), src.size(), carry);
    // Once the carry is gone, the higher limbs of dst already hold their final values.
    for (size_t i = src.size(); carry && i < dst.size(); ++i) {
        dst[i] = Operation::Step(dst[i], Limb{0}, carry);
    }
    return carry;
}

template <typename Operation>
bool Combine(LimbSpan dst, LimbView a, LimbView b, bool carry) {
    const size_t common = std::min(a.size(), b.size());
    carry = CombineCommon<Operation>(dst.data(), a.data(), b.data(), common, carry);
    // No early stop here: even without a carry, the longer operand's remaining limbs must still
    // reach dst. At most one of these loops runs.
    for (size_t i = common; i < a.size(); ++i) dst[i] = Operation::Step(a[i], Limb{0}, carry);
    for (size_t i = common; i < b.size(); ++i) dst[i] = Operation::Step(Limb{0}, b[i], carry);
    return carry;
}

template <typename Operation>
void CombineBits(LimbSpan dst, LimbView a, LimbView b, Operation operation) {
    // The swap is harmless only because the operations passed in are commutative.
    if (a.size() < b.size()) std::swap(a, b);
    for (size_t i = 0; i < b.size(); ++i) dst[i] = operation(a[i], b[i]);
    for (size_t i = b.size(); i < a.size(); ++i) dst[i] = operation(a[i], Limb{0});
}

// Adds a whole word at the bottom of dst.
void AddCarry(LimbSpan dst, Word carry) {
    for (size_t i = 0; carry != 0 && i < dst.size(); ++i) {
        const uint64_t sum = uint64_t{dst[i]} + static_cast<Limb>(carry);
        dst[i] = static_cast<Limb>(sum);
        // The carry can be wider than a limb, so its upper half moves on together with the
        // overflow of the sum. Adding 0x1FFFFFFFF to the limbs {1, 0} stores 0, carries 1 + 1 = 2,
        // and ends with {0, 2}. The widening keeps the shift by 32 defined where Word has only 32
        // bits.
        carry = static_cast<Word>((uint64_t{carry} >> kLimbBits) + (sum >> kLimbBits));
    }
}

// dst += a * factor.
void MulAddRow(LimbSpan dst, LimbView a, Word factor) {
    Word carry = 0;
    size_t i = 0;
#pragma GCC unroll 4
    for (; i + kLimbsPerWord <= a.size(); i += kLimbsPerWord) {
        const DoubleWord product = DoubleWord{LoadWord(&a[i])} * factor;
        Word low = static_cast<Word>(product);
        Word high = static_cast<Word>(product >> kWordBits);
        // The high word cannot overflow: with B = 2^kWordBits, the largest total is (B - 1)^2 +
        // 2(B - 1) = B^2 - 1, which just fits into two words.
        high += __builtin_add_overflow(low, LoadWord(&dst[i]), &low);
        high += __builtin_add_overflow(low, carry, &low);
        StoreUnaligned(&dst[i], low);
        carry = high;
    }
    if (i < a.size()) {
        const DoubleWord sum = DoubleWord{a[i]} * factor + dst[i] + carry;
        dst[i] = static_cast<Limb>(sum);
        carry = static_cast<Word>(sum >> kLimbBits);
    }
    // The row's carry belongs right above the limbs of a, and may ripple further through what
    // earlier rows left there.
    AddCarry(dst.subspan(a.size()), carry);
}

}  // namespace

bool LimbsAddInPlace(LimbSpan dst, LimbView src) {
    return CombineInPlace<Addition>(dst, src, false);
}

bool LimbsSubInPlace(LimbSpan dst, LimbView src, bool borrow) {
    return CombineInPlace<Subtraction>(dst, src, borrow);
}

bool LimbsAdd(LimbSpan dst, LimbView a, LimbView b) { return Combine<Addition>(dst, a, b, false); }

void LimbsAnd(LimbSpan dst, LimbView a, LimbView b) { CombineBits(dst, a, b, std::bit_and()); }
void LimbsOr(LimbSpan dst, LimbView a, LimbView b) { CombineBits(dst, a, b, std::bit_or()); }
void LimbsXor(LimbSpan dst, LimbView a, LimbView b) { CombineBits(dst, a, b, std::bit_xor()); }

Limb LimbsShl(LimbSpan limbs, int count) { return LimbsShlTo(limbs, limbs, count); }

Limb LimbsShlTo(LimbSpan dst, LimbView src, int count) {
    count &= kLimbBits - 1;
    Limb spill = 0;
    for (size_t i = 0; i < src.size(); ++i) {
        // Widening keeps a count of 0 valid, with no spill. Shifting 0x80000001 by 4 gives
        // 0x800000010: 0x10 stays and 8 spills into the next limb. Each limb is read before it is
        // written, so dst may be src.
        const uint64_t shifted = uint64_t{src[i]} << count;
        dst[i] = static_cast<Limb>(shifted) | spill;
        spill = static_cast<Limb>(shifted >> kLimbBits);
    }
    return spill;
}

Limb LimbsShr(LimbSpan limbs, int count) {
    count &= kLimbBits - 1;
    uint64_t window = 0;
    for (size_t i = limbs.size(); i-- > 0;) {
        // The window pairs the original value of the limb above with this one, so overwriting the
        // array on the way down loses nothing. The older limb falls off the top.
        window = window << kLimbBits | limbs[i];
        limbs[i] = static_cast<Limb>(window >> count);
    }
    return static_cast<Limb>(window) & ((Limb{1} << count) - 1);
}

void LimbsMulAdd(LimbSpan dst, LimbView a, LimbView b) {
    // With the longer operand in the inner loop, there are fewer rows.
    if (a.size() < b.size()) std::swap(a, b);
    size_t row = 0;
    for (; row + kLimbsPerWord <= b.size(); row += kLimbsPerWord) {
        MulAddRow(dst.subspan(row), a, LoadWord(&b[row]));
    }
    if (row < b.size()) MulAddRow(dst.subspan(row), a, b[row]);
}

int LimbsCompare(LimbView a, LimbView b) {
    // The highest difference decides. Leading zero limbs do not count: {5} equals {5, 0}.
    for (size_t i = std::max(a.size(), b.size()); i-- > 0;) {
        const Limb left = i < a.size() ? a[i] : 0;
        const Limb right = i < b.size() ? b[i] : 0;
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}
