#include "algorithms/vectors/number_writer.h"

#include "base/numbers/number_text.h"

namespace {

constexpr int kUsualDigits = 6;
constexpr int kWholeNumberDigits = 12;
constexpr int kMostDigits = 15;
constexpr double kBeyondWholeNumberDigits = 1e12;

int DigitsFor(double value, Flags<WriteOption> options) {
    if (options.Has(WriteOption::FifteenDigits)) return kMostDigits;
    const bool isWhole = value == std::floor(value) && std::fabs(value) < kBeyondWholeNumberDigits;
    return isWhole ? kWholeNumberDigits : kUsualDigits;
}

std::string Item(ElementView vector, int64_t index, Flags<WriteOption> options) {
    const double value = vector.Get(index);
    if (options.Has(WriteOption::Hexadecimal)) {
        const uint32_t bits = RoundToInt32Checked(value, UnsignedRange::Accept).value;
        return Format("0x%X", bits & vector.ElementMask());
    }
    std::string item = Format("%.*g", DigitsFor(value, options), value);
    if (options.Has(WriteOption::DecimalComma)) std::ranges::replace(item, '.', ',');
    return item;
}

}  // namespace

std::string WriteNumbers(ElementView vector, int64_t start, int64_t end, const TextLayout& layout) {
    std::string text;
    for (int64_t index = start; index < end; ++index) {
        const bool isFull = layout.perLine > 0 && (index + 1 - start) % layout.perLine == 0;
        const bool endsLine =
            isFull || (index + 1 == end && !layout.options.Has(WriteOption::ToBeContinued));
        text += Item(vector, index, layout.options);
        if (!endsLine || layout.options.Has(WriteOption::SeparatorAtLineEnd)) {
            text += layout.separator;
        }
        if (endsLine) text += "\r\n";
    }
    return text;
}
