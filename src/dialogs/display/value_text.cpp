/*
 * Turns a value into one line of text, or into a list with one line for each element or string.
 * Classify decides what the value counts as, and DisplayText picks the formatter by that answer
 * and relies on the checks behind it. ShownElements stands between DisplayItems and the header of
 * a block, so that the lines stay within the block's storage. Lists, objects and the matrix
 * settings of the running macro come from g_Run, so the same matrix can read differently from one
 * macro to another.
 */
#include "dialogs/display/value_text.h"

#include <algorithm>
#include <cstring>

#include "algorithms/hn/text.h"
#include "base/numbers/number_text.h"
#include "interp/operands/hn_operands.h"
#include "interp/run/run_state.h"
#include "interp/values/handles.h"
#include "interp/values/hn_block.h"
#include "interp/values/string_list.h"

namespace {

constexpr int64_t kMaxItems = 3000;

std::string QuotedText(const char* text) {
    // One character more than the limit is looked at, to tell a text that just fits from a longer
    // one. 4049 characters get their closing quote; 4050 or more are cut to 4049 and end in dots
    // without a quote.
    constexpr size_t kMaxLength = 4049;
    const size_t length = strnlen(text, kMaxLength + 1);
    return '"' + std::string(text, std::min(length, kMaxLength)) +
           (length > kMaxLength ? "..." : "\"");
}

int32_t HnDisplayCut(Flags<Display> flags) {
    constexpr int32_t kShort = 3, kDecimal = 3000, kHexadecimal = 32760;
    // ShortHn wins over Hex: with both set the number is still hexadecimal, but cut at 3.
    if (flags.Has(Display::ShortHn)) return kShort;
    return flags.Has(Display::Hex) ? kHexadecimal : kDecimal;
}

// Matrices are shown as the innermost running macro counts them.
bool IsInRowOrder(const VectorBlock& block) {
    return block.IsMatrix() && g_Run.currentMacro && g_Run.currentMacro->matrixRowOrder;
}

std::string ShapeText(const VectorBlock& block) {
    if (!block.IsMatrix()) return Format("Array %lld * %lld", block.cols, block.rows);
    if (IsInRowOrder(block))
        return Format("Matrix %lld * %lld [row * col]", block.rows, block.cols);
    return Format("Matrix %lld * %lld [x * y]", block.cols, block.rows);
}

std::string VectorTitle(const VectorBlock& block) {
    if (ShownElements(block).HasRows()) {
        return ShapeText(block) + (block.IsComplex() ? " Complex" : "");
    }
    const ElemType type = block.elemType;
    // A RealMatrix gets this far only when its column count is not positive, since otherwise
    // HasRows has sent it to ShapeText.
    const bool isFloat =
        type == ElemType::Float || type == ElemType::Double || type == ElemType::RealMatrix;
    const char* remark = isFloat ? " Float" : type == ElemType::Int64 ? " Int64" : "";
    return Format("Vector %lld * %d Bytes%s", block.count, VectElemSize(type), remark);
}

std::string ElementLine(const VectorBlock& block, int64_t index, DisplayStyle style) {
    const ShownElements elements(block);
    std::string line = std::to_string(index);
    if (elements.HasRows()) {
        // HasRows has made sure that cols is above 0, so the division is defined. With 3 columns
        // and first index 0, element 7 is "1,2", column before row; in row order it becomes "2,1".
        int64_t first = index % block.cols + elements.FirstIndex();
        int64_t second = index / block.cols + elements.FirstIndex();
        if (IsInRowOrder(block)) std::swap(first, second);
        line = Format("%lld,%lld", first, second);
    }
    if (!block.IsComplex()) return line + ": " + elements.Text(index, style);
    // The index counts whole complex numbers here, while Text counts their real parts, so the pair
    // is read directly.
    return line + ": " + NumberText(Value::FromComplex(block.Data<Complex>()[index]), style);
}

}  // namespace

// The order of the tests decides. A value with both a block and a text is a text unless Elements
// is set. List and object handles are plain numbers, so they must be looked up before a scalar may
// pass as a number.
ValueClass Classify(const Value& value, Flags<Display> flags) {
    if (const VectorBlock* block = value.Vector()) {
        if (value.Text() && !flags.Has(Display::Elements)) return ValueClass::Text;
        return block->IsHn() ? ValueClass::Hn : ValueClass::Vector;
    }
    if (value.Text()) return ValueClass::Text;
    if (!value.IsScalar() || value.kind == ValueKind::Empty) return ValueClass::Undefined;
    if (g_Run.lists.Table(value.re)) return ValueClass::List;
    return kObjectHandles.Slot(value.re) ? ValueClass::Object : ValueClass::Number;
}

DisplayStyle NumberStyleOf(Flags<Display> flags) {
    constexpr int kUsualDigits = 12, kAllDigits = 28;
    return {.digits = flags.Has(Display::MoreDigits) ? kAllDigits : kUsualDigits,
            .hexadecimal = flags.Has(Display::Hex)};
}

std::string NumberText(const Value& value, DisplayStyle style) {
    if (value.IsComplex()) return Format("Complex(%g, %g)", value.re, value.imag);
    if (value.ext.HasValue()) return FormatR80(value.AsR80(), style);
    return FormatWatchNumber(value.re, style);
}

std::string HnText(const VectorBlock& number, Flags<Display> flags, int32_t cut) {
    Flags<HnTextOption> options;
    options.Set(HnTextOption::FullPrecision, flags.Has(Display::MoreDigits));
    options.Set(HnTextOption::Uncut, flags.Has(Display::HnOption));

    std::string text;
    // The text is set inside the callback, and after a failure it is dropped, so callers must
    // expect an empty string.
    const Error error = ComputeHn([&] {
        const HnNumber x = LoadHnNumber(HnWords(number));
        text = flags.Has(Display::Hex) ? HnToHexText(x, cut) : HnToDecimalText(x, cut, options);
    });
    return Failed(error) ? "" : text;
}

std::string ObjectTitle(double handle) {
    const uint32_t number = kObjectHandles.Slot(handle).value_or(0) + 1;
    const auto names = g_Run.objects.Names(handle);
    if (names.empty()) return Format("Undefined Object #%u", number);
    return Format("Object #%u: %s", number, names.front().c_str());
}

// The header's count is not taken at its word: it is held between 0 and what the capacity has room
// for. With 80 bytes of 8-byte elements and a count of 25, 10 remain, or 5 if they are complex. An
// unknown type leaves 0, before its size is asked for. Only a reference to the block is kept, so
// the block must outlive this object.
ShownElements::ShownElements(const VectorBlock& block) : block_(block), count_(0) {
    if (!IsKnownElemType(block.elemType)) return;
    const int64_t room = std::max<int64_t>(block.DataCapacity(), 0) / VectElemSize(block.elemType);
    count_ = std::clamp<int64_t>(block.count, 0, room) / (block.IsComplex() ? 2 : 1);
}

bool ShownElements::HasRows() const {
    const bool isArrayType = block_.elemType == ElemType::RealMatrix || block_.IsComplex();
    return (isArrayType || block_.IsMatrix()) && block_.cols > 0;
}

int ShownElements::FirstIndex() const {
    return block_.IsMatrix() && g_Run.currentMacro ? g_Run.currentMacro->matrixBase : 0;
}

std::string ShownElements::Text(int64_t part, DisplayStyle style) const {
    // Printed from the stored 64 bits, without the way through a double: -1 gives
    // 0xFFFFFFFFFFFFFFFF.
    if (block_.elemType == ElemType::Int64 && style.hexadecimal) {
        return Format("0x%016llX", block_.Data<uint64_t>()[part]);
    }
    Value element = Value::FromReal(0);
    // The index is not checked here; callers stay below Count(), or below twice that for the parts
    // of complex elements. The extension is fetched too, because NumberText takes the R80 path
    // when it has a value.
    element.re = VectGetDouble(&block_, part, &element.ext);
    std::string text = NumberText(element, style);
    // Bytes below 32 are control characters and get the number alone; 65 is followed by 'A'.
    if (block_.elemType == ElemType::UInt8 && element.re >= ' ') {
        AppendFormat(text, " '%c'", block_.Data()[part]);
    }
    return text;
}

std::string DisplayText(const Value& value, Flags<Display> flags) {
    switch (Classify(value, flags)) {
        case ValueClass::Number: return NumberText(value, NumberStyleOf(flags));
        case ValueClass::List:
            // Slots count from 0 and the shown numbers from 1. The results are used unchecked
            // because Classify has already found the table.
            return Format("String list %u, Lenght %u", *kListHandles.Slot(value.re) + 1,
                          g_Run.lists.Table(value.re)->Highest());
        case ValueClass::Object: return ObjectTitle(value.re);
        case ValueClass::Text: return QuotedText(value.Text());
        case ValueClass::Hn: return HnText(*value.Vector(), flags, HnDisplayCut(flags));
        case ValueClass::Vector: return VectorTitle(*value.Vector());
        default: return value.var.Kind() == VarKind::Object ? "Undefined Vector" : "Undefined";
    }
}

std::vector<std::string> DisplayItems(const Value& value, Flags<Display> flags) {
    std::vector<std::string> items;
    if (const VectorBlock* block = value.Vector()) {
        // A block is listed by its elements even if DisplayText shows it as a text or as one long
        // number.
        const int64_t count = std::min(ShownElements(*block).Count(), kMaxItems);
        for (int64_t index = 0; index < count; ++index) {
            items.push_back(ElementLine(*block, index, NumberStyleOf(flags)));
        }
    } else if (const NameTable* list = g_Run.lists.Table(value.re)) {
        // The first missing number ends the list: with entries 1, 2 and 4, two lines come out.
        for (EntryNumber number = 1; number <= kMaxItems && list->Contains(number); ++number) {
            items.push_back(Format("%u: %s", number, list->NameAddress(number)));
        }
    }
    return items;
}
