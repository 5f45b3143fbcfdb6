// The reading half of number_text.h.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "base/ascii.h"
#include "base/numbers/number_text.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

size_t SkipWhiteSpace(std::string_view text) {
    size_t position = 0;
    while (position < text.size() && IsWhiteSpace(text[position])) ++position;
    return position;
}

struct Lead {
    size_t length;
    bool negative;
};

// The white space and the sign before the digits.
Lead ReadLead(std::string_view text) {
    const size_t position = SkipWhiteSpace(text);
    const char sign = position < text.size() ? text[position] : '\0';
    return {position + (sign == '-' || sign == '+'), sign == '-'};
}

// For a number that no double can hold: whether it is too large rather than too small.
bool IsHuge(std::string_view number) {
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    const int64_t point = std::min(mantissa.find('.'), mantissa.size());
    const int64_t firstDigit = mantissa.find_first_not_of("0.");
    const int64_t exponent = mantissa.size() < number.size()
                                 ? ParseDecimalInt(number.substr(mantissa.size() + 1)).value
                                 : 0;
    return point - firstDigit + exponent > 0;
}

// Saturates far above 32 bits.
Parsed<uint64_t> ReadMagnitude(std::string_view text, int base) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error == std::errc::result_out_of_range) value = UINT64_MAX;
    return {value, static_cast<size_t>(end - text.data())};
}

std::optional<Parsed<uint32_t>> ReadPrefixed(std::string_view text) {
    constexpr size_t kPrefixLength = 2;
    const size_t start = SkipWhiteSpace(text);
    text.remove_prefix(start);
    if (text.size() < kPrefixLength || text[0] != '0') return std::nullopt;

    const char letter = ToLower(text[1]);
    const int base = letter == 'x' ? 16 : letter == 'o' ? 8 : letter == 'b' ? 2 : 0;
    if (base == 0) return std::nullopt;
    const auto [value, length] = ReadMagnitude(text.substr(kPrefixLength), base);
    if (length == 0) return std::nullopt;
    return {{static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX)),
             start + kPrefixLength + length}};
}

}  // namespace

Parsed<double> ParseDecimalDouble(std::string_view text) {
    const Lead lead = ReadLead(text);
    text.remove_prefix(lead.length);
    if (text.empty() || !(IsDigit(text[0]) || text[0] == '.')) return {};

    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::invalid_argument) return {};
    const size_t length = end - text.data();
    if (error == std::errc::result_out_of_range) {
        value = IsHuge(text.substr(0, length)) ? kInfinity : 0;
    }
    return {lead.negative ? -value : value, lead.length + length};
}

Parsed<double> ParseDouble(std::string_view text) {
    static constexpr struct {
        std::string_view ending;
        double value;
    } kNotFinite[] = {{"#INF", kInfinity}, {"#IND", kNan}, {"#QNAN", kNan}};

    const Parsed<double> number = ParseDecimalDouble(text);
    if (std::fabs(number.value) != 1 || text[number.length - 1] != '.') return number;
    for (const auto& [ending, value] : kNotFinite) {
        if (text.substr(number.length).starts_with(ending)) {
            return {std::copysign(value, number.value), number.length + ending.size()};
        }
    }
    return number;
}

Parsed<uint32_t> ParseUnsigned(std::string_view text, int base) {
    const Lead lead = ReadLead(text);
    const auto [magnitude, length] = ReadMagnitude(text.substr(lead.length), base);
    if (length == 0) return {};
    if (magnitude > UINT32_MAX) return {UINT32_MAX, lead.length + length};
    return {static_cast<uint32_t>(lead.negative ? -magnitude : magnitude), lead.length + length};
}

Parsed<int32_t> ParseDecimalInt(std::string_view text) {
    const Lead lead = ReadLead(text);
    const auto [magnitude, length] = ReadMagnitude(text.substr(lead.length), 10);
    if (length == 0) return {};
    const uint64_t limited = std::min(magnitude, uint64_t{INT32_MAX} + lead.negative);
    return {static_cast<int32_t>(lead.negative ? -limited : limited), lead.length + length};
}

double ParseNumber(std::string_view text) {
    if (const auto prefixed = ReadPrefixed(text)) return prefixed->value;
    if (text.find(',') == text.npos) return ParseDouble(text).value;
    std::string withPoints(text);
    std::replace(withPoints.begin(), withPoints.end(), ',', '.');
    return ParseDouble(withPoints).value;
}

int32_t ParseInt(std::string_view text) {
    if (const auto prefixed = ReadPrefixed(text)) return static_cast<int32_t>(prefixed->value);
    return ParseDecimalInt(text).value;
}

Parsed<uint32_t> ParseUInt(std::string_view text) {
    if (const auto prefixed = ReadPrefixed(text)) return *prefixed;
    return ParseUnsigned(text, 10);
}
