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
Error StrDef(Call& call) {
    const VarRef text = call.Variable(0);
    const auto options = call.Options<StrDefOption>(2);
    const size_t capacity = std::max<int64_t>(call.Int64(1), text.Length());

    if (options.Has(StrDefOption::BigString)) {
        RETURN_IF_FAILED(text.MakeBigString(capacity));
        return SetPageLock(*text.Vector(), options.Has(StrDefOption::LockPages),
                           call.Cells().winError);
    }
    if (call.Int64(1) == 1) return text.ShrinkToOneCharacter();
    if (options.Has(StrDefOption::PlainString)) RETURN_IF_FAILED(text.MakePlainString());
    if (call.Int64(1) > 1) RETURN_IF_FAILED(LowerCapacity(text, capacity));
    return text.GrowStringVar(capacity);
}

// StrSet target, text
Error StrSet(Call& call) {
    if (call[0].part.kind == RefKind::Missing) return call.SetText(0, call.Text(1));
    const std::string text = call.Text(1);
    Value value = Value::FromText(text.c_str());
    return Assign(call.context, call[0].part, value);
}

Error AppendToTarget(Call& call, std::string_view text) {
    RETURN_IF_FAILED(call.Variable(0).AppendText(text));
    call.NotifyChange(0);
    return Error::None;
}

// StrAdd target, text
Error StrAdd(Call& call) { return AppendToTarget(call, call.Text(1)); }

// StrNumAdd target, number
Error StrNumAdd(Call& call) { return AppendToTarget(call, FormatDoubleCompact(call.Number(1))); }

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
Error StrInsert(Call& call) {
    constexpr int32_t kOverwriteAnywhere = -2;
    const VarRef target = call.Variable(0);
    const std::string text = call.Text(1);
    const int32_t count = call.Int(3);
    const auto length = static_cast<int64_t>(target.Length());
    const int64_t wanted = call.Int(2) < 0 ? call.Int(2) + length + 1 : call.Int(2);
    const size_t position = std::clamp<int64_t>(wanted, 0, length);

    if (count == kOverwriteAnywhere && wanted > length) {
        RETURN_IF_FAILED(WriteBehindEnd(target, wanted, text));
    } else if (text.empty()) {
        target.SetLength(position);
    } else {
        RETURN_IF_FAILED(ReplaceText(target, position, count < 0 ? text.size() : count, text));
    }
    call.NotifyChange(0);
    return Error::None;
}

// GetSubStr target, source, start [, length]
Error GetSubStr(Call& call) {
    const char* source = call.Text(1);
    const int64_t start = call.Int(2);
    const int64_t wanted = call.Int(3);
    const size_t needed = start >= 0 && wanted > 0 ? start + wanted : SIZE_MAX;
    const auto length = static_cast<int64_t>(StrLenLimit(source, needed));

    const int64_t first = std::clamp<int64_t>(start < 0 ? length + start : start, 0, length);
    const int64_t last = std::clamp(wanted > 0 ? first + wanted : length + wanted, first, length);
    return call.SetText(0, {source + first, source + last});
}

// GetStrLen variable, text
Error GetStrLen(Call& call) {
    call.SetNumber(0, static_cast<double>(std::strlen(call.Text(1))));
    return Error::None;
}

// StrFillUp target, length, character
Error StrFillUp(Call& call) {
    const VarRef target = call.Variable(0);
    const size_t length = target.Length();
    const size_t wanted = std::max<int64_t>(call.Int64(1), 0);
    if (wanted <= length) return Error::None;

    RETURN_IF_FAILED(target.GrowStringVar(wanted));
    std::memset(target.Text() + length, call.Int(2), wanted - length);
    target.SetLength(wanted);
    call.NotifyChange(0);
    return Error::None;
}

// StrRevert target
Error StrRevert(Call& call) {
    const VarRef target = call.Variable(0);
    const size_t length = target.Length();
    std::reverse(target.Text(), target.Text() + length);
    target.SetLength(length);
    call.NotifyChange(0);
    return Error::None;
}

// GetPathName target, folder, name [, extension]
Error GetPathName(Call& call) {
    const auto path = MakeFullPath(call.Text(1), call.Text(2), call.Text(3), PathOption::KeepEmpty);
    return path ? call.Variable(0).SetText(*path) : Error::StringOverflow;
}

// SplitPath path [, drive [, folder [, name [, extension]]]]
Error SplitPath(Call& call) {
    const auto [drive, folder, stem, extension] = SplitFileName(call.Text(0));
    const std::string_view parts[] = {drive, folder, stem, extension};
    for (int k = 1; k < call.Count(); ++k) RETURN_IF_FAILED(call.Variable(k).SetText(parts[k - 1]));
    return Error::None;
}

constexpr Builtin kStringCommands[] = {
    {Command::StrDef, StrDef},       {Command::StrSet, StrSet, Attribute::AssignsRanges},
    {Command::StrAdd, StrAdd},       {Command::StrNumAdd, StrNumAdd},
    {Command::StrInsert, StrInsert}, {Command::GetSubStr, GetSubStr},
    {Command::GetStrLen, GetStrLen}, {Command::StrFillUp, StrFillUp},
    {Command::StrRevert, StrRevert}, {Command::GetPathName, GetPathName},
    {Command::SplitPath, SplitPath},
};

}  // namespace

void RegisterStringCommandBuiltins() { RegisterBuiltins(kStringCommands); }
