// Declaring the functions of libraries, and calling them.

#include <algorithm>
#include <array>
#include <bit>

#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/assignment.h"
#include "interp/parse/var_ref.h"
#include "interp/run/status_cells.h"
#include "platform/native/exception_guard.h"
#include "platform/native/native_call.h"
#include "services/builtins.h"
#include "services/external/automation.h"
#include "services/external/declaration.h"
#include "services/external/library_table.h"
#include "services/files/cached_files.h"

namespace {

Error FindFunction(const Declaration& declaration, void*& address) {
    using enum Declaration::Home;
    const std::string name(declaration.function);
    address = nullptr;
    if (declaration.home == Address) {
        address = reinterpret_cast<void*>(declaration.number);
    } else if (declaration.home == Library) {
        auto* library = GetExternLibrary(declaration.source, IfFreed::LoadAgain);
        if (!library) return Error::LibraryNotFound;
        address = library->FindFunction(name);
    } else if (auto* library = FindLibraryByHandle(declaration.number)) {
        address = library->FindFunction(name);
    } else if (declaration.home == LibraryHandle) {
        // The macro has loaded this one by itself, and may free it at any time.
        const auto module = reinterpret_cast<HMODULE>(declaration.number);
        RunGuarded(
            [&] { address = reinterpret_cast<void*>(GetProcAddress(module, name.c_str())); });
    }
    return address ? Error::None : Error::LibraryFunctionNotFound;
}

uint64_t AddressBits(const void* address) { return reinterpret_cast<uintptr_t>(address); }

uint64_t NativeArgument(Invocation& invocation, int k) {
    const Param& param = invocation[k];
    switch (param.letter) {
        case 'f': return std::bit_cast<uint64_t>(invocation.Number(k));
        case 'r': return std::bit_cast<uint32_t>(static_cast<float>(invocation.Number(k)));
        case 'a': return AddressBits(invocation.context.eval->KeepText(param.raw));
        case 'n': return AddressBits(&(*invocation.context.labels)[param.label].position);
        case 'm':
            if (invocation.IsVector(k)) return AddressBits(&invocation.Holder(k));
            [[fallthrough]];
        default: return AddressBits(invocation.Address(k));
    }
}

Error ReturnNative(Invocation& invocation, char letter, NativeResult result) {
    switch (letter) {
        case 'f':
        case 'r': return invocation.Return(result.AsDouble());
        case 'q': invocation.Cells().SetWideResult(result.integer); [[fallthrough]];
        case 'p':
            return invocation.Return(static_cast<double>(static_cast<int64_t>(result.integer)));
        case 'u': return invocation.Return(static_cast<uint32_t>(result.integer));
        default: return invocation.Return(static_cast<int32_t>(result.integer));
    }
}

// A BigString keeps its length beside its text, which the function knows nothing of.
void MeasureWrittenTexts(const Invocation& invocation) {
    for (int k = 0; k < invocation.Count(); ++k) {
        const VarRef variable = invocation.Variable(k);
        if (invocation[k].letter == '$' && variable.IsBigString())
            variable.SetLength(variable.Length());
    }
}

Error CallNative(Invocation& invocation, const void* function, const CallSignature& signature) {
    std::array<uint64_t, kMaxParams> arguments;
    const int count = std::clamp<int>(signature.letters.size(), invocation.Count(), kMaxParams);
    for (int k = 0; k < count; ++k) {
        const bool isOmittedText = !invocation.Has(k) && signature.letters[k] == 's';
        arguments[k] = isOmittedText ? AddressBits(invocation.context.eval->KeepText(""))
                                     : NativeArgument(invocation, k);
    }
    NativeResult result;
    if (RunGuarded([&] { result = NativeCallArgs(function, std::span(arguments).first(count)); })) {
        constexpr double kValueOfCrashedCall = -1;
        invocation.Cells().oleError = static_cast<uint32_t>(Error::DllCallFailed);
        const bool isError = invocation.context.flags.Has(ContextFlag::ReportDllFaults);
        return isError ? Error::DllCallFailed : invocation.Return(kValueOfCrashedCall);
    }
    MeasureWrittenTexts(invocation);
    return ReturnNative(invocation, signature.result, result);
}

Error CallDeclared(Invocation& invocation, std::string_view text) {
    const auto declaration = ParseDeclaration(text, invocation.keyword.declaration);
    if (!declaration) return Error::UndefinedFunction;
    if (declaration->IsAutomation()) return CallAutomationMember(invocation, *declaration);
    void* function;
    RETURN_IF_FAILED(FindFunction(*declaration, function));
    return CallNative(invocation, function, declaration->signature);
}

// A library may write into every text whose address it has been given, now or before, and use the
// read handle, whose number it may have been given.
Error CallExternFunction(Invocation& invocation, std::string_view text) {
    ForgetTextLengths();
    GiveBackReadAhead();
    const Error error = CallDeclared(invocation, text);
    ForgetTextLengths();
    return error;
}

Error FindExternFunction(VarRef variable, void*& address) {
    const auto declaration = ParseDeclaration(variable.Text(), variable);
    return declaration ? FindFunction(*declaration, address) : Error::UndefinedFunction;
}

// Null if the library cannot be loaded, or the object of "()ProgID" cannot be created.
const void* LoadByName(std::string_view name) {
    constexpr std::string_view kObjectMark = "()";
    if (name.starts_with(kObjectMark)) {
        const auto* object = GetAutomationObject(name.substr(kObjectMark.size()), IfFreed::Fail);
        return object ? object->dispatch.Get() : nullptr;
    }
    const Library* library = GetExternLibrary(name, IfFreed::Fail);
    return library ? library->module.Get() : nullptr;
}

// Decl name, declaration
// Decl variable, library
Error Decl(Invocation& invocation) {
    const std::string name = invocation.Text(0);
    const std::string text = invocation.Text(1);
    RETURN_IF_FAILED(CheckFunctionName(name));
    if (IsFunctionDeclaration(text)) {
        return SetStringVariable(invocation.context, std::string(kDeclarationPrefix) + name, text);
    }
    const void* handle = LoadByName(text);
    if (!handle) return Error::LibraryNotFound;

    Reference reference;
    RETURN_IF_FAILED(FindVariable(invocation.context, name, {.create = true}, reference));
    Value value = Value::FromReal(static_cast<double>(AddressBits(handle)));
    return Assign(invocation.context, reference, value);
}

// FreeLib name
Error FreeLib(Invocation& invocation) {
    FreeExternByName(invocation.Text(0));
    return Error::None;
}

constexpr Builtin kLibraryBuiltins[] = {
    {Command::Decl, Decl},
    {Command::FreeLib, FreeLib},
};

}  // namespace

void RegisterLibraryBuiltins() {
    RegisterBuiltins(kLibraryBuiltins);
    g_Hooks.callExternal = CallExternFunction;
    g_Hooks.findExternal = FindExternFunction;
    g_Lifecycle.freeLibraries.Add(FreeAllExternLibraries);
}
