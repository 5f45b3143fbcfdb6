// Making Hn numbers from numbers and texts, and texts from Hn numbers.
#include <algorithm>

#include "algorithms/hn/text.h"
#include "base/numbers/number_display.h"
#include "interp/dispatch.h"
#include "interp/operands/hn_block.h"
#include "interp/operands/hn_operands.h"
#include "interp/run/error_report.h"
#include "special/builtins.h"

namespace {

constexpr size_t kRoomWithoutText = 256;

enum class HnumOption : uint32_t {
    Binary = 1,  // A number is taken bit for bit, and the limbs set no resolution.
    IntegerQuotient = 2,
};
DECLARE_FLAGS(HnumOption);

// The limbs that ask for HnumOption::Binary; lower numbers count decimal digits.
constexpr int64_t kBinaryLimbs = -1;

HnValue WithSettings(HnNumber x, int64_t limbs, Flags<HnumOption> options) {
    if (options.Has(HnumOption::IntegerQuotient)) {
        return {.number = std::move(x), .integerQuotient = true};
    }
    if (limbs < 1 || options.Has(HnumOption::Binary)) return WithOwnResolution(std::move(x));
    return {std::move(x), limbs};
}

HnValue FromOperand(const HnOperand& x, int64_t limbs, Flags<HnumOption> options) {
    if (const auto* hn = std::get_if<HnValue>(&x)) {
        return WithSettings(hn->number, limbs > 0 ? std::max(limbs, hn->number.Count()) : 0,
                            options);
    }
    const auto& plain = std::get<PlainNumber>(x);
    const bool binary = limbs == kBinaryLimbs || options.Has(HnumOption::Binary);
    return WithSettings(binary ? NumberToHnExactly(plain) : NumberToHn(plain, limbs), limbs,
                        options);
}

// Hnum(x [, limbs, options]), Hval(text [, limbs, options])
Error Hnum(Call& call) {
    const int64_t given = call.Int(1);
    const int64_t limbs = given < kBinaryLimbs ? LimbsForDigits(-given) : given;
    const auto options = call.Options<HnumOption>(2);
    if (call.IsText(0) || call.command == Command::Hval) {
        const std::string text = call.Text(0);
        return ReturnHn(call, [&] {
            return WithSettings(HnParseText(text, std::max<int64_t>(limbs, 0)), limbs, options);
        });
    }
    if (call.IsVector(0) && !call.Vector(0)->IsHn()) return call.Return(0.0);
    return ReturnHn(call,
                    [&] { return FromOperand(FetchHnOperand(call.Given(0)), limbs, options); });
}

// The options are declared to take a text as well, which counts as 0.
int64_t OptionWord(const Call& call, int k) { return call.IsText(k) ? 0 : call.Int64(k); }

Error TextOfHn(const Call& call, int optionsParam, std::string& text) {
    const auto options = Flags<HnTextOption>::FromBits(OptionWord(call, optionsParam));
    return ComputeHn([&] { text = HnToText(LoadHnValue(*call.Vector(0)).number, options); });
}

// HnStr(x [, numberOptions, hnOptions])
Error HnStr(Call& call) {
    constexpr int kDigits = 16;
    constexpr size_t kRoomForNumber = 100;
    const Value& x = call.Given(0);
    std::string text;
    size_t room = 0;
    if (x.IsHn()) {
        RETURN_IF_FAILED(TextOfHn(call, 2, text));
    } else if (call.IsText(0)) {
        text = call.Text(0);
    } else if (call.Has(0) && x.IsScalar()) {
        const auto options = Flags<HnTextOption>::FromBits(OptionWord(call, 1));
        text = FormatR80(x.AsR80(), {.digits = kDigits,
                                     .hexadecimal = options.Has(HnTextOption::Hexadecimal),
                                     .fitted = !x.ext.HasValue()});
        room = kRoomForNumber;
    } else {
        room = kRoomWithoutText;
    }

    VectorBlock* block = call.Pool().TakeZeroed(ElemType::UInt8, std::max(room, text.size()));
    if (!block) return Error::CannotCreateVector;
    *std::ranges::copy(text, block->Data<char>()).out = '\0';
    block->flags = VectFlag::BigString;
    block->cols = std::ssize(text);
    return call.ReturnBlock(block);
}

// HnToStr(x, target [, options])
Error HnToStr(Call& call) {
    std::string text;
    if (call.Given(0).IsHn()) RETURN_IF_FAILED(TextOfHn(call, 2, text));

    VectorBlock*& target = call.Holder(1);
    const size_t room = text.empty() ? kRoomWithoutText : text.size();
    if (Failed(VectAlloc(target, room + 1, ElemType::UInt8))) {
        return EndsStatementOnly(call.context, Error::CannotCreateVector);
    }
    std::ranges::copy(text, target->Data<char>());
    target->flags = VectFlag::BigString | (target->flags & VectFlag::LockedPages);
    target->cols = std::ssize(text);
    call.NotifyChange(1);
    return Error::None;
}

constexpr Builtin kHnConversionBuiltins[] = {
    {Command::HnStr, HnStr},
    {Command::HnToStr, HnToStr},
    {Command::Hnum, Hnum},
    {Command::Hval, Hnum},
};

}  // namespace

void RegisterHnConversionBuiltins() { RegisterBuiltins(kHnConversionBuiltins); }
