#include "algorithms/vectors/number_tokens.h"

#include <optional>

#include "base/ascii.h"

namespace {

constexpr size_t kLongestToken = 64;
constexpr std::string_view kTokenCharacters = "+,-.0123456789eE";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
constexpr std::string_view kHexPrefix = "0x";
constexpr char kFirstWordCharacter = '@';

// A date is counted in years of 16 months and months of 32 days.
constexpr int kFirstYear = 1960;
constexpr int kLastYear = 2057;
constexpr int kMonthSlots = 16;
constexpr int kDaySlots = 32;
constexpr size_t kShortestDate = 9;

// Places in yyyy/mm/dd hh:mm:ss.
enum DatePlace { kYear = 0, kMonth = 5, kDay = 8, kHour = 11, kMinute = 14, kSecond = 17 };

std::string_view Span(std::string_view text, std::string_view characters) {
    return text.substr(0, text.find_first_not_of(characters));
}

Parsed<double> ReadHex(std::string_view text, ElemType type) {
    const std::string_view digits = Span(text.substr(kHexPrefix.size()), kHexDigits);
    const uint32_t bits = ParseUnsigned(digits, 16).value;
    const size_t length = kHexPrefix.size() + digits.size();
    switch (type) {
        case ElemType::UInt8: return {double(uint8_t(bits)), length};
        case ElemType::Int16: return {double(int16_t(bits)), length};
        case ElemType::UInt16: return {double(uint16_t(bits)), length};
        case ElemType::Int32: return {double(int32_t(bits)), length};
        default: return {double(bits), length};
    }
}

Parsed<double> ReadDecimal(std::string_view text, bool decimalComma) {
    text = text.substr(0, kLongestToken);
    std::string token(Span(text, kTokenCharacters));
    const size_t blank = token.size();
    if (StartsWithNoCase(text.substr(blank), " e")) {
        token += Span(text.substr(blank + 1), kTokenCharacters);
    }
    if (const size_t comma = token.find(','); decimalComma && comma != token.npos) {
        token[comma] = '.';
    }
    const auto [value, length] = ParseDecimalDouble(token);
    return {value, length > blank ? length + 1 : std::max<size_t>(length, 1)};
}

std::optional<double> ReadDate(std::string_view field) {
    const auto follows = [&](size_t place, char c) {
        return place <= field.size() && field[place - 1] == c;
    };
    const auto number = [&](size_t place, size_t digits = 2) {
        return place < field.size() ? ParseDecimalInt(field.substr(place, digits)).value : 0;
    };
    if (field.size() < kShortestDate || !follows(kMonth, '/') || !follows(kDay, '/')) return {};
    const int year = number(kYear, 4), month = number(kMonth);
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return {};

    const double day = ((year - kFirstYear) * kMonthSlots + month - 1) * kDaySlots + number(kDay);
    if (!follows(kMinute, ':')) return day;
    return ((day * 24 + number(kHour)) * 60 + number(kMinute)) * 60 + number(kSecond);
}

double WordAsDouble(std::string_view word) {
    double value = 0;
    std::memcpy(&value, word.data(), std::min(word.size(), sizeof value));
    return value;
}

}  // namespace

Parsed<double> ReadNumberToken(std::string_view text, NumberSyntax syntax) {
    return StartsWithNoCase(text, kHexPrefix) ? ReadHex(text, syntax.type)
                                              : ReadDecimal(text, syntax.decimalComma);
}

ComplexPart ReadComplexPart(std::string_view text, NumberSyntax syntax) {
    std::string_view rest = text;
    const auto take = [&](std::string_view expected) {
        const bool found = rest.starts_with(expected);
        if (found) rest.remove_prefix(expected.size());
        return found;
    };
    const bool negative = take("- ") || take("-");
    double size = rest.starts_with('I') ? 1 : 0;
    if (!rest.empty() && BeginsNumber(rest.front())) {
        const auto number = ReadNumberToken(rest, syntax);
        size = number.value;
        rest.remove_prefix(number.length);
    }
    const bool isImaginary = take("*I") || take("I");
    return {{negative ? 0 - size : size, text.size() - rest.size()}, isImaginary};
}

Parsed<double> ReadHtmlField(std::string_view text, NumberSyntax syntax) {
    const std::string_view field = text.substr(0, text.find_first_of("<\t", 1));
    if (const auto date = ReadDate(field)) return {*date, field.size()};
    if (BeginsNumber(field.front())) return ReadNumberToken(field, syntax);
    if (static_cast<uint8_t>(field.front()) >= kFirstWordCharacter) {
        return {WordAsDouble(field), field.size()};
    }
    return {ReadDecimal(field, syntax.decimalComma).value, field.size()};
}
