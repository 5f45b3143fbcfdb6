// HnSet and HnGet: the parts of an Hn number, read and changed where they lie in its block.
#include <algorithm>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/computation.h"
#include "algorithms/hn/text.h"
#include "algorithms/hn/tuning.h"
#include "base/ascii.h"
#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/operands/hn_operands.h"
#include "interp/values/hn_block.h"
#include "platform/memory/address_probe.h"
#include "special/builtins.h"

namespace {

// One row of a property table: a name pattern and what to do for it. Action has to be a pointer
// type, since Find returns nullptr when no row fits.
template <typename Action>
struct Property {
    std::string_view name;  // A final "*" stands for any rest.
    Action action;

    bool Matches(std::string_view given) const {
        // Case is ignored either way. "Sign*" accepts "sign" and "Signum", while a name without
        // the star, such as "Exp", has to be given in full.
        return name.ends_with('*') ? StartsWithNoCase(given, name.substr(0, name.size() - 1))
                                   : EqualsNoCase(given, name);
    }
};

// The first matching row wins, so a full name has to stand above a starred one that would also
// accept it.
template <typename Action, size_t N>
Action Find(const Property<Action> (&properties)[N], std::string_view name) {
    for (const auto& property : properties) {
        if (property.Matches(name)) return property.action;
    }
    return nullptr;
}

// HnSet on a variable.

// What HnSet is given: the value v, and a, which is a count, a limit or a switch by property.
struct HnChange {
    // A reference to the holder's own pointer, since allocating or storing may put another block
    // there. For the same reason Header() looks the header up anew at each call; do not keep its
    // result across a resize.
    VectorBlock*& block;
    double value;
    int32_t rounded;  // v, rounded.
    int32_t second;   // a

    HnStoredHeader& Header() const { return HnHeader(*block); }
};

// None of these takes long, and no macro may run while the holder is in use.
template <typename Operation>
Error Replace(const HnChange& c, Operation operation) {
    HnNumber result;
    RETURN_IF_FAILED(
        RunHnComputation(nullptr, [&] { result = operation(LoadHnNumber(HnWords(*c.block))); }));
    return StoreHnNumber(result, c.block);
}

// Makes the block's elements cover that many limbs. What a macro has poked there stays.
Error CoverLimbs(VectorBlock*& block, int64_t limbs) {
    if (limbs > kHnMaxLimbs) return Error::OutOfMemory;
    // Taking the larger of the two means that this grows a block but does not cut it: a request
    // below the present element count leaves that count alone.
    const int64_t words = std::max(limbs + HnStoredHeader::kExtraWords, block->count);
    return Failed(VectAlloc(block, words, ElemType::Hn, VectOption::Keep)) ? Error::OutOfMemory
                                                                           : Error::None;
}

Error SetSpace(const HnChange& c) {
    constexpr int32_t kAlwaysResize = 1;
    if (c.rounded < 0) return Error::BadParameters;
    // An odd a together with v = 0 is the one way to shrink: the block is allocated anew with just
    // the extra words, and without Keep. Every other request goes through CoverLimbs.
    if ((c.second & kAlwaysResize) != 0 && c.rounded == 0) {
        return VectAlloc(c.block, HnStoredHeader::kExtraWords, ElemType::Hn);
    }
    return CoverLimbs(c.block, c.rounded);
}

// Space comes first, so that the count never promises limbs that the block has no room for. The
// exponent belongs to the lowest limb and stays, so limbs are added or dropped at the top: going
// from 5 to 3 lowers "HExp" by 2.
Error SetSize(const HnChange& c) {
    RETURN_IF_FAILED(SetSpace(c));
    c.Header().count = c.rounded;
    return Error::None;
}

// Takes v as the address of a limbs in memory and makes them the mantissa, keeping sign and
// exponent.
Error SetMantissa(const HnChange& c) {
    constexpr int64_t kLowestAddress = 4096;
    const int64_t address = RoundToInt64(c.value);
    const auto* limbs = reinterpret_cast<const uint8_t*>(address);
    const size_t size = static_cast<size_t>(c.second) * sizeof(Limb);
    // The tests run from left to right: a negative a, which makes size meaningless, is refused
    // before IsReadable looks at it. Null and everything else below 4096 are refused without a
    // probe.
    if (c.second < 0 || address < kLowestAddress || !IsReadable(limbs, size)) {
        return Error::BadParameters;
    }
    // The address may point into this very block.
    RETURN_IF_FAILED(Replace(c, [&](HnNumber x) {
        // The limbs are copied while the computation runs, thus before Replace stores anything
        // into the block. The copy goes byte by byte, so the address need not be aligned.
        std::vector<Limb> copy(c.second);
        std::copy_n(limbs, size, reinterpret_cast<uint8_t*>(copy.data()));
        x.mantissa = Natural(std::move(copy));
        return x;
    }));
    RETURN_IF_FAILED(CoverLimbs(c.block, c.second));
    c.Header().count = c.second;
    return Error::None;
}

// A switch, not a sign: 1 and -1 both make the number negative, and a v that rounds to 0 makes it
// positive.
Error SetSign(const HnChange& c) {
    c.Header().negative = c.rounded != 0;
    return Error::None;
}

Error SetExponent(const HnChange& c) {
    c.Header().exponent = c.rounded;
    return Error::None;
}

// Moves the number so that its top, the limb count plus the exponent, becomes v. With v = 1 and 3
// limbs the exponent becomes -2, and "HExp" then reads 3 - 2 = 1.
Error SetTop(const HnChange& c) {
    return Replace(c, [&](const HnNumber& x) {
        return HnNumber::Make(x.mantissa, c.rounded - x.Count(), x.negative);
    });
}

Error SetResolution(const HnChange& c) {
    if (c.rounded < 0) return Error::BadParameters;
    SetHnBlockResolution(*c.block, c.rounded);
    return Error::None;
}

// The limb count becomes the resolution, but no less than 3: 8 limbs give 8, a single limb gives
// 3.
Error SetResolutionToSize(const HnChange& c) {
    constexpr int64_t kLeastResolution = 3;
    SetHnBlockResolution(*c.block, std::max<int64_t>(c.Header().count, kLeastResolution));
    return Error::None;
}

// Just a v that rounds to 1 sets the flag. Any other value, 2 or -1 included, clears it, whereas
// SetSwitch takes every nonzero value as on.
Error SetFloat(const HnChange& c) {
    c.block->flags.Set(VectFlag::HasResolution, c.rounded == 1);
    return Error::None;
}

Error SetSwitch(const HnChange& c) {
    c.block->blockFlags.Set(BlockFlag::SecondSqrtMethod, c.rounded != 0);
    return Error::None;
}

Error RoundToExponent(const HnChange& c) {
    return Replace(c, [&](const HnNumber& x) { return HnRoundToExp(x, c.rounded); });
}

Error RoundToExponentAndSize(const HnChange& c) {
    return Replace(c, [&](const HnNumber& x) { return HnRoundExpRes(x, c.rounded, c.second); });
}

// The table uses this with 0 and with 1 spare limb: for v = 4, "RoundSize" keeps 4 limbs and
// "RoundRes1" keeps 5.
template <int64_t kSpareLimbs>
Error RoundToSize(const HnChange& c) {
    return Replace(c,
                   [&](const HnNumber& x) { return HnTruncateLimbs(x, c.rounded + kSpareLimbs); });
}

template <HnRounding kMode>
Error RoundToInteger(const HnChange& c) {
    return Replace(c, [](const HnNumber& x) { return HnRoundToExp(x, 0, kMode); });
}

// The operation changes nothing; the work lies in the round trip, after which the header describes
// the number as HnNumber holds it.
Error Trim(const HnChange& c) { return Replace(c, std::identity()); }

Error Compact(const HnChange& c) {
    return Replace(c, [&](const HnNumber& x) { return HnCompact(x, c.rounded); });
}

Error Shift(const HnChange& c) {
    return Replace(c, [&](const HnNumber& x) { return HnShift(x, c.rounded); });
}

// Zero limbs that "Size" has put on top are room to shift into.
Error ShiftMantissa(const HnChange& c) {
    const Error error = Replace(c, [&](const HnNumber& x) {
        // The room is what the header counts beyond the number's own limbs, plus a. A header count
        // of 6 over a number of 4 limbs with a = 1 gives 6 - 4 + 1 = 3. It is read before Replace
        // stores, while the old count still stands.
        return HnShiftM(x, c.rounded, int64_t{c.Header().count} - x.Count() + c.second);
    });
    // Whatever made the shift fail, the macro is told that space was lacking.
    return Failed(error) ? Error::NotEnoughSpace : Error::None;
}

// Both turn 0 into "never". They differ below it: this one treats negative limbs the same way,
// while NonZeroOrNever lets them through.
int32_t PositiveOrNever(int32_t limbs) { return limbs > 0 ? limbs : HnTuning::kNever; }
int32_t NonZeroOrNever(int32_t limbs) { return limbs != 0 ? limbs : HnTuning::kNever; }

// Reached when "SP1" is given with a variable. The variable is left alone and v sets this one
// threshold, while SetTuning sets two under the same name.
Error SetKaratsubaThreshold(const HnChange& c) {
    g_HnTuning.karatsubaThreshold = PositiveOrNever(c.rounded);
    return Error::None;
}

// Searched from the top, which matters for "Fl*": it would accept "Floor" too, so "Floor" has to
// stay above it.
constexpr Property<Error (*)(const HnChange&)> kSettable[] = {
    {"Sign*", SetSign},
    {"Size*", SetSize},
    {"Space", SetSpace},
    {"Exp", SetExponent},
    {"HExp", SetTop},
    {"PMant*", SetMantissa},
    {"Re*", SetResolution},
    {"SRes", SetResolutionToSize},
    {"RoundExp", RoundToExponent},
    {"RoundExpRes", RoundToExponentAndSize},
    {"RoundSize*", RoundToSize<0>},
    {"RoundRes", RoundToSize<0>},
    {"RoundRes1", RoundToSize<1>},
    {"CorrSize*", Trim},
    {"CorrExp*", Compact},
    {"ShiftM", ShiftMantissa},
    {"Shift", Shift},
    {"Switch", SetSwitch},
    {"SP1", SetKaratsubaThreshold},
    {"Int", RoundToInteger<HnRounding::TowardZero>},
    {"Floor", RoundToInteger<HnRounding::Floor>},
    {"Ceil", RoundToInteger<HnRounding::Ceiling>},
    {"Fl*", SetFloat},
};

// Settings that belong to no variable. A name that fits no branch, or "SP3" with v outside 0 to
// 99, fails before anything is changed. For "SP3" a v of 0 brings back the default percentage.
Error SetTuning(std::string_view name, int32_t v, int32_t a) {
    constexpr int32_t kMaxPercent = 99;
    if (EqualsNoCase(name, "SP1")) {
        g_HnTuning.fftThreshold = PositiveOrNever(v);
        g_HnTuning.karatsubaThreshold = PositiveOrNever(a);
    } else if (EqualsNoCase(name, "SP2")) {
        g_HnTuning.newtonDivThreshold = NonZeroOrNever(v);
        g_HnTuning.newtonInvThreshold = NonZeroOrNever(a);
    } else if (EqualsNoCase(name, "SP3") && v >= 0 && v <= kMaxPercent) {
        g_HnTuning.decimalSplitPercent = v != 0 ? v : HnTuning::kDefaultSplitPercent;
        g_HnTuning.decimalSplitLimbs = NonZeroOrNever(a);
    } else {
        return Error::BadParameters;
    }
    return Error::None;
}

// HnSet(property, variable [, v, a]) or HnSet(setting, v [, a])
Error HnSet(Invocation& invocation) {
    // A plain number in second place means a setting. Its v and a then stand one place further
    // left than in the form with a variable, where the change below takes them from places 2 and
    // 3.
    if (invocation.IsNumber(1) && !invocation.IsVector(1)) {
        return SetTuning(invocation.Text(0), RoundToInt(invocation.Number(1)),
                         TruncToInt(invocation.Number(2)));
    }
    if (!invocation.IsVector(1) || !invocation.Vector(1)->IsHn()) return Error::WrongDataType;
    const auto change = Find(kSettable, invocation.Text(0));
    if (!change) return Error::BadParameters;
    return change({invocation.Holder(1), invocation.Number(2), RoundToInt(invocation.Number(2)),
                   invocation.Int(3)});
}

// HnGet.

struct Query {
    // Not const, because "CorrSize" writes to the header while it reads.
    VectorBlock& block;
    int32_t i;

    HnStoredHeader& Header() const { return HnHeader(block); }
    int64_t Count() const { return Header().count; }
    // One above the exponent of the highest limb: 3 limbs with exponent -2 give 1, and "HLExp"
    // gives 0.
    int64_t Top() const { return Count() + Header().exponent; }
    HnNumber Number() const { return LoadHnNumber(HnWords(block)); }

    double LimbAt(int64_t index) const {
        // A macro can set the header's count itself, so the index is also held against the room
        // that the block really has. Outside either bound the limb reads as 0. With 3 limbs,
        // "HLimb" with i = 0 asks for index 2 and with i = 3 for -1.
        if (index < 0 || index >= std::min(Count(), HnRoom(block))) return 0;
        return HnWords(block)[HnStoredHeader::kHeaderWords + index];
    }
};

double AddressOf(const void* address) {
    return static_cast<double>(reinterpret_cast<uintptr_t>(address));
}

// Reading this property changes the variable: the header takes over the count of the loaded
// number, and a later "Size" returns it too.
double TrimmedSize(const Query& q) {
    q.Header().count = q.Number().Count();
    return q.Count();
}

double BitExponent(const Query& q) {
    constexpr double kOfZero = -1e100;
    const HnNumber x = q.Number();
    // Special numbers are sorted out first and answered by HnLog10. Zero has no logarithm, so a
    // hugely negative number stands in for it.
    if (x.IsSpecial()) return HnLog10(x);
    return x.IsZero() ? kOfZero : HnBitExponent(x);
}

// The macro gets an address, so the text stays until the next one is asked for.
double AddressOfText(const Query& q) {
    static std::string text;
    text = HnToDecimalText(q.Number(), q.i);
    return AddressOf(text.c_str());
}

// The patterns are not those of kSettable: "Exponent" can be read through "Exp*", but HnSet wants
// exactly "Exp".
constexpr Property<double (*)(const Query&)> kReadable[] = {
    {"Sign*", [](const Query& q) -> double { return q.Header().negative; }},
    {"Size*", [](const Query& q) -> double { return q.Count(); }},
    {"HExp", [](const Query& q) -> double { return q.Top(); }},
    {"Exp*", [](const Query& q) -> double { return q.Header().exponent; }},
    {"PM*",
     [](const Query& q) { return AddressOf(&HnWords(q.block)[HnStoredHeader::kHeaderWords]); }},
    {"Re*", [](const Query& q) -> double { return HnBlockResolution(q.block); }},
    {"Fl*", [](const Query& q) -> double { return q.block.flags.Has(VectFlag::HasResolution); }},
    {"Space*", [](const Query& q) -> double { return HnRoom(q.block); }},
    {"CorrSize*", TrimmedSize},
    {"ld", BitExponent},
    {"Limb", [](const Query& q) { return q.LimbAt(q.i); }},
    {"HLimb", [](const Query& q) { return q.LimbAt(q.Count() - 1 - q.i); }},
    {"HLExp", [](const Query& q) -> double { return q.Count() != 0 ? q.Top() - 1 : 0; }},
    {"log10", [](const Query& q) { return HnLog10(q.Number()); }},
    {"String", AddressOfText},
    {"NOP", [](const Query&) { return 0.0; }},
};

// HnGet(property, x [, i])
Error HnGet(Invocation& invocation) {
    const bool isHn = invocation.Given(1).IsHn();
    // Answered before the type test, so that a macro can ask it about a value of any type without
    // an error.
    if (StartsWithNoCase(invocation.Text(0), "IsHn")) return invocation.Return(isHn ? 1.0 : 0.0);
    if (!isHn) return Error::WrongDataType;
    const auto query = Find(kReadable, invocation.Text(0));
    if (!query) return Error::BadParameters;
    // Some queries load the number and compute with it, so all of them run inside ReturnHn, which
    // is handed a PlainNumber instead of an Hn value.
    return ReturnHn(invocation, [&] {
        return PlainNumber{query({*invocation.Vector(1), invocation.Int(2)})};
    });
}

constexpr Builtin kHnPropertyBuiltins[] = {
    {Command::HnGet, HnGet},
    {Command::HnSet, HnSet},
};

}  // namespace

void RegisterHnPropertyBuiltins() { RegisterBuiltins(kHnPropertyBuiltins); }
