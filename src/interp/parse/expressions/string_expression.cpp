#include "interp/parse/expressions/string_expression.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/expressions/number_format.h"
#include "platform/memory/address_probe.h"
#include "platform/wide_text.h"
#include "platform/win32.h"

namespace {

// A smaller number is a character, not the address of a text.
constexpr double kLowestTextAddress = 0x10000;

Error PushText(MacroContext& context, std::string_view text, Value& value,
               size_t limit = StrScratch::kSize) {
    const char* copy = context.eval->scratch.Push(text, limit);
    value = Value::FromText(copy ? copy : "");
    return copy ? Error::None : Error::StringOverflow;
}

void AppendCharacter(std::string& text, uint32_t code) {
    if (code <= UINT8_MAX) {
        text += static_cast<char>(code);
    } else {
        const auto escape = MakeWideEscape(static_cast<wchar_t>(code));
        text.append(escape.begin(), escape.end());
    }
}

// What stands directly behind a closing quote: "/" for a line break, numbers for characters.
void AppendCodes(Cursor& cursor, std::string& text) {
    const auto isCode = [](char c) { return c == '/' || IsDigit(c); };
    while (isCode(*cursor)) {
        if (*cursor == '/') {
            text += "\r\n";
            ++cursor;
        } else {
            const auto code = ParseUnsigned(IdentifierAt(cursor), 10);
            AppendCharacter(text, code.value);
            cursor += code.length;
        }
        if (cursor[0] == ',' && isCode(cursor[1])) ++cursor;
    }
}

Error EvalLiteral(MacroContext& context, Cursor& cursor, Value& value) {
    std::string text;
    while (*cursor == '"') {
        const Cursor end = cursor + 1 + std::strcspn(cursor + 1, "\"\r\n");
        if (*end != '"') return Error::BadExpression;
        text.append(cursor + 1, end);
        cursor = end + 1;
        if (*cursor == '"') text += '"';
        AppendCodes(cursor, text);
    }
    return PushText(context, text, value);
}

Error EvalFormat(MacroContext& context, Cursor& cursor, Value& value) {
    NumberFormat format;
    RETURN_IF_FAILED(ParseNumberFormat(cursor, format));
    RETURN_IF_FAILED(EvalOperand(context, cursor, Place::Operand, value));
    return PushText(context, ApplyNumberFormat(format, value), value);
}

const char* AsAddress(double number) {
    return reinterpret_cast<const char*>(TruncToUInt64(number));
}

bool IsCharacterCode(double number) { return number >= 0 && number < kLowestTextAddress; }

// Makes a text of what follows a "$".
Error CharacterOrAddress(MacroContext& context, Value& value) {
    if (value.Text()) return Error::None;
    if (!value.IsScalar()) return Error::WrongParameterType;
    if (IsCharacterCode(value.re)) {
        std::string character;
        AppendCharacter(character, RoundToInt(value.re));
        return PushText(context, character, value);
    }
    if (!ReadableText(AsAddress(value.re), SIZE_MAX)) return Error::BadAddress;
    value = Value::FromText(AsAddress(value.re));
    return Error::None;
}

// The result is no byte string, so it is marked as an address, to which nothing is joined.
Error PushWideText(MacroContext& context, const std::wstring& text, Value& value) {
    StrScratch& scratch = context.eval->scratch;
    if (scratch.Used() % sizeof(wchar_t) != 0) scratch.Push("");
    const std::string_view bytes(reinterpret_cast<const char*>(text.c_str()),
                                 text.size() * sizeof(wchar_t) + 1);
    RETURN_IF_FAILED(PushText(context, bytes, value, StrScratch::kCopyLimit));
    value.isAddress = true;
    return Error::None;
}

Error ReadWideText(const Value& source, std::wstring& text) {
    if (source.IsScalar() && IsCharacterCode(source.re)) {
        text = static_cast<wchar_t>(RoundToInt(source.re));
        return Error::None;
    }
    const auto wide = ReadableWideText(source.IsScalar() ? AsAddress(source.re) : source.Text(),
                                       StrScratch::kCopyLimit + 1);
    if (!wide) return Error::BadAddress;
    text = *wide;
    return text.size() > StrScratch::kCopyLimit ? Error::StringOverflow : Error::None;
}

// $> to UTF-16, $< from UTF-16, $^ to UTF-8, $~ to the system's code page.
Error EvalConversion(MacroContext& context, char direction, Cursor& cursor, Value& value) {
    RETURN_IF_FAILED(EvalExpr(context, cursor, Place::Operand, value));
    if (const VectorBlock* block = value.Vector()) value = Value::FromText(block->Data<char>());
    if (!value.IsScalar() && !value.Text()) return Error::WrongParameterType;

    std::wstring wide;
    if (direction == '<') {
        RETURN_IF_FAILED(ReadWideText(value, wide));
    } else {
        RETURN_IF_FAILED(CharacterOrAddress(context, value));
        wide = EscapedToWide(value.Text());
    }
    if (direction == '>') return PushWideText(context, wide, value);
    const std::string text = direction == '<' && g_Utf8Mode
                                 ? WideToEscaped(wide)
                                 : ToCodePage(wide, direction == '^' ? CP_UTF8 : CP_ACP);
    return PushText(context, text, value, StrScratch::kCopyLimit);
}

Error EvalDollarForm(MacroContext& context, Cursor& cursor, Value& value) {
    const char next = *++cursor;
    if (next == '>' || next == '<' || next == '^' || next == '~') {
        return EvalConversion(context, next, ++cursor, value);
    }
    RETURN_IF_FAILED(EvalExpr(context, cursor, Place::Operand, value, Want::TextPiece));
    return CharacterOrAddress(context, value);
}

Error EvalOtherPiece(MacroContext& context, Cursor& cursor, Value& value) {
    RETURN_IF_FAILED(EvalExpr(context, cursor, Place::Operand, value, Want::TextPiece));
    return TakeAsTextPiece(value);
}

}  // namespace

Error TakeAsTextPiece(Value& value) {
    if (value.kind == ValueKind::Empty) value = Value::FromText("");
    if (value.Text()) return Error::None;

    const bool isAddress = value.kind == ValueKind::Real && value.re >= kLowestTextAddress &&
                           value.re == std::floor(value.re) &&
                           ReadableText(AsAddress(value.re), SIZE_MAX);
    if (!isAddress) return Error::WrongParameterType;
    value = Value::FromText(AsAddress(value.re));
    return Error::None;
}

Error EvalStringPiece(MacroContext& context, Cursor& cursor, Value& value) {
    SkipBlanks(cursor);
    switch (*cursor) {
        case '"': RETURN_IF_FAILED(EvalLiteral(context, cursor, value)); break;
        case '#': RETURN_IF_FAILED(EvalFormat(context, cursor, value)); break;
        case '$': RETURN_IF_FAILED(EvalDollarForm(context, cursor, value)); break;
        default: RETURN_IF_FAILED(EvalOtherPiece(context, cursor, value));
    }
    SkipBlanks(cursor);
    return Error::None;
}

Error JoinStringPieces(MacroContext& context, Cursor& cursor, size_t scratchStart, Value& value) {
    if (*cursor != '+' || value.isAddress) return Error::None;

    // Each piece is evaluated above what is joined so far, and then moved down onto its NUL.
    StrScratch& scratch = context.eval->scratch;
    scratch.DropTo(scratchStart);
    RETURN_IF_FAILED(PushText(context, value.Text(), value));
    while (Accept(cursor, '+')) {
        const size_t end = scratch.Used() - 1;
        Value piece;
        RETURN_IF_FAILED(EvalStringPiece(context, cursor, piece));
        scratch.DropTo(end);
        if (!scratch.Push(piece.Text())) return Error::StringOverflow;
    }
    return Error::None;
}

Error EvalStrExpr(MacroContext& context, Cursor& cursor, Value& value) {
    const size_t scratchStart = context.eval->scratch.Used();
    RETURN_IF_FAILED(EvalStringPiece(context, cursor, value));
    return JoinStringPieces(context, cursor, scratchStart, value);
}

bool IsStringComparison(Cursor text) {
    if (*text == '.' || *text == '$') ++text;
    return *text == '=' || *text == '<' || *text == '>';
}

StringComparison ScanStringComparison(Cursor& cursor) {
    const bool ignoresCase = *cursor == '.' || *cursor == '$';
    const ScannedOperator found = ScanOperator(cursor + ignoresCase);
    if (found.what.op < Op::Less || found.what.op > Op::NotEqual) return {};
    cursor = found.end;
    return {found.what.op, ignoresCase};
}

double StringComparison::operator()(const char* left, const char* right) const {
    double order = ignoresCase ? lstrcmpiA(left, right) : std::strcmp(left, right);
    DivRemainder none;  // Comparisons leave none, and cannot fail.
    (void)ApplyRealOperator({op}, order, 0, none);
    return order;
}

Error CompareStrOperands(MacroContext& context, Cursor& cursor, Value& value) {
    const StringComparison compare = ScanStringComparison(cursor);
    if (compare.op == Op::None) return Error::UnknownOperator;

    Value right;
    RETURN_IF_FAILED(EvalStrExpr(context, cursor, right));
    if (!value.Text()) return Error::WrongParameterType;
    value = Value::FromReal(compare(value.Text(), right.Text()));
    return Error::None;
}
