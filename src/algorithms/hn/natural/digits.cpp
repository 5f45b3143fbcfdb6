/*
 * Converts natural numbers to and from decimal and hexadecimal text. For decimal output,
 * DecimalDigits hands a text of zeros to DecimalWriter, which divides by powers of ten until the
 * pieces are short enough for WriteByGroups. For input, FromDecimalDigits builds a table of powers
 * by squaring, and ReadDecimal joins separately read parts by multiplication. Hexadecimal digits
 * map straight onto limbs and need no long arithmetic.
 */
#include "algorithms/hn/natural/digits.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/division.h"
#include "algorithms/hn/natural/powers.h"
#include "algorithms/hn/tuning.h"

namespace {

// The largest power of ten in a limb.
constexpr size_t kGroupDigits = 9;
constexpr Limb kGroup = 1000000000;

constexpr int kPercent = 100;

Limb ReadGroup(std::string_view digits, int base) {
    Limb value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return value;
}

// Fills the text from its end; it starts out as zeros.
void WriteByGroups(const Natural& x, std::span<char> text) {
    std::vector<Limb> limbs(x.Limbs().begin(), x.Limbs().end());
    for (size_t end = text.size(); !limbs.empty(); end -= kGroupDigits) {
        if (limbs.size() % kPercent == 0) HnCheckpoint();
        size_t position = end;
        // Zeros at the front of a group are not written, since the text already holds them. For
        // 5000000012 the first remainder is 12, and the quotient 5 then goes nine places further
        // left.
        for (Limb group = LimbsDivSmall(limbs, kGroup); group != 0; group /= 10) {
            text[--position] = static_cast<char>('0' + group % 10);
        }
        // The group is smaller than 2^32, so one division can clear the top limb but not the one
        // below it.
        if (limbs.back() == 0) limbs.pop_back();
    }
}

class DecimalWriter {
public:
    // x has no more digits than the text has room.
    void Write(const Natural& x, std::span<char> text) {
        if (x.Size() < splitLimbs_) return WriteByGroups(x, text);
        // As x is below 10^text.size(), the quotient fits the first part and the remainder the
        // second, which keeps the precondition for both calls.
        const size_t high =
            std::clamp<size_t>(text.size() * percent_ / kPercent, 1, text.size() - 1);
        const auto [quotient, remainder] = DivisorFor(high, text.size() - high).Divide(x);
        Write(quotient, text.first(high));
        Write(remainder, text.subspan(high));
    }

private:
    // With equal shares, all the pieces of one level are split in one of two ways.
    const PreparedDivisor& DivisorFor(size_t high, size_t low) {
        auto found = divisors_.find({high, low});
        if (found != divisors_.end()) return found->second;
        // Rounding both lengths to whole limbs can make their difference one larger than the
        // digits suggest.
        const int64_t quotientLimbs = static_cast<int64_t>(high / kDigitsPerLimb) + 1;
        return divisors_.try_emplace({high, low}, PowerOfTen(low), quotientLimbs).first->second;
    }

    // A piece that is split thus has two limbs or more, hence at least ten digits, and both shares
    // can get one.
    const int64_t splitLimbs_ = std::max(g_HnTuning.decimalSplitLimbs, 2);
    const uint64_t percent_ = g_HnTuning.decimalSplitPercent;
    std::map<std::pair<size_t, size_t>, PreparedDivisor> divisors_;
};

// powers[k] is 10^(9 * 2^k).
Natural ReadDecimal(std::string_view digits, std::span<const Natural> powers) {
    if (powers.empty()) return Natural(ReadGroup(digits, 10));
    const auto lower = powers.first(powers.size() - 1);
    // The digits number at most 9 * 2^powers.size(), so at most nine reach ReadGroup. With 20
    // digits and two powers, low is 18 and the upper 2 digits are multiplied by 10^18.
    const size_t low = kGroupDigits << lower.size();
    if (digits.size() <= low) return ReadDecimal(digits, lower);
    const size_t high = digits.size() - low;
    return ReadDecimal(digits.substr(0, high), lower) * powers.back() +
           ReadDecimal(digits.substr(high), lower);
}

}  // namespace

// 10^n is 5^n * 2^n, so the products run on shorter numbers and a shift does the rest: 10^3 is 125
// << 3.
Natural PowerOfTen(int64_t exponent) { return NaturalPower(Natural(5), exponent) << exponent; }

std::string DecimalDigits(const Natural& x) {
    std::string text(static_cast<size_t>(x.Size() * kDigitsPerLimb) + 1, '0');
    DecimalWriter().Write(x, text);
    // For zero nothing but zeros is found, and the minimum keeps the last of them.
    return text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
}

std::string HexDigits(const Natural& x) {
    constexpr int kBitsPerDigit = kLimbBits / kHexDigitsPerLimb;
    std::string text;
    for (int64_t i = std::max<int64_t>(x.Size(), 1); i-- > 0;) {
        for (int shift = kLimbBits - kBitsPerDigit; shift >= 0; shift -= kBitsPerDigit) {
            text += "0123456789ABCDEF"[x[i] >> shift & 0xF];
        }
    }
    return text;
}

Natural FromDecimalDigits(std::string_view digits) {
    std::vector<Natural> powers;
    while (kGroupDigits << powers.size() < digits.size()) {
        powers.push_back(powers.empty() ? Natural(kGroup) : powers.back() * powers.back());
    }
    return ReadDecimal(digits, powers);
}

Natural FromHexDigits(std::string_view digits) {
    std::vector<Limb> limbs;
    while (!digits.empty()) {
        const size_t length = std::min<size_t>(digits.size(), kHexDigitsPerLimb);
        // Groups are cut from the end, so the lowest limb comes first and the first digits may
        // form a short group.
        limbs.push_back(ReadGroup(digits.substr(digits.size() - length), 16));
        digits.remove_suffix(length);
    }
    return Natural(std::move(limbs));
}
