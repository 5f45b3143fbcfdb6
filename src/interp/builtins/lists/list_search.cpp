// Looking for a text among the items of a list, and for the items in a text.
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/values/string_list.h"

namespace {

enum class ListOption {
    IgnoreCase = 0x01,
    Rtf = 0x02,
    HasLength = 0x10,
};

constexpr double kNoItem = -1;

// ListFind(list, text [, flags, equal items to skip])
Error ListFind(Invocation& invocation) {
    NameTable* list;
    RETURN_IF_FAILED(invocation.Lists().Require(invocation.Number(0), list));
    const bool caseSensitive = !invocation.Options<ListOption>(2).Has(ListOption::IgnoreCase);
    return invocation.Return(
        list->FindEqual(invocation.Text(1), {caseSensitive, invocation.UInt32(3)}));
}

// With a length, the search goes on behind a NUL.
std::optional<NameMatch> FindItemIn(const NameTable& list, std::string_view memory,
                                    Flags<ListOption> options, int64_t length) {
    const bool caseSensitive = !options.Has(ListOption::IgnoreCase);
    if (options.Has(ListOption::HasLength) && length > 0 && !options.Has(ListOption::Rtf)) {
        return list.Match(memory, {caseSensitive}, length);
    }
    const std::string_view text = memory.substr(0, memory.find('\0'));
    return options.Has(ListOption::Rtf) ? list.MatchRtf(text, caseSensitive)
                                        : list.Match(text, {caseSensitive});
}

// ListSearch list, item variable, start variable, text [, flags, end variable]
Error ListSearch(Invocation& invocation) {
    NameTable* list;
    RETURN_IF_FAILED(invocation.Lists().Require(invocation.Number(0), list));
    const std::string_view memory = AsText(invocation.ReadableRest(3));
    if (memory.empty()) return Error::BadAddress;

    const auto match =
        FindItemIn(*list, memory, invocation.Options<ListOption>(4), invocation.Int64(5));
    invocation.SetNumber(1, match ? match->entry : kNoItem);
    if (match) {
        invocation.SetNumber(2, static_cast<double>(match->offset));
        invocation.SetNumber(5, static_cast<double>(match->offset + match->length));
    }
    return Error::None;
}

constexpr Builtin kListSearchBuiltins[] = {
    {Command::ListFind, ListFind},
    {Command::ListSearch, ListSearch},
};

}  // namespace

void RegisterListSearchBuiltins() { RegisterBuiltins(kListSearchBuiltins); }
