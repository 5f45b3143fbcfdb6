#include "services/ipc/dde/dde_items.h"

#include <functional>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "base/scoped.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/var_ref.h"
#include "interp/run/calls/silent_errors.h"
#include "interp/run/lifecycle.h"
#include "interp/run/source/macro_text.h"
#include "interp/run/status_cells.h"
#include "platform/memory/address_probe.h"

namespace {

constexpr char kNumberMark = '#';
constexpr char kStringMark = '$';
constexpr char kSystemMark = '!';
constexpr char kSpecialMark = '%';
constexpr std::string_view kMemoryItem = "%MEM";
constexpr std::string_view kParametersItem = "%P";

constexpr size_t kLongestValue = 255;

enum class Access { Read, Write };

// Lets `work` evaluate a client's text, in the running macro or else in one that has no variables.
// An advise comes in the middle of a statement, so reading creates no variable and moves none.
bool Evaluate(Access access, const std::function<Error(MacroContext&)>& work) {
    std::optional<MacroContext> noMacro;
    if (!HasMacroVariables()) {
        noMacro.emplace(g_Run.mainEval, g_Run);
        noMacro->text = std::make_shared<MacroText>("", "");
        noMacro->readPos = noMacro->furthestPos = noMacro->place.lineStart = noMacro->text->Begin();
        noMacro->labels = std::make_shared<LabelTable>();
    }
    MacroContext& context = noMacro ? *noMacro : *g_Run.currentMacro;
    const ScopedValue flags(context.eval->flags);
    context.eval->flags.Set(Interp::Quiet, access == Access::Read);
    const StatementScope scope(context);
    return !Failed(CatchErrors(context, [&] { return work(context); }));
}

Error ParseDdeNumber(MacroContext& context, Cursor& cursor, int64_t& number) {
    cursor += std::strspn(cursor, " \t,[");
    Value value;
    RETURN_IF_FAILED(EvalOperand(context, cursor, Place::Bracketed, value));
    number = RoundToInt64(value.re);
    return value.kind == ValueKind::Real ? Error::None : Error::WrongParameterType;
}

// Not yet probed.
std::optional<ByteSpan> ParseMemoryItem(const std::string& item) {
    if (!item.starts_with(kMemoryItem)) return {};
    int64_t address = 0, length = 0;
    const bool parsed = Evaluate(Access::Read, [&](MacroContext& context) {
        Cursor cursor = item.c_str() + kMemoryItem.size();
        RETURN_IF_FAILED(ParseDdeNumber(context, cursor, address));
        return ParseDdeNumber(context, cursor, length);
    });
    if (!parsed || length <= 0 || length > INT32_MAX) return {};

    // A 32-bit client writes the upper half of its addresses as negative numbers.
    if (address < 0 && address >= INT32_MIN) address = static_cast<uint32_t>(address);
    return ByteSpan(reinterpret_cast<uint8_t*>(address), length);
}

// The reference stays Missing for a variable that has no value yet, and while there is no macro.
Error ResolveDdeItem(MacroContext& context, const std::string& item, Reference& reference) {
    if (item.starts_with(kSystemMark)) return FindVariable(context, item, {}, reference);
    const bool isNumber = item.starts_with(kNumberMark);
    if (!isNumber && !item.starts_with(kStringMark)) return Error::BadSymbolName;
    if (!context.locals) return Error::None;

    const LookUp lookUp{.kind = isNumber ? VarKind::Number : VarKind::String, .create = true};
    RETURN_IF_FAILED(FindVariable(context, item.substr(1), lookUp, reference));
    if (reference.var.Kind() == VarKind::Declared) reference = {};

    bool fits = false;
    switch (reference.kind) {
        case RefKind::Missing: return Error::None;
        case RefKind::Variable:
            fits = isNumber ? reference.var.Kind() == VarKind::Number : reference.var.HasText();
            break;
        case RefKind::Substring:
        case RefKind::ListItem: fits = !isNumber; break;
        default: break;
    }
    return fits ? Error::None : Error::WrongParameterType;
}

Error ReadItemText(MacroContext& context, const std::string& item, std::string& text) {
    Reference reference;
    RETURN_IF_FAILED(ResolveDdeItem(context, item, reference));
    if (reference.kind == RefKind::Missing) {
        text = item.starts_with(kNumberMark) ? "0" : "";
        return Error::None;
    }
    Value value;
    RETURN_IF_FAILED(ReadReference(context, reference, value));
    if (const char* characters = value.Text()) {
        const size_t most = reference.kind == RefKind::System ? SIZE_MAX : kLongestValue;
        text.assign(characters, StrLenLimit(characters, most));
    } else {
        text = FormatDoubleCompact(value.re);
    }
    return Error::None;
}

Error WriteItemText(MacroContext& context, const std::string& item, std::string_view text) {
    Reference reference;
    RETURN_IF_FAILED(ResolveDdeItem(context, item, reference));
    if (reference.kind == RefKind::Missing) return Error::None;
    if (reference.kind == RefKind::System) {
        // The others are computed whenever they are read.
        if (reference.sysVar == SysVar::StrResult && reference.index == 0)
            context.run->cells.SetStrResult(text);
        return Error::None;
    }
    if (reference.kind != RefKind::Variable) return Error::AssignmentNotAllowed;
    if (reference.var.HasText()) return reference.var.SetText(text);
    if (const auto number = ParseDouble(text); number.length > 0) {
        reference.var.SetNumber(number.value);
    }
    return Error::None;
}

}  // namespace

std::optional<std::string> DdeRequestItem(const std::string& item) {
    if (item.starts_with(kParametersItem)) {
        // A DDE client is no macro: it asks the run of the interpreter thread.
        const auto& params = g_Run.cells.params;
        return std::string(reinterpret_cast<const char*>(params.data()), sizeof params);
    }
    if (const auto block = ParseMemoryItem(item)) {
        if (!IsReadable(block->data(), block->size())) return {};
        return std::string(AsText(*block));
    }
    std::string text;
    const auto read = [&](MacroContext& context) { return ReadItemText(context, item, text); };
    return Evaluate(Access::Read, read) ? std::optional(text + '\0') : std::nullopt;
}

std::optional<ByteSpan> DdeItemMemory(const std::string& item) {
    const auto block = ParseMemoryItem(item);
    return block && IsWritable(block->data(), block->size()) ? block : std::nullopt;
}

bool DdePokeItem(const std::string& item, std::string_view text) {
    if (item.starts_with(kSpecialMark)) return !item.starts_with(kMemoryItem);
    return Evaluate(Access::Write, [&](MacroContext& context) {
        return WriteItemText(context, item, text.substr(0, kLongestValue));
    });
}

std::string GetRefName(VarRef variable) {
    if (variable.Kind() == VarKind::Number) return kNumberMark + std::string(variable.Name());
    return variable.HasText() ? kStringMark + std::string(variable.Name()) : "";
}
