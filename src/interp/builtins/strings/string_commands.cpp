// The commands that build and change the text of a string variable or a BigString.
//
// A source may be the target's own text, which moves when the target grows. Whatever writes into
// the target directly therefore copies its source first.

#include <algorithm>
#include <cstring>
#include <string>

#include "base/numbers/number_text.h"
#include "base/text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/parse/assignment.h"
#include "platform/files/paths.h"
#include "platform/win32.h"

namespace {

enum class StrDefOption { BigString = 0x01, PlainString = 0x02, LockPages = 0x04 };

// Laying a string out anew costs pool space, so a little room to spare is left alone.
Error LowerCapacity(VarRef variable, size_t capacity) {
    constexpr size_t kTolerated = 20;
    if (variable.IsBigString() || variable.Capacity() <= capacity + kTolerated) return Error::None;
    const std::string text(variable.Text(), variable.Length());
    RETURN_IF_FAILED(variable.ShrinkToOneCharacter());
    RETURN_IF_FAILED(variable.GrowStringVar(capacity));
    return variable.SetText(text);
}

// StrDef text [, capacity [, options]]
Error StrDef(Invocation& invocation) {
    const VarRef text = invocation.Variable(0);
    const auto options = invocation.Options<StrDefOption>(2);
    const size_t capacity = std::max<int64_t>(invocation.Int64(1), text.Length());

    if (options.Has(StrDefOption::BigString)) {
        RETURN_IF_FAILED(text.MakeBigString(capacity));
        return SetPageLock(*text.Vector(), options.Has(StrDefOption::LockPages),
                           invocation.Cells().winError);
    }
    if (invocation.Int64(1) == 1) return text.ShrinkToOneCharacter();
    if (options.Has(StrDefOption::PlainString)) RETURN_IF_FAILED(text.MakePlainString());
    if (invocation.Int64(1) > 1) RETURN_IF_FAILED(LowerCapacity(text, capacity));
    return text.GrowStringVar(capacity);
}

// StrSet target, text
Error StrSet(Invocation& invocation) {
    if (invocation[0].part.kind == RefKind::Missing)
        return invocation.SetText(0, invocation.Text(1));
    const std::string text = invocation.Text(1);
    Value value = Value::FromText(text.c_str());
    return Assign(invocation.context, invocation[0].part, value);
}

Error AppendToTarget(Invocation& invocation, std::string_view text) {
    RETURN_IF_FAILED(invocation.Variable(0).AppendText(text));
    invocation.NotifyChange(0);
    return Error::None;
}

// StrAdd target, text
Error StrAdd(Invocation& invocation) { return AppendToTarget(invocation, invocation.Text(1)); }

// StrNumAdd target, number
Error StrNumAdd(Invocation& invocation) {
    return AppendToTarget(invocation, FormatDoubleCompact(invocation.Number(1)));
}

Error ReplaceText(VarRef target, size_t position, size_t count, std::string_view text) {
    const size_t length = target.Length();
    count = std::min(count, length - position);
    RETURN_IF_FAILED(target.GrowStringVar(length - count + text.size()));
    char* place = target.Text() + position;
    std::memmove(place + text.size(), place + count, length - position - count);
    std::ranges::copy(text, place);
    target.SetLength(length - count + text.size());
    return Error::None;
}

// Fills a buffer with texts that a NUL keeps apart. The string itself still ends where it did.
Error WriteBehindEnd(VarRef target, size_t position, const std::string& text) {
    RETURN_IF_FAILED(target.GrowStringVar(position + text.size()));
    std::memcpy(target.Text() + position, text.c_str(), text.size() + 1);
    return Error::None;
}

// StrInsert target, text, position [, count]
Error StrInsert(Invocation& invocation) {
    constexpr int32_t kOverwriteAnywhere = -2;
    const VarRef target = invocation.Variable(0);
    const std::string text = invocation.Text(1);
    const int32_t count = invocation.Int(3);
    const auto length = static_cast<int64_t>(target.Length());
    const int64_t wanted =
        invocation.Int(2) < 0 ? invocation.Int(2) + length + 1 : invocation.Int(2);
    const size_t position = std::clamp<int64_t>(wanted, 0, length);

    if (count == kOverwriteAnywhere && wanted > length) {
        RETURN_IF_FAILED(WriteBehindEnd(target, wanted, text));
    } else if (text.empty()) {
        target.SetLength(position);
    } else {
        RETURN_IF_FAILED(ReplaceText(target, position, count < 0 ? text.size() : count, text));
    }
    invocation.NotifyChange(0);
    return Error::None;
}

// GetSubStr target, source, start [, length]
Error GetSubStr(Invocation& invocation) {
    const char* source = invocation.Text(1);
    const int64_t start = invocation.Int(2);
    const int64_t wanted = invocation.Int(3);
    const size_t needed = start >= 0 && wanted > 0 ? start + wanted : SIZE_MAX;
    const auto length = static_cast<int64_t>(StrLenLimit(source, needed));

    const int64_t first = std::clamp<int64_t>(start < 0 ? length + start : start, 0, length);
    const int64_t last = std::clamp(wanted > 0 ? first + wanted : length + wanted, first, length);
    return invocation.SetText(0, {source + first, source + last});
}

// GetStrLen variable, text
Error GetStrLen(Invocation& invocation) {
    invocation.SetNumber(0, static_cast<double>(std::strlen(invocation.Text(1))));
    return Error::None;
}

// StrFillUp target, length, character
Error StrFillUp(Invocation& invocation) {
    const VarRef target = invocation.Variable(0);
    const size_t length = target.Length();
    const size_t wanted = std::max<int64_t>(invocation.Int64(1), 0);
    if (wanted <= length) return Error::None;

    RETURN_IF_FAILED(target.GrowStringVar(wanted));
    std::memset(target.Text() + length, invocation.Int(2), wanted - length);
    target.SetLength(wanted);
    invocation.NotifyChange(0);
    return Error::None;
}

// StrRevert target
Error StrRevert(Invocation& invocation) {
    const VarRef target = invocation.Variable(0);
    const size_t length = target.Length();
    std::reverse(target.Text(), target.Text() + length);
    target.SetLength(length);
    invocation.NotifyChange(0);
    return Error::None;
}

// GetPathName target, folder, name [, extension]
Error GetPathName(Invocation& invocation) {
    const auto path = MakeFullPath(invocation.Text(1), invocation.Text(2), invocation.Text(3),
                                   PathOption::KeepEmpty);
    return path ? invocation.Variable(0).SetText(*path) : Error::StringOverflow;
}

// SplitPath path [, drive [, folder [, name [, extension]]]]
Error SplitPath(Invocation& invocation) {
    const auto [drive, folder, stem, extension] = SplitFileName(invocation.Text(0));
    const std::string_view parts[] = {drive, folder, stem, extension};
    for (int k = 1; k < invocation.Count(); ++k)
        RETURN_IF_FAILED(invocation.Variable(k).SetText(parts[k - 1]));
    return Error::None;
}

constexpr Builtin kStringCommands[] = {
    {Command::StrDef, StrDef},
    {Command::StrSet, StrSet, Attribute::AssignsRanges},
    {Command::StrAdd, StrAdd, Attribute::OwnWriters},
    {Command::StrNumAdd, StrNumAdd, Attribute::OwnWriters},
    {Command::StrInsert, StrInsert},
    {Command::GetSubStr, GetSubStr},
    {Command::GetStrLen, GetStrLen},
    {Command::StrFillUp, StrFillUp},
    {Command::StrRevert, StrRevert},
    {Command::GetPathName, GetPathName},
    {Command::SplitPath, SplitPath},
};

}  // namespace

void RegisterStringCommandBuiltins() { RegisterBuiltins(kStringCommands); }
