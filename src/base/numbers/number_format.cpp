// The writing half of number_text.h.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/ascii.h"
#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "base/text.h"

namespace {

constexpr int kDefaultPrecision = 6;
constexpr int kExactDigits = 15;        // So many survive the way into a double and back.
constexpr int kSignificantDigits = 17;  // So many tell any two doubles apart.
constexpr int kExponentDigits = 3;
constexpr int kLowestPlainExponent = -4;

// The decimal digits of a finite magnitude, without trailing zeros.
class Digits {
public:
    explicit Digits(double magnitude) {
        constexpr double kShortIntegerEnd = 1e15;
        const int64_t whole = TruncToInt64(magnitude);
        if (magnitude < kShortIntegerEnd && static_cast<double>(whole) == magnitude) {
            count_ = std::to_chars(text_, std::end(text_), whole).ptr - text_;
            exponent_ = count_ - 1;
        } else {
            ReadScientific(magnitude);
        }
        DropTrailing('0');
    }

    int Count() const { return count_; }
    int Exponent() const { return exponent_; }  // The first digit counts 10^Exponent().

    void RoundTo(int count) {
        if (count >= count_) return;
        const bool up = count >= 0 && text_[count] >= '5';
        count_ = std::max(count, 0);
        DropTrailing(up ? '9' : '0');
        if (!up) return;
        if (count_ > 0) {
            ++text_[count_ - 1];
        } else {
            text_[count_++] = '1';
            ++exponent_;
        }
    }

    // There are zeros before the first digit and behind the last.
    void Append(std::string& out, int first, int count) const {
        for (int i = first; i < first + count; ++i) out += i >= 0 && i < count_ ? text_[i] : '0';
    }

private:
    void ReadScientific(double magnitude) {
        const char* end = std::to_chars(text_, std::end(text_), magnitude,
                                        std::chars_format::scientific, kSignificantDigits - 1)
                              .ptr;
        const char* exponentSign = text_ + kSignificantDigits + std::strlen(".e");
        std::from_chars(exponentSign + (*exponentSign == '+'), end, exponent_);
        std::memmove(text_ + 1, text_ + 2, kSignificantDigits - 1);
        count_ = kSignificantDigits;
    }

    void DropTrailing(char digit) {
        while (count_ > 0 && text_[count_ - 1] == digit) --count_;
    }

    char text_[32];
    int count_ = 0;
    int exponent_ = 0;
};

enum class ArgumentSize { Char, Short, Int, Long, LongLong };

// What stands between a "%" and its letter, and the letter.
struct Conversion {
    char letter = 0;
    int precision = -1;
    int width = 0;
    bool leftAligned = false;
    bool zeroPadded = false;
    bool alternate = false;
    char positiveSign = 0;
    ArgumentSize size = ArgumentSize::Int;
};

// Widens the field that begins at start. Zeros go behind its prefix: a sign or "0x".
void Pad(std::string& out, size_t start, const Conversion& conversion, size_t prefixLength = 0) {
    const size_t length = out.size() - start;
    if (length >= static_cast<size_t>(conversion.width)) return;
    const size_t missing = conversion.width - length;
    if (conversion.leftAligned) {
        out.append(missing, ' ');
    } else if (conversion.zeroPadded) {
        out.insert(start + prefixLength, missing, '0');
    } else {
        out.insert(start, missing, ' ');
    }
}

void AppendSign(std::string& out, bool negative, const Conversion& conversion) {
    if (const char sign = negative ? '-' : conversion.positiveSign) out += sign;
}

void AppendDigits(std::string& out, uint64_t value, int base, int minDigits) {
    char text[24];
    const int length = value == 0 ? 0 : std::to_chars(text, std::end(text), value, base).ptr - text;
    if (length < minDigits) out.append(minDigits - length, '0');
    out.append(text, length);
}

void AppendInteger(std::string& out, uint64_t magnitude, bool negative, Conversion conversion) {
    const size_t start = out.size();
    const char letter = ToLower(conversion.letter);
    const int base = letter == 'x' ? 16 : letter == 'o' ? 8 : 10;
    if (letter == 'd' || letter == 'i') AppendSign(out, negative, conversion);
    if (conversion.alternate && magnitude != 0 && base != 10) out += base == 16 ? "0x" : "0";
    const size_t prefixLength = out.size() - start;

    if (conversion.precision >= 0) conversion.zeroPadded = false;
    AppendDigits(out, magnitude, base, conversion.precision < 0 ? 1 : conversion.precision);
    if (conversion.letter == 'X') {
        std::transform(out.begin() + start, out.end(), out.begin() + start, ToUpper);
    }
    Pad(out, start, conversion, prefixLength);
}

void AppendDecimals(std::string& out, const Digits& digits, int first, int decimals,
                    const Conversion& conversion) {
    if (decimals > 0 || conversion.alternate) out += '.';
    digits.Append(out, first, decimals);
}

void AppendFixed(std::string& out, Digits digits, int decimals, const Conversion& conversion) {
    digits.RoundTo(digits.Exponent() + 1 + decimals);
    const int wholeDigits = digits.Exponent() + 1;
    if (wholeDigits <= 0) out += '0';
    digits.Append(out, 0, wholeDigits);
    AppendDecimals(out, digits, wholeDigits, decimals, conversion);
}

void AppendScientific(std::string& out, Digits digits, int decimals, const Conversion& conversion) {
    digits.RoundTo(1 + decimals);
    digits.Append(out, 0, 1);
    AppendDecimals(out, digits, 1, decimals, conversion);
    out += IsUpper(conversion.letter) ? 'E' : 'e';
    out += digits.Exponent() < 0 ? '-' : '+';
    AppendDigits(out, std::abs(digits.Exponent()), 10, kExponentDigits);
}

void AppendGeneral(std::string& out, Digits digits, int precision, const Conversion& conversion) {
    digits.RoundTo(precision);
    const int shown = conversion.alternate ? precision : digits.Count();
    if (digits.Exponent() < kLowestPlainExponent || digits.Exponent() >= precision) {
        AppendScientific(out, digits, shown - 1, conversion);
    } else {
        AppendFixed(out, digits, std::max(shown - 1 - digits.Exponent(), 0), conversion);
    }
}

void AppendDouble(std::string& out, double x, const Conversion& conversion) {
    const size_t start = out.size();
    AppendSign(out, std::signbit(x), conversion);
    const size_t prefixLength = out.size() - start;

    const int precision = conversion.precision < 0 ? kDefaultPrecision : conversion.precision;
    if (std::isinf(x)) {
        out += "1.#INF";
    } else if (std::isnan(x)) {
        out += std::signbit(x) ? "1.#IND" : "1.#QNAN";
    } else if (const Digits digits(std::fabs(x)); conversion.letter == 'f') {
        AppendFixed(out, digits, precision, conversion);
    } else if (ToLower(conversion.letter) == 'e') {
        AppendScientific(out, digits, precision, conversion);
    } else {
        AppendGeneral(out, digits, std::max(precision, 1), conversion);
    }
    Pad(out, start, conversion, prefixLength);
}

void AppendText(std::string& out, std::string_view text, const Conversion& conversion) {
    const size_t start = out.size();
    out += text;
    Pad(out, start, conversion);
}

// Walks a format and its arguments.
class Formatter {
public:
    Formatter(std::string& out, const char* format, va_list arguments) : out_(out), next_(format) {
        va_copy(arguments_, arguments);
    }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    ~Formatter() { va_end(arguments_); }

    void Run() {
        while (const char* percent = std::strchr(next_, '%')) {
            out_.append(next_, percent - next_);
            next_ = percent + 1;
            Convert(ReadConversion());
        }
        out_ += next_;
    }

private:
    bool Take(std::string_view expected) {
        for (size_t i = 0; i < expected.size(); ++i) {
            if (next_[i] != expected[i]) return false;
        }
        next_ += expected.size();
        return true;
    }

    void ReadFlags(Conversion& conversion) {
        for (;; ++next_) {
            switch (*next_) {
                case '-': conversion.leftAligned = true; break;
                case '0': conversion.zeroPadded = true; break;
                case '#': conversion.alternate = true; break;
                case '+': conversion.positiveSign = '+'; break;
                case ' ': conversion.positiveSign = std::max(conversion.positiveSign, ' '); break;
                default: return;
            }
        }
    }

    int ReadCount() {
        constexpr int kMaxCount = 1 << 24;
        if (Take("*")) return std::clamp(va_arg(arguments_, int), -kMaxCount, kMaxCount);
        int count = 0;
        while (IsDigit(*next_)) count = std::min(count * 10 + (*next_++ - '0'), kMaxCount);
        return count;
    }

    ArgumentSize ReadSize() {
        if (Take("ll") || Take("I64") || Take("j")) return ArgumentSize::LongLong;
        if (Take("l")) return ArgumentSize::Long;
        if (Take("hh")) return ArgumentSize::Char;
        if (Take("h")) return ArgumentSize::Short;
        const bool wide = (Take("z") || Take("t")) && sizeof(size_t) > sizeof(int);
        return wide ? ArgumentSize::LongLong : ArgumentSize::Int;
    }

    Conversion ReadConversion() {
        Conversion conversion;
        ReadFlags(conversion);
        const int width = ReadCount();
        conversion.width = std::abs(width);
        conversion.leftAligned |= width < 0;
        if (Take(".")) conversion.precision = ReadCount();
        conversion.size = ReadSize();
        if (*next_ != '\0') conversion.letter = *next_++;
        return conversion;
    }

    int64_t NextSigned(ArgumentSize size) {
        switch (size) {
            case ArgumentSize::Char: return static_cast<int8_t>(va_arg(arguments_, int));
            case ArgumentSize::Short: return static_cast<int16_t>(va_arg(arguments_, int));
            case ArgumentSize::Int: return va_arg(arguments_, int);
            case ArgumentSize::Long: return va_arg(arguments_, long);
            default: return va_arg(arguments_, long long);
        }
    }

    uint64_t NextUnsigned(ArgumentSize size) {
        const int64_t value = NextSigned(size);
        switch (size) {
            case ArgumentSize::Char: return static_cast<uint8_t>(value);
            case ArgumentSize::Short: return static_cast<uint16_t>(value);
            case ArgumentSize::Int: return static_cast<unsigned>(value);
            case ArgumentSize::Long: return static_cast<unsigned long>(value);
            default: return value;
        }
    }

    std::string_view NextText(int precision) {
        const char* text = va_arg(arguments_, const char*);
        if (!text) text = "(null)";
        return {text, precision < 0 ? std::strlen(text) : StrLenLimit(text, precision)};
    }

    void Convert(Conversion conversion) {
        switch (conversion.letter) {
            case 'd':
            case 'i': {
                const int64_t value = NextSigned(conversion.size);
                return AppendInteger(out_, value < 0 ? -value : value, value < 0, conversion);
            }
            case 'u':
            case 'o':
            case 'x':
            case 'X': return AppendInteger(out_, NextUnsigned(conversion.size), false, conversion);
            case 'p': {
                conversion.letter = 'X';
                conversion.precision = 2 * sizeof(void*);
                const auto address = reinterpret_cast<uintptr_t>(va_arg(arguments_, void*));
                return AppendInteger(out_, address, false, conversion);
            }
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G': return AppendDouble(out_, va_arg(arguments_, double), conversion);
            case 'c': {
                const char character = static_cast<char>(va_arg(arguments_, int));
                return AppendText(out_, {&character, 1}, conversion);
            }
            case 's': return AppendText(out_, NextText(conversion.precision), conversion);
            case '\0': return;
            default: out_ += conversion.letter;
        }
    }

    std::string& out_;
    const char* next_;
    va_list arguments_;
};

std::string DoubleText(double x, char letter, int precision) {
    std::string text;
    AppendDouble(text, x, {letter, precision});
    return text;
}

// Few digits are rounded first and then shown with a higher precision, so that 1234 to two digits
// reads 1200 and not 1.2e+003.
int ShownPrecision(NumberStyle style) {
    if (style.minPrecision >= style.digits) return style.minPrecision;
    if (style.digits > kDefaultPrecision) return style.digits;
    return std::max(style.digits + 1, kDefaultPrecision);
}

std::string GeneralText(double x, NumberStyle style) {
    const int precision = ShownPrecision(style);
    return DoubleText(style.digits < precision ? RoundToDigits(x, style.digits) : x, 'g',
                      precision);
}

}  // namespace

std::string Format(const char* format, ...) {
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    AppendFormatV(text, format, arguments);
    va_end(arguments);
    return text;
}

void AppendFormat(std::string& text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    AppendFormatV(text, format, arguments);
    va_end(arguments);
}

void AppendFormatV(std::string& text, const char* format, va_list arguments) {
    Formatter(text, format, arguments).Run();
}

std::string FormatDouble(double x, NumberStyle style) {
    constexpr int kQuietDigits = kSignificantDigits - 1;
    constexpr size_t kMinSaving = 4;

    std::string text = style.fixed ? DoubleText(x, 'f', style.digits) : GeneralText(x, style);
    if (text == "-0") return "0";
    if (!style.fixed && ShownPrecision(style) > kQuietDigits && text.size() > kQuietDigits) {
        std::string quiet = DoubleText(x, 'g', kQuietDigits);
        if (quiet.size() + kMinSaving <= text.size()) return quiet;
    }
    return text;
}

std::string FormatDoubleCompact(double x) {
    constexpr double kSevenDecimals = 1e7;
    constexpr double kSmallestPlain = 9.9999e-5;
    constexpr double kSmallestWithAllDigits = 0.1;

    if (std::fabs(x) >= kSmallestPlain && std::fabs(x) < kSmallestWithAllDigits) {
        x = RoundToInt(x * kSevenDecimals) / kSevenDecimals;
    }
    return DoubleText(x, 'g', kDefaultPrecision);
}

double RoundToDigits(double x, int digits) {
    if (digits < 1 || digits > kExactDigits || !std::isfinite(x)) return x;
    const double rounded = ParseDecimalDouble(DoubleText(x, 'g', digits)).value;
    return std::isfinite(rounded) ? rounded : x;
}
