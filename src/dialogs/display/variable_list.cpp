/*
 * Writes the variables of a table as lines made of a name, attribute letters and a short value.
 * ListVariables goes through the entries, decides by name which ones to leave out, and hands the
 * others to Describe. Describe puts the letters of the variable itself in front, then follows a
 * reference, so that Summary shows the value referred to. Summary tries text, block and number in
 * that order, and uses the formatters of value_text for the numbers.
 */
#include "dialogs/display/variable_list.h"

#include <bit>
#include <cstring>

#include "base/numbers/number_text.h"
#include "dialogs/display/value_text.h"
#include "interp/host.h"
#include "interp/parse/scopes.h"
#include "interp/values/handles.h"
#include "interp/values/string_list.h"

namespace {

// Counts the name, letters and quotes as well, but only the values of text variables are cut to
// keep to it.
constexpr size_t kMaxLineLength = 500;

// As a literal would be written.
std::string ShortHnText(const VectorBlock& number, Flags<Display> flags) {
    constexpr int32_t kDecimalCut = 5, kHexadecimalCut = 30;
    constexpr size_t kMaxLength = 121;
    const bool hexadecimal = flags.Has(Display::Hex);
    std::string text = HnText(number, flags, hexadecimal ? kHexadecimalCut : kDecimalCut);
    // The prefix goes behind a minus sign, so -5 becomes -0h5. It counts towards the length limit
    // below.
    if (!hexadecimal) text.insert(text.starts_with('-') ? 1 : 0, "0h");
    return text.size() > kMaxLength ? text.substr(0, kMaxLength) + "..." : text;
}

std::string BlockSummary(const VectorBlock& block, Flags<Display> flags) {
    const ElemType type = block.elemType;
    // Two raw doubles are shown as one complex number. The empty style loses nothing, since
    // NumberText ignores the style for complex values.
    if (type == ElemType::RawDouble && block.count == 2) {
        return NumberText(Value::FromComplex(*block.Data<Complex>()), {});
    }
    // While the middle mouse button or F12 is held down, the conversion of long numbers is skipped
    // and the block is described by its size instead.
    if (block.IsHn() && !g_Host->IsKeyDown(VK_MBUTTON) && !g_Host->IsKeyDown(VK_F12)) {
        return ShortHnText(block, flags);
    }
    if (type == ElemType::RealMatrix || block.IsComplex()) {
        return Format("%s %lld * %lld%s", block.IsMatrix() ? "Matrix" : "Array", block.cols,
                      block.rows, block.IsComplex() ? " Complex" : "");
    }
    const bool isFloat = type == ElemType::Float || type == ElemType::Double;
    const char* remark = isFloat ? " F" : type == ElemType::Int64 ? " I" : "";
    return Format("Vector %lld * %d Bytes%s", block.count, VectElemSize(type), remark);
}

std::string Summary(VarRef variable, Flags<Display> flags, size_t room) {
    if (variable.HasText()) {
        return '"' + std::string(variable.Text(), strnlen(variable.Text(), room)) + '"';
    }
    if (const VectorBlock* block = variable.Vector()) return BlockSummary(*block, flags);
    if (variable.Kind() != VarKind::Number) return "Undefined";

    const double value = variable.GetNumber();
    // Looked up before DisplayText, which would give a list its longer wording.
    if (const NameTable* list = g_Run.lists.Table(value)) {
        return Format("List %u, Len %u", *kListHandles.Slot(value) + 1, list->Highest());
    }
    return DisplayText(Value::FromReal(value), flags);
}

bool IsInternal(VarRef variable) {
    const auto extends = [&](std::string_view prefix) {
        // The prefix alone does not count: "__" stays visible while "__x" is internal. "Fn_" names
        // count only if the variable holds text.
        return variable.Name().starts_with(prefix) && variable.Name().size() > prefix.size();
    };
    return extends("__") || (variable.HasText() && extends("Fn_"));
}

std::string Attributes(VarRef variable, bool isStatic) {
    const VarEntry& entry = *variable.Entry();
    // The letters have a fixed order, so a static global variable reads "(SX)".
    std::string letters;
    if (isStatic) letters += 'S';
    if (entry.kind == VarKind::Reference) letters += 'R';
    if (entry.global) letters += 'X';
    if (entry.permanent) letters += 'P';
    if (variable.Table()->Role() == TableRole::Frame) letters += 'L';
    return letters.empty() ? "" : '(' + letters + ')';
}

std::string Describe(VarRef variable, std::string_view name, bool isStatic, bool hexadecimal) {
    constexpr size_t kQuotes = 2;
    const std::string start = std::string(name) + Attributes(variable, isStatic) + " = ";
    if (variable.Kind() == VarKind::Reference) {
        // The entry of a reference holds the bits of another VarRef. One step is followed; the
        // name and letters above still belong to the reference.
        variable = std::bit_cast<VarRef>(uint64_t{variable.Entry()->bits});
    }
    // The subtraction is unsigned, so the minimum keeps a very long name from wrapping it round;
    // the room is then 0. "count = " leaves 500 - 10 = 490 characters.
    const size_t room = kMaxLineLength - std::min(start.size() + kQuotes, kMaxLineLength);
    return start + Summary(variable, hexadecimal ? Display::Hex : Flags<Display>(), room);
}

}  // namespace

std::vector<std::string> ListVariables(const MacroContext& context, const VarTable& table,
                                       VariableListStyle style) {
    std::vector<std::string> lines;
    for (EntryNumber entry = 1; entry <= table.Count(); ++entry) {
        const VarRef variable = table[entry];
        std::string_view name = variable.Name();
        // A Static variable has the number of its function in front of its name. If the current
        // number is 12, "12count" is static here, while "13count" is hidden.
        const auto function = ParseUnsigned(name, 10);
        const bool isStatic = function.length > 0 && function.value == StaticNumber(context);
        const bool isHidden = IsInternal(variable) || (function.length > 0 && !isStatic);
        if (name.empty() || (isHidden && !style.showHidden)) continue;

        // With hidden variables shown the number stays, which keeps equal names of different
        // functions apart.
        if (!style.showHidden) name.remove_prefix(function.length);
        lines.push_back(Describe(variable, name, isStatic, style.hexadecimal));
    }
    return lines;
}
