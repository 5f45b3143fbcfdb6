// The functions that scan and show texts.

#include <algorithm>
#include <cstring>
#include <string>

#include "algorithms/text/digits.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/host.h"
#include "interp/run/run_state.h"

namespace {

enum class ScanOption {
    Backward = 0x01,
    Forward = 0x02,
    FailsWithMinusOne = 0x04,
    RelativeToEnd = 0x08,  // Alone: a failure gives the length. With 0x04: counted from the end.
    Unmeasured = 0x10,     // The caller vouches for the start, which spares measuring a long text.
};
DECLARE_FLAGS(ScanOption);

enum class Sought { InSet, NotInSet };

int64_t ScanForward(const char* text, int64_t start, const char* set, Sought sought) {
    return start + (sought == Sought::InSet ? std::strcspn : std::strspn)(text + start, set);
}

int64_t ScanBackward(std::string_view text, int64_t start, const char* set, Sought sought) {
    const size_t found =
        sought == Sought::InSet ? text.find_last_of(set, start) : text.find_last_not_of(set, start);
    return found == std::string_view::npos ? -1 : static_cast<int64_t>(found);
}

// An unmeasured start still has to lie in memory that belongs to the text.
bool CanSkipMeasuring(const Invocation& invocation, int64_t start) {
    const VarRef variable = invocation.Variable(0);
    return start == 0 || (variable.HasText() && start <= static_cast<int64_t>(variable.Capacity()));
}

template <Sought kSought>
Error Scan(Invocation& invocation) {
    const char* text = invocation.Text(0);
    const char* set = invocation.Text(1);
    int64_t start = invocation.Int(2);
    constexpr int32_t kOnlyFailsWithMinusOne = -1;  // Rather than all the bits.
    const auto options = invocation.Int(3) == kOnlyFailsWithMinusOne
                             ? Flags(ScanOption::FailsWithMinusOne)
                             : invocation.Options<ScanOption>(3);
    const bool backward =
        options.Has(ScanOption::Backward) || (start < 0 && !options.Has(ScanOption::Forward));
    const bool trustsStart = start == 0 || (start > 0 && options.Has(ScanOption::Unmeasured));
    const bool measures = backward || options.Has(ScanOption::RelativeToEnd) || !trustsStart ||
                          !CanSkipMeasuring(invocation, start);

    const int64_t length = measures ? std::strlen(text) : start;
    start = std::clamp<int64_t>(start < 0 ? start + length : start, 0, length);
    int64_t found = backward ? ScanBackward({text, text + length}, start, set, kSought)
                             : ScanForward(text, start, set, kSought);
    if (options.Has(ScanOption::FailsWithMinusOne)) {
        if (found >= 0 && text[found] == '\0') found = -1;
        if (options.Has(ScanOption::RelativeToEnd)) found -= length;
    } else if (options.Has(ScanOption::RelativeToEnd) && found < 0) {
        found = length;
    }
    return invocation.Return(static_cast<double>(found));
}

// StrFind(text, set [, start [, options]])
Error StrFind(Invocation& invocation) { return Scan<Sought::InSet>(invocation); }

// StrSkip(text, set [, start [, options]])
Error StrSkip(Invocation& invocation) { return Scan<Sought::NotInSet>(invocation); }

// StrVal(text [, base])
Error StrVal(Invocation& invocation) {
    constexpr int kDefaultBase = 10;
    return invocation.Return(
        DigitsValue(invocation.Text(0), invocation.Int(1) ? invocation.Int(1) : kDefaultBase));
}

// MsgBox(text [, caption [, style]])
Error MsgBox(Invocation& invocation) {
    const std::string caption =
        *invocation.Text(1) ? invocation.Text(1) : invocation.context.groupName;
    return invocation.Return(
        g_Host->ShowBox(GetActiveWindow(), invocation.Text(0), caption, invocation.UInt32(2)));
}

constexpr Builtin kStringFunctions[] = {
    {Command::StrFind, StrFind, Attribute::OwnWriters | Attribute::PureWithoutOptions},
    {Command::StrSkip, StrSkip, Attribute::OwnWriters | Attribute::PureWithoutOptions},
    {Command::StrVal, StrVal},
    {Command::MsgBox, MsgBox},
};

}  // namespace

void RegisterStringFunctionBuiltins() { RegisterBuiltins(kStringFunctions); }
