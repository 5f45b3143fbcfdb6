#include "interp/parse/expressions/number_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/numbers/convert.h"
#include "base/numbers/number_display.h"
#include "base/numbers/number_text.h"
#include "interp/operands/hn_operands.h"
#include "interp/values/str_scratch.h"

namespace {

constexpr int kMaxDigits = 276;
constexpr int kMaxBase = 36;

struct BaseLetter {
    char letter;
    int base;
    bool upperCase;
    const char* prefix;
};

constexpr BaseLetter kBaseLetters[] = {
    {'x', 16, false, ""}, {'X', 16, true, ""},   {'y', 16, false, "0x"}, {'Y', 16, true, "0x"},
    {'o', 8, false, ""},  {'O', 8, false, "0o"}, {'b', 2, false, ""},    {'B', 2, false, "0b"},
};

int TakeCount(Cursor& cursor) {
    const std::string_view digits(cursor, std::strspn(cursor, "0123456789"));
    cursor = digits.end();
    return ParseDecimalInt(digits).value;
}

// Applies what may be a part, and gives where it ends. It is one only if a "#" stands there.
Cursor ReadPart(Cursor at, NumberFormat& format) {
    if (at[0] == '0' && IsDigit(at[1])) {
        format.digits = std::min(TakeCount(at), kMaxDigits) - 1;
    } else if (at[0] != '0' && IsDigit(at[0])) {
        const bool hasGroups = IsDigit(at[1]) || at[1] == '/';
        format.width = TakeCount(at);
        const int group = at[0] == '/' ? TakeCount(++at) : 0;
        if (hasGroups) format.groupLength = group ? group : format.width;
    } else if (ToLower(at[0]) == 'b' && IsDigit(at[1])) {
        format.upperCase = at[0] == 'B';
        format.base = TakeCount(++at);
    } else {
        const auto form = std::ranges::find(kBaseLetters, at[0], &BaseLetter::letter);
        if (form == std::end(kBaseLetters)) return nullptr;
        format.base = form->base;
        format.upperCase = form->upperCase;
        format.prefix = form->prefix;
        ++at;
    }
    return at;
}

std::string InGeneralNotation(double x, int digits) { return FormatDouble(x, {.digits = digits}); }

std::string DecimalText(const NumberFormat& format, const Value& value) {
    constexpr int kShortDigits = 6, kDoubleDigits = 15, kExtendedDigits = 20;
    const bool hasCount = format.digits > 1;
    if (format.notation == NumberFormat::Notation::General) {
        return InGeneralNotation(value.re, hasCount ? format.digits : kShortDigits);
    }
    if (hasCount) return FormatDouble(value.re, {.digits = format.digits - 1, .fixed = true});
    if (value.ext.HasValue()) return FormatR80(value.AsR80(), {.digits = kExtendedDigits});
    return InGeneralNotation(value.re, kDoubleDigits);
}

// Only decimal text has a sign; the other bases show the 64-bit pattern.
std::string IntegerText(const NumberFormat& format, const Value& value) {
    constexpr int kDigitsOutOfRange = 10;
    const bool isExact = value.ext.HasValue();
    const R80 x = value.AsR80();
    if (!(x >= -kTwoPow63 && x < (isExact || format.base != 10 ? kTwoPow64 : kTwoPow63))) {
        return InGeneralNotation(value.re, kDigitsOutOfRange);
    }
    const uint64_t pattern =
        isExact ? R80ToUInt64(RoundR80HalfAway(x)) : TruncToUInt64(AddHalfAway(value.re));
    const bool isNegative = x < 0 && pattern != 0;
    const bool hasSign = isNegative && format.base == 10;

    char buffer[64];
    std::string text(
        buffer,
        std::to_chars(buffer, std::end(buffer), hasSign ? -pattern : pattern, format.base).ptr);
    if (format.upperCase) std::ranges::transform(text, text.begin(), ToUpper);

    // A negative number in an unusual base is shown with no more digits than were asked for.
    const int missing = format.digits - static_cast<int>(text.size()) - hasSign;
    const bool isUsualBase = format.base == 8 || format.base == 10 || format.base == 16;
    if (missing > 0) text.insert(0, missing, '0');
    if (missing < 0 && isNegative && !isUsualBase && format.digits >= 3) text.erase(0, -missing);
    return (hasSign ? "-" : format.prefix) + text;
}

std::string InLines(std::string_view text, size_t length) {
    std::string lines;
    for (; length != 0 && text.size() > length; text.remove_prefix(length)) {
        lines.append(text.substr(0, length)).append("\r\n");
    }
    return lines.append(text);
}

}  // namespace

Error ParseNumberFormat(Cursor& cursor, NumberFormat& format) {
    for (;;) {
        NumberFormat extended = format;
        const Cursor end = ReadPart(cursor + 1, extended);
        if (!end || *end != '#') break;
        format = extended;
        cursor = end;
    }
    for (; *cursor == '#'; ++cursor) ++format.digits;
    format.digits = std::min(format.digits, kMaxDigits);

    if (const char point = *cursor; point == '.' || point == ',') {
        const bool isDoubled = cursor[1] == point;
        format.notation =
            isDoubled ? NumberFormat::Notation::Fixed : NumberFormat::Notation::General;
        format.decimalComma = point == ',';
        cursor += 1 + isDoubled;
    }
    return format.base >= 2 && format.base <= kMaxBase ? Error::None : Error::BadParameters;
}

std::string ApplyNumberFormat(const NumberFormat& format, const Value& value) {
    if (value.IsHn()) {
        const std::string text = HnFormatText(*value.block, format.base != 10, format.width);
        return InLines(text, format.groupLength);
    }
    const bool isInteger = format.notation == NumberFormat::Notation::Integer;
    std::string text = isInteger ? IntegerText(format, value) : DecimalText(format, value);
    if (format.decimalComma) std::ranges::replace(text, '.', ',');

    // A field as wide as the scratch area is an error already; there is no need to build more.
    const size_t width = std::min<size_t>(format.width, StrScratch::kSize);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}
