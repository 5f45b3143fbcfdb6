#include "algorithms/hn/natural/fft_product.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "algorithms/hn/computation.h"

namespace {

using Residues = std::vector<uint32_t>;

// Four residues side by side.
using Lanes = __m128i;
constexpr size_t kLanes = 4;

Lanes Load(const uint32_t* from) { return _mm_loadu_si128(reinterpret_cast<const Lanes*>(from)); }
void Store(uint32_t* to, Lanes lanes) { _mm_storeu_si128(reinterpret_cast<Lanes*>(to), lanes); }
Lanes Broadcast(uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); }

// Arithmetic modulo a prime below 2^31, on residues from 0 to kPrime - 1. Mul is Montgomery's
// product a * b / 2^32, so a constant factor is kept Scaled by 2^32.
template <uint32_t kModulus, uint32_t kGenerator>
struct Field {
    static constexpr uint32_t kPrime = kModulus;

    static constexpr uint32_t Power(uint64_t base, uint64_t exponent) {
        uint64_t power = 1;
        for (base %= kPrime; exponent != 0; exponent /= 2, base = base * base % kPrime) {
            if (exponent % 2 != 0) power = power * base % kPrime;
        }
        return static_cast<uint32_t>(power);
    }
    static constexpr uint32_t Inverse(uint64_t x) { return Power(x, kPrime - 2); }
    static constexpr uint32_t Scaled(uint64_t x) { return (x << kLimbBits) % kPrime; }
    static constexpr uint32_t RootOfUnity(size_t order) {
        return Power(kGenerator, (kPrime - 1) / order);
    }

    static Lanes Add(Lanes a, Lanes b) { return Sub(_mm_add_epi32(a, b), Broadcast(kPrime)); }

    static Lanes Sub(Lanes a, Lanes b) {
        const Lanes difference = _mm_sub_epi32(a, b);
        const Lanes negative = _mm_srai_epi32(difference, kLimbBits - 1);
        return _mm_add_epi32(difference, _mm_and_si128(negative, Broadcast(kPrime)));
    }

    // Here a may be any 32-bit value.
    static Lanes Mul(Lanes a, Lanes b) {
        const Lanes even = Reduce(_mm_mul_epu32(a, b));
        const Lanes odd =
            Reduce(_mm_mul_epu32(_mm_srli_epi64(a, kLimbBits), _mm_srli_epi64(b, kLimbBits)));
        return Sub(_mm_or_si128(_mm_srli_epi64(even, kLimbBits), odd), _mm_setzero_si128());
    }

private:
    // The primes are 1 + k 2^25, whose inverse modulo 2^32 is 1 - k 2^25.
    static constexpr uint32_t kPrimeInverse = 2 - kPrime;

    // Takes away the multiple of the prime that clears the low half of each 64-bit product.
    static Lanes Reduce(Lanes products) {
        const Lanes multiple = _mm_mul_epu32(products, Broadcast(kPrimeInverse));
        return _mm_sub_epi64(products, _mm_mul_epu32(multiple, Broadcast(kPrime)));
    }
};

using Field1 = Field<1811939329, 13>;  // 27 * 2^26 + 1
using Field2 = Field<2013265921, 31>;  // 15 * 2^27 + 1
using Field3 = Field<2113929217, 5>;   // 63 * 2^25 + 1

// A sequence is a polynomial modulo x^n - 1. One level of the transform splits a block that is
// taken modulo x^2h - w^2 into its remainders modulo x^h - w and x^h + w, so a whole block shares
// one factor w: roots[k] for the k-th block of any level. The splitting stops at blocks of four,
// one register each, which are multiplied as polynomials.
template <typename F>
class Transform {
public:
    explicit Transform(size_t length)
        : length_(length), roots_(Roots(false)), inverseRoots_(Roots(true)) {}

    Residues Convolve(LimbView a, LimbView b) const {
        Residues x = Transformed(a);
        const bool square = a.data() == b.data() && a.size() == b.size();
        const Residues other = square ? Residues() : Transformed(b);
        MultiplyBlocks(x, square ? x : other);
        Inverse(x.data(), length_, 0);
        return x;
    }

private:
    static constexpr size_t kCheckpointLength = 1 << 16;

    // The powers of a root of unity, in the order of their reversed exponents.
    Residues Roots(bool inverse) const {
        Residues roots(std::max(length_ / kLanes / 2, kLanes), F::Scaled(1));
        for (size_t known = 1; known < roots.size(); known *= 2) {
            const uint32_t root = F::RootOfUnity(4 * known);
            const Lanes factor = Broadcast(F::Scaled(inverse ? F::Inverse(root) : root));
            for (size_t i = 0; i < known; i += kLanes) {
                uint32_t products[kLanes];
                Store(products, F::Mul(Load(&roots[i]), factor));
                std::copy_n(products, std::min(known, kLanes), &roots[known + i]);
            }
        }
        return roots;
    }

    Residues Transformed(LimbView limbs) const {
        Residues x(length_);
        std::ranges::transform(limbs, x.begin(), [](Limb limb) { return limb % F::kPrime; });
        Forward(x.data(), length_, 0);
        return x;
    }

    void Forward(uint32_t* block, size_t length, size_t index) const {
        if (length == kCheckpointLength) HnCheckpoint();
        const size_t half = length / 2;
        const Lanes root = Broadcast(roots_[index]);
        for (size_t i = 0; i < half; i += kLanes) {
            const Lanes low = Load(block + i);
            const Lanes high = F::Mul(Load(block + half + i), root);
            Store(block + i, F::Add(low, high));
            Store(block + half + i, F::Sub(low, high));
        }
        if (half == kLanes) return;
        Forward(block, half, 2 * index);
        Forward(block + half, half, 2 * index + 1);
    }

    // Every level doubles the values; MultiplyBlocks has divided by that beforehand.
    void Inverse(uint32_t* block, size_t length, size_t index) const {
        if (length == kCheckpointLength) HnCheckpoint();
        const size_t half = length / 2;
        if (half > kLanes) {
            Inverse(block, half, 2 * index);
            Inverse(block + half, half, 2 * index + 1);
        }
        const Lanes root = Broadcast(inverseRoots_[index]);
        for (size_t i = 0; i < half; i += kLanes) {
            const Lanes low = Load(block + i);
            const Lanes high = Load(block + half + i);
            Store(block + i, F::Add(low, high));
            Store(block + half + i, F::Mul(F::Sub(low, high), root));
        }
    }

    // Blocks 2k and 2k + 1 are taken modulo x^4 - roots[k] and x^4 + roots[k].
    void MultiplyBlocks(Residues& x, const Residues& y) const {
        const Lanes scale = Broadcast(F::Scaled(F::Scaled(F::Inverse(length_ / kLanes))));
        for (size_t block = 0; block < length_ / kLanes; ++block) {
            const uint32_t root = roots_[block / 2];
            const Lanes wrap = Broadcast(block % 2 == 0 ? root : F::kPrime - root);
            const Lanes a = F::Mul(Load(&x[block * kLanes]), scale);
            const Lanes wrapped = F::Mul(a, wrap);
            const Lanes b = Load(&y[block * kLanes]);
            Store(&x[block * kLanes],
                  F::Add(F::Add(Term<0>(a, wrapped, b), Term<1>(a, wrapped, b)),
                         F::Add(Term<2>(a, wrapped, b), Term<3>(a, wrapped, b))));
        }
    }

    // a * b[k] x^k: what moves out at the top of a comes back at the bottom, from `wrapped`.
    template <int k>
    static Lanes Term(Lanes a, Lanes wrapped, Lanes b) {
        constexpr int kBytes = sizeof(uint32_t);
        const Lanes moved = _mm_or_si128(_mm_slli_si128(a, k * kBytes),
                                         _mm_srli_si128(wrapped, (kLanes - k) * kBytes));
        return F::Mul(moved, _mm_shuffle_epi32(b, _MM_SHUFFLE(k, k, k, k)));
    }

    size_t length_;
    Residues roots_;
    Residues inverseRoots_;
};

// Garner's method: turns the second and third residues into the digits of
// coefficient = r1 + p1 (r2 + p2 r3).
void ToMixedRadix(const Residues& r1, Residues& r2, Residues& r3) {
    constexpr uint32_t kOverP1In2 = Field2::Scaled(Field2::Inverse(Field1::kPrime));
    constexpr uint32_t kOverP1In3 = Field3::Scaled(Field3::Inverse(Field1::kPrime));
    constexpr uint32_t kOverP2In3 = Field3::Scaled(Field3::Inverse(Field2::kPrime));
    for (size_t i = 0; i < r1.size(); i += kLanes) {
        const Lanes first = Load(&r1[i]);
        const Lanes second = Field2::Mul(Field2::Sub(Load(&r2[i]), first), Broadcast(kOverP1In2));
        const Lanes rest = Field3::Mul(Field3::Sub(Load(&r3[i]), first), Broadcast(kOverP1In3));
        Store(&r2[i], second);
        Store(&r3[i], Field3::Mul(Field3::Sub(rest, second), Broadcast(kOverP2In3)));
    }
}

}  // namespace

void LimbsFftMul(LimbSpan product, LimbView a, LimbView b) {
    const size_t length = std::max(std::bit_ceil(product.size()), 2 * kLanes);
    const Residues r1 = Transform<Field1>(length).Convolve(a, b);
    Residues r2 = Transform<Field2>(length).Convolve(a, b);
    Residues r3 = Transform<Field3>(length).Convolve(a, b);
    ToMixedRadix(r1, r2, r3);

    uint64_t carry = 0;
    for (size_t i = 0; i < product.size(); ++i) {
        const uint64_t upper = r2[i] + uint64_t{Field2::kPrime} * r3[i];
        const uint64_t low = carry + r1[i] + uint64_t{Field1::kPrime} * static_cast<Limb>(upper);
        product[i] = static_cast<Limb>(low);
        carry = (low >> kLimbBits) + Field1::kPrime * (upper >> kLimbBits);
    }
}
