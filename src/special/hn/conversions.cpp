// Making Hn numbers from numbers and texts, and texts from Hn numbers.
#include <algorithm>

#include "algorithms/hn/text.h"
#include "base/numbers/number_display.h"
#include "interp/dispatch.h"
#include "interp/operands/hn_operands.h"
#include "interp/run/error_report.h"
#include "interp/values/hn_block.h"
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
Error Hnum(Invocation& invocation) {
    const int64_t given = invocation.Int(1);
    const int64_t limbs = given < kBinaryLimbs ? LimbsForDigits(-given) : given;
    const auto options = invocation.Options<HnumOption>(2);
    if (invocation.IsText(0) || invocation.command == Command::Hval) {
        const std::string text = invocation.Text(0);
        return ReturnHn(invocation, [&] {
            return WithSettings(HnParseText(text, std::max<int64_t>(limbs, 0)), limbs, options);
        });
    }
    if (invocation.IsVector(0) && !invocation.Vector(0)->IsHn()) return invocation.Return(0.0);
    return ReturnHn(invocation, [&] {
        return FromOperand(FetchHnOperand(invocation.Given(0)), limbs, options);
    });
}

// The options are declared to take a text as well, which counts as 0.
int64_t OptionWord(const Invocation& invocation, int k) {
    return invocation.IsText(k) ? 0 : invocation.Int64(k);
}

Error TextOfHn(const Invocation& invocation, int optionsParam, std::string& text) {
    const auto options = Flags<HnTextOption>::FromBits(OptionWord(invocation, optionsParam));
    return ComputeHn([&] { text = HnToText(LoadHnValue(*invocation.Vector(0)).number, options); });
}

// HnStr(x [, numberOptions, hnOptions])
Error HnStr(Invocation& invocation) {
    constexpr int kDigits = 16;
    constexpr size_t kRoomForNumber = 100;
    const Value& x = invocation.Given(0);
    std::string text;
    size_t room = 0;
    if (x.IsHn()) {
        RETURN_IF_FAILED(TextOfHn(invocation, 2, text));
    } else if (invocation.IsText(0)) {
        text = invocation.Text(0);
    } else if (invocation.Has(0) && x.IsScalar()) {
        const auto options = Flags<HnTextOption>::FromBits(OptionWord(invocation, 1));
        text = FormatR80(x.AsR80(), {.digits = kDigits,
                                     .hexadecimal = options.Has(HnTextOption::Hexadecimal),
                                     .fitted = !x.ext.HasValue()});
        room = kRoomForNumber;
    } else {
        room = kRoomWithoutText;
    }

    VectorBlock* block = invocation.Pool().TakeZeroed(ElemType::UInt8, std::max(room, text.size()));
    if (!block) return Error::CannotCreateVector;
    *std::ranges::copy(text, block->Data<char>()).out = '\0';
    block->flags = VectFlag::BigString;
    block->cols = std::ssize(text);
    return invocation.ReturnBlock(block);
}

// HnToStr(x, target [, options])
Error HnToStr(Invocation& invocation) {
    std::string text;
    if (invocation.Given(0).IsHn()) RETURN_IF_FAILED(TextOfHn(invocation, 2, text));

    VectorBlock*& target = invocation.Holder(1);
    const size_t room = text.empty() ? kRoomWithoutText : text.size();
    if (Failed(VectAlloc(target, room + 1, ElemType::UInt8))) {
        return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
    }
    std::ranges::copy(text, target->Data<char>());
    target->flags = VectFlag::BigString | (target->flags & VectFlag::LockedPages);
    target->cols = std::ssize(text);
    invocation.NotifyChange(1);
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
