#include "algorithms/hn/natural/product.h"

#include <algorithm>
#include <bit>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/fft_product.h"
#include "algorithms/hn/tuning.h"

namespace {

// Below this, the sum of two halves is no shorter than the whole.
constexpr int64_t kMinKaratsubaLimbs = 6;

// Long enough to be worth a look at the user, short enough not to keep one waiting.
constexpr size_t kCheckpointLimbs = 128;

// Multiplies into arrays of exactly a.size() + b.size() limbs, with one work area for all the
// levels of the recursion.
class Multiplier {
public:
    // The thresholds are copied, because a checkpoint can run a macro that changes them.
    explicit Multiplier(int64_t fftThreshold)
        : karatsubaThreshold_(std::max<int64_t>(g_HnTuning.karatsubaThreshold, kMinKaratsubaLimbs)),
          fftThreshold_(fftThreshold) {}

    Natural Product(const Natural& a, const Natural& b) {
        if (a.IsZero() || b.IsZero()) return {};
        RequireLimbs(a.Size() + b.Size());
        std::vector<Limb> product(a.Size() + b.Size());
        std::vector<Limb> work(WorkLimbs(a.Limbs(), b.Limbs()));
        HnMulLimbs(product, a.Limbs(), b.Limbs(), work);
        return Natural(std::move(product));
    }

private:
    enum class Method { Schoolbook, Karatsuba, Fft };

    Method MethodFor(LimbView a, LimbView b) const {
        const int64_t shorter = std::min(std::ssize(a), std::ssize(b));
        if (shorter >= fftThreshold_) {
            return a.size() + b.size() <= kMaxFftLimbs ? Method::Fft : Method::Karatsuba;
        }
        return shorter < karatsubaThreshold_ ? Method::Schoolbook : Method::Karatsuba;
    }

    // A level takes twice its factors' length and a few limbs, and the next one half of that.
    size_t WorkLimbs(LimbView a, LimbView b) const {
        if (MethodFor(a, b) != Method::Karatsuba) return 0;
        constexpr size_t kSparePerLevel = 32;
        const size_t longer = std::max(a.size(), b.size());
        return 4 * longer + kSparePerLevel * std::bit_width(longer);
    }

    void HnMulLimbs(LimbSpan product, LimbView a, LimbView b, LimbSpan work) const {
        if (a.size() < b.size()) std::swap(a, b);
        if (a.size() >= kCheckpointLimbs) HnCheckpoint();
        switch (MethodFor(a, b)) {
            case Method::Schoolbook: return Schoolbook(product, a, b);
            case Method::Fft: return LimbsFftMul(product, a, b);
            case Method::Karatsuba: break;
        }
        // An even split keeps the halves on the machine's words.
        const size_t half = (a.size() + 3) / 4 * 2;
        b.size() > half ? Karatsuba(product, a, b, half, work)
                        : SplitLonger(product, a, b, a.size() / 2, work);
    }

    static void Schoolbook(LimbSpan product, LimbView a, LimbView b) {
        std::ranges::fill(product, 0);
        for (size_t row = 0; row < b.size(); row += kCheckpointLimbs) {
            if (row > 0) HnCheckpoint();
            const size_t rows = std::min(kCheckpointLimbs, b.size() - row);
            LimbsMulAdd(product.subspan(row), a, b.subspan(row, rows));
        }
    }

    void SplitLonger(LimbSpan product, LimbView a, LimbView b, size_t half, LimbSpan work) const {
        const LimbSpan low = work.first(half + b.size());
        HnMulLimbs(product.subspan(half), a.subspan(half), b, work);
        HnMulLimbs(low, a.first(half), b, work.subspan(low.size()));
        std::ranges::fill(product.first(half), 0);
        LimbsAddInPlace(product, low);
    }

    // (a0 + a1 B)(b0 + b1 B) = low + ((a0 + a1)(b0 + b1) - low - high) B + high B^2
    void Karatsuba(LimbSpan product, LimbView a, LimbView b, size_t half, LimbSpan work) const {
        const LimbSpan low = product.first(2 * half);
        const LimbSpan high = product.subspan(2 * half);
        HnMulLimbs(low, a.first(half), b.first(half), work);
        HnMulLimbs(high, a.subspan(half), b.subspan(half), work);

        const LimbView aSum = SumOfHalves(a, half, work);
        const LimbView bSum = SumOfHalves(b, half, work.subspan(aSum.size()));
        const LimbSpan middle = work.subspan(aSum.size() + bSum.size(), aSum.size() + bSum.size());
        HnMulLimbs(middle, aSum, bSum, work.subspan(2 * middle.size()));
        LimbsSubInPlace(middle, low);
        LimbsSubInPlace(middle, high);
        const LimbSpan upper = product.subspan(half);
        LimbsAddInPlace(upper, middle.first(std::min(middle.size(), upper.size())));
    }

    static LimbView SumOfHalves(LimbView x, size_t half, LimbSpan sum) {
        sum[half] = LimbsAdd(sum, x.first(half), x.subspan(half));
        return sum.first(half + sum[half]);
    }

    int64_t karatsubaThreshold_;
    int64_t fftThreshold_;
};

}  // namespace

Natural operator*(const Natural& a, const Natural& b) {
    return Multiplier(g_HnTuning.fftThreshold).Product(a, b);
}

Natural FftProduct(const Natural& a, const Natural& b) { return Multiplier(1).Product(a, b); }
