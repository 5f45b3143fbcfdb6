// Comparing two texts: exactly, without case, or however they are spelt.
#include <string>

#include "algorithms/text/normal_form.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "platform/text_case.h"

namespace {

enum class CompareOption : uint32_t {
    Tolerant = 0x01,
    NoBlanks = 0x02,
    NoBlanksInText = 0x200,
    OtherSpacingInText = 0x400,
    ShowNormalForm = 0x2000,
    IsNormalForm = 0x4000,

    // With either of these, the bits below are a number of characters.
    Counted = 0x40000000,
    CountedNoCase = 0x80000000,
};
DECLARE_FLAGS(CompareOption);

constexpr int kPositionShift = 16;

int Order(std::string_view a, std::string_view b) { return (a > b) - (a < b); }

Spacing SpacingFor(bool noBlanks) { return noBlanks ? Spacing::NoBlanks : Spacing::SingleBlanks; }

// A negative number, apart from -1, is also read as a count without case.
int CompareCounted(std::string_view a, std::string_view b, Flags<CompareOption> options) {
    constexpr auto kBoth = CompareOption::Counted | CompareOption::CountedNoCase;
    const bool isNegated = options.Has(kBoth) && options.Bits() != UINT32_MAX;
    const size_t count = isNegated ? -options.Bits() : options.Without(kBoth).Bits();
    if (options.Has(CompareOption::CountedNoCase)) return CompareNoCase(a, b, count);
    return Order(a.substr(0, count), b.substr(0, count));
}

// How many characters of the text spell the phrase.
size_t MatchPhrase(std::string_view text, std::string_view phrase, Flags<CompareOption> options,
                   ResultCells& cells) {
    const bool noBlanks = options.Has(CompareOption::NoBlanks);
    const std::string normal = NormalForm(phrase, SpacingFor(noBlanks)).Text();
    const bool noBlanksInText = noBlanks != options.Has(CompareOption::OtherSpacingInText) ||
                                options.Has(CompareOption::NoBlanksInText);
    const size_t length = MatchNormalForm(
        text, options.Bits() >> kPositionShift,
        options.Has(CompareOption::IsNormalForm) ? phrase : normal, SpacingFor(noBlanksInText));
    if (options.Has(CompareOption::ShowNormalForm)) cells.SetStrResult(normal);
    return length;
}

// StrCmp(a, b [, flags]). Macros rely on the sign being the other way round when flags are given.
Error StrCmp(Invocation& invocation) {
    const std::string_view a = invocation.Text(0), b = invocation.Text(1);
    const auto options = invocation.Options<CompareOption>(2);
    if (options.Empty()) return invocation.Return(Order(a, b));
    if (options.Any(CompareOption::Counted | CompareOption::CountedNoCase)) {
        return invocation.Return(CompareCounted(b, a, options));
    }
    if (!options.Without(CompareOption::Tolerant | CompareOption::NoBlanks).Empty()) {
        return invocation.Return(
            static_cast<double>(MatchPhrase(a, b, options, invocation.Cells())));
    }
    const Spacing spacing = SpacingFor(options.Has(CompareOption::NoBlanks));
    return invocation.Return(Order(NormalForm(b, spacing).Text(), NormalForm(a, spacing).Text()));
}

// StriCmp(a, b)
Error StriCmp(Invocation& invocation) {
    return invocation.Return(CompareByLocale(invocation.Text(0), invocation.Text(1)));
}

constexpr Builtin kStringComparisons[] = {
    {Command::StrCmp, StrCmp, Attribute::OwnWriters | Attribute::Pure},
    {Command::StriCmp, StriCmp, Attribute::OwnWriters | Attribute::Pure},
};

}  // namespace

void RegisterStringComparisonBuiltins() { RegisterBuiltins(kStringComparisons); }
