#include "interp/dispatch.h"

#include <array>
#include <utility>

#include "interp/operands/array_functions.h"
#include "interp/operands/array_operations.h"
#include "interp/operands/extended.h"
#include "interp/operands/hn_operands.h"
#include "interp/run/error_report.h"
#include "interp/values/variable.h"

namespace {

constexpr size_t kSysVarNumbers = 300;

std::array<Handler, static_cast<size_t>(kLastFunction) + 1> g_CommandHandlers;
std::array<Attributes, static_cast<size_t>(kLastFunction) + 1> g_CommandAttributes;
std::array<Handler, kSysVarNumbers> g_SysVarHandlers;
std::vector<std::string> g_RegistrationClashes;

// False if the number has a handler already.
template <size_t N>
bool Install(std::array<Handler, N>& handlers, size_t number, Handler handler) {
    Handler& slot = handlers.at(number);
    if (slot) return false;
    slot = handler;
    return true;
}

template <size_t N>
Handler HandlerAt(const std::array<Handler, N>& handlers, size_t number) {
    return number < N ? handlers[number] : nullptr;
}

// "f", "?f.l": the function needs a number first.
bool StartsWithNumber(const Signature& signature) {
    return signature[0].letter == 'f' && !signature[0].isOptional;
}

// "ff", "ff.lll" or "f.f": two numbers of no other kind, the second needed unless it is the last.
bool TakesTwoNumbers(const Signature& signature) {
    const SignatureSlot& first = signature[0];
    const SignatureSlot& second = signature[1];
    return StartsWithNumber(signature) && !first.isAnyKind && second.letter == 'f' &&
           !second.isAnyKind && (!second.isOptional || signature.Count() == 2);
}

// Nothing if the call is one for the ordinary handler.
std::optional<Error> EvalOnSpecialOperands(Invocation& invocation) {
    const Value& first = invocation.Given(0);
    const Value& second = invocation.Given(1);
    if (first.IsPlainReal() && !second.IsArray()) return std::nullopt;

    const Signature& signature = BuiltinSignature(invocation.command);
    if (!StartsWithNumber(signature)) return std::nullopt;

    const bool handlesArrays = AttributesOf(invocation.command).Has(Attribute::HandlesArrays);
    if (first.IsArray() && !handlesArrays) return MArrayFunction(invocation);
    if (second.IsArray() && TakesTwoNumbers(signature) && !handlesArrays) {
        if (second.IsHn())
            RETURN_IF_FAILED(NumberToHn(invocation.context, invocation.MutableValue(0)));
        return MArrayFunction(invocation);
    }
    return first.IsScalar() && first.ext.HasValue() ? R80Function(invocation) : std::nullopt;
}

}  // namespace

void RegisterBuiltins(std::span<const Builtin> builtins) {
    for (const auto& [command, handler, attributes] : builtins) {
        const Handler arrayForm = FindArrayForm(command);
        const bool isServed =
            arrayForm && (arrayForm == handler || attributes.Has(Attribute::SameForArrays));
        if (isServed || !Install(g_CommandHandlers, static_cast<size_t>(command), handler)) {
            NoteRegistrationClash(KeywordName(command));
            continue;
        }
        g_CommandAttributes.at(static_cast<size_t>(command)) = attributes;
    }
}

void RegisterSystemVariables(std::span<const SystemVariable> variables) {
    for (const auto& [variable, handler] : variables) {
        if (!Install(g_SysVarHandlers, static_cast<size_t>(variable), handler)) {
            NoteRegistrationClash("!" + std::string(SysVarName(variable)));
        }
    }
}

void NoteRegistrationClash(std::string_view name) { g_RegistrationClashes.emplace_back(name); }

std::vector<std::string> TakeRegistrationClashes() {
    return std::exchange(g_RegistrationClashes, {});
}

Handler ReplaceHandler(Command command, Handler handler) {
    g_CommandAttributes.at(static_cast<size_t>(command)) = {};
    return std::exchange(g_CommandHandlers.at(static_cast<size_t>(command)), handler);
}

Handler FindHandler(Command command) {
    return HandlerAt(g_CommandHandlers, static_cast<size_t>(command));
}

Attributes AttributesOf(Command command) {
    const auto number = static_cast<size_t>(command);
    return number < g_CommandAttributes.size() ? g_CommandAttributes[number] : Attributes{};
}

Handler FindHandler(SysVar variable) {
    return HandlerAt(g_SysVarHandlers, static_cast<size_t>(variable));
}

Error MissingFunctionError(Invocation& invocation, const MissingFunction& missing) {
    invocation.context.eval->error.detail = missing.Name();
    return missing.IsLibraryMissing() ? Error::LibraryNotFound : Error::LibraryFunctionNotFound;
}

Error ExecCommand(Invocation& invocation) {
    const Handler handler = FindHandler(invocation.command);
    if (!handler) return Error::NotSupported;
    if (AttributesOf(invocation.command).Has(Attribute::OwnWriters)) {
        return SettleBuiltinErrors(invocation.context,
                                   RunBuiltinWork(invocation, [&] { return handler(invocation); }));
    }
    // Before, for the addresses that earlier built-ins handed out; after, for what this one did.
    ForgetTextLengths();
    const Error error = RunBuiltinWork(invocation, [&] { return handler(invocation); });
    ForgetTextLengths();
    return SettleBuiltinErrors(invocation.context, error);
}

Error EvalFunction(Invocation& invocation) {
    if (const std::optional<Error> outcome = EvalOnSpecialOperands(invocation)) return *outcome;
    return ExecCommand(invocation);
}

Error ReadSystemVariable(MacroContext& context, SysVar variable, int32_t argument, Value& value) {
    const Handler handler = FindHandler(variable);
    if (!handler) return Error::NotSupported;
    Invocation invocation(context, Command::None);
    invocation.Add(Value::FromReal(argument)).letter = 'l';
    RETURN_IF_FAILED(RunBuiltinWork(invocation, [&] { return handler(invocation); }));
    value = invocation.result;
    return Error::None;
}
