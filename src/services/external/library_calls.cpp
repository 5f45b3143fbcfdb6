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

uint64_t NativeArgument(Call& call, int k) {
    const Param& param = call[k];
    switch (param.letter) {
        case 'f': return std::bit_cast<uint64_t>(call.Number(k));
        case 'r': return std::bit_cast<uint32_t>(static_cast<float>(call.Number(k)));
        case 'a': return AddressBits(call.context.eval->KeepText(param.raw));
        case 'n': return AddressBits(&(*call.context.labels)[param.label].position);
        case 'm':
            if (call.IsVector(k)) return AddressBits(&call.Holder(k));
            [[fallthrough]];
        default: return AddressBits(call.Address(k));
    }
}

Error ReturnNative(Call& call, char letter, NativeResult result) {
    switch (letter) {
        case 'f':
        case 'r': return call.Return(result.AsDouble());
        case 'q': call.Cells().SetWideResult(result.integer); [[fallthrough]];
        case 'p': return call.Return(static_cast<double>(static_cast<int64_t>(result.integer)));
        case 'u': return call.Return(static_cast<uint32_t>(result.integer));
        default: return call.Return(static_cast<int32_t>(result.integer));
    }
}

// A BigString keeps its length beside its text, which the function knows nothing of.
void MeasureWrittenTexts(const Call& call) {
    for (int k = 0; k < call.Count(); ++k) {
        const VarRef variable = call.Variable(k);
        if (call[k].letter == '$' && variable.IsBigString()) variable.SetLength(variable.Length());
    }
}

Error CallNative(Call& call, const void* function, const CallSignature& signature) {
    std::array<uint64_t, kMaxParams> arguments;
    const int count = std::clamp<int>(signature.letters.size(), call.Count(), kMaxParams);
    for (int k = 0; k < count; ++k) {
        const bool isOmittedText = !call.Has(k) && signature.letters[k] == 's';
        arguments[k] =
            isOmittedText ? AddressBits(call.context.eval->KeepText("")) : NativeArgument(call, k);
    }
    NativeResult result;
    if (RunGuarded([&] { result = NativeCallArgs(function, std::span(arguments).first(count)); })) {
        constexpr double kValueOfCrashedCall = -1;
        call.Cells().oleError = static_cast<uint32_t>(Error::DllCallFailed);
        const bool isError = call.context.flags.Has(ContextFlag::ReportDllFaults);
        return isError ? Error::DllCallFailed : call.Return(kValueOfCrashedCall);
    }
    MeasureWrittenTexts(call);
    return ReturnNative(call, signature.result, result);
}

Error CallDeclared(Call& call, std::string_view text) {
    const auto declaration = ParseDeclaration(text, call.keyword.declaration);
    if (!declaration) return Error::UndefinedFunction;
    if (declaration->IsAutomation()) return CallAutomationMember(call, *declaration);
    void* function;
    RETURN_IF_FAILED(FindFunction(*declaration, function));
    return CallNative(call, function, declaration->signature);
}

// A library may write into every text whose address it has been given, now or before, and use the
// read handle, whose number it may have been given.
Error CallExternFunction(Call& call, std::string_view text) {
    ForgetTextLengths();
    GiveBackReadAhead();
    const Error error = CallDeclared(call, text);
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
Error Decl(Call& call) {
    const std::string name = call.Text(0);
    const std::string text = call.Text(1);
    RETURN_IF_FAILED(CheckFunctionName(name));
    if (IsFunctionDeclaration(text)) {
        return SetStringVariable(call.context, std::string(kDeclarationPrefix) + name, text);
    }
    const void* handle = LoadByName(text);
    if (!handle) return Error::LibraryNotFound;

    Reference reference;
    RETURN_IF_FAILED(FindVariable(call.context, name, {.create = true}, reference));
    Value value = Value::FromReal(static_cast<double>(AddressBits(handle)));
    return Assign(call.context, reference, value);
}

// FreeLib name
Error FreeLib(Call& call) {
    FreeExternByName(call.Text(0));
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
