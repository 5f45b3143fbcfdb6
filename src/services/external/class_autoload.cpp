// Finds the macro file that defines a function which the running macro lacks.
//
// ExternFn and ExternObj name such files. Without them a function f is looked for in f.mac, and
// the methods of an object c in Class.c.mac.

#include "base/numbers/number_text.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/source/line_reader.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/system/resource.h"
#include "services/builtins.h"
#include "services/external/declaration.h"
#include "services/external/macro_pool.h"

namespace {

// ExternObj keeps the file of a class in the string variable that has its name behind this prefix.
constexpr std::string_view kClassVariablePrefix = "Fno_";
constexpr std::string_view kClassFilePrefix = "Class.";

// ExternFn and ExternObj store "@", these flags as a digit, "_" and the file's name.
enum class Extern { SharesVariables = 0x1, StoresEmptyName = 0x2, All = 0x7 };
constexpr size_t kFileNameOffset = 3;

// The line "Shared" or "Shared = 1" before its first function gives a file the caller's variables.
MacroStart LoadModeOf(const MacroText& text) {
    for (std::string_view line(text.Begin(), 0);
         !(line = ScanStatementExtent(line.end())).empty();) {
        const std::string_view word = IdentifierAt(line.data());
        if (EqualsNoCase(word, "Function")) break;
        Cursor rest = AfterBlanks(word.end());
        if (!EqualsNoCase(word, "Shared") || IsIdentifierChar(*rest)) continue;
        const bool declines = Accept(rest, '=') && ParseNumber({rest, line.end()}) < 1;
        return declines ? MacroStart::Call : MacroStart::CallCommon;
    }
    return MacroStart::Call;
}

std::shared_ptr<MacroText> SearchFile(const std::string& name) {
    if (auto text = FindMacroModule(name)) return text;
    const auto path = FindRcData(name) ? g_MacroDir + name : FindInPool(name);
    return path ? LoadMacroText(*path) : nullptr;
}

std::optional<MacroRequest> RequestByName(const std::string& stem, std::string_view function) {
    auto text = SearchFile(stem + ".mac");
    if (!text) return {};
    return MacroRequest{
        .how = LoadModeOf(*text), .label = std::string(function), .text = std::move(text)};
}

// Nothing if the variable names no file.
std::optional<MacroRequest> RequestDeclared(MacroContext& context, std::string_view prefix,
                                            std::string_view name, std::string_view function) {
    const std::string_view text = GetStringVariable(context, std::string(prefix).append(name));
    if (text.size() <= kFileNameOffset || text.front() != kMacroFileMark) return {};
    const auto path = MakeFullPath(g_MacroDir, text.substr(kFileNameOffset), "mac");
    if (!path) return {};
    const bool shares = Flags<Extern>::FromBits(text[1] - '0').Has(Extern::SharesVariables);
    return MacroRequest{.how = shares ? MacroStart::CallCommon : MacroStart::Call,
                        .name = *path,
                        .label = std::string(function)};
}

std::optional<MacroRequest> FindFunctionFile(MacroContext& context, std::string_view name) {
    // The call of a declared function has the number of its variable behind the name.
    const size_t mark = name.rfind(kMacroFileMark);
    const bool isDeclared = context.flags.Has(ContextFlag::HasExternFn) && mark < name.size() - 1 &&
                            IsDigit(name[mark + 1]);
    if (isDeclared) {
        name = name.substr(0, mark);
        if (auto request = RequestDeclared(context, kDeclarationPrefix, name, name)) return request;
    }
    return RequestByName(std::string(name), name);
}

std::optional<MacroRequest> FindClassFile(MacroContext& context, std::string_view method) {
    const std::string_view object = method.substr(0, method.rfind('.'));
    if (context.flags.Has(ContextFlag::HasExternObj)) {
        if (auto request = RequestDeclared(context, kClassVariablePrefix, object, method)) {
            return request;
        }
    }
    if (!StartsWithNoCase(method, kClassFilePrefix)) {
        return RequestByName(std::string(kClassFilePrefix).append(object), method);
    }
    // Both Class.c() and Class.c.method() are in Class.c.mac.
    return RequestByName(std::string(object.size() < kClassFilePrefix.size() ? method : object),
                         method);
}

std::optional<MacroRequest> AutoloadClass(MacroContext& context, std::string_view name) {
    if (name.size() > kMaxStartLabel || context.flags.Has(ContextFlag::ThreadCopy)) return {};
    return name.find('.') == name.npos ? FindFunctionFile(context, name)
                                       : FindClassFile(context, name);
}

Error DeclareFile(Invocation& invocation, std::string_view prefix, ContextFlag mark) {
    RETURN_IF_FAILED(CheckFunctionName(invocation.Text(0)));
    invocation.context.flags.Set(mark);
    const auto flags = invocation.Options<Extern>(2) & Extern::All;
    const bool withdraws = *invocation.Text(1) == '\0' && !flags.Has(Extern::StoresEmptyName);
    return SetStringVariable(
        invocation.context, std::string(prefix) + invocation.Text(0),
        withdraws ? "" : Format("%c%d_%s", kMacroFileMark, flags.Bits(), invocation.Text(1)));
}

// ExternFn function, file [, flags]
Error ExternFn(Invocation& invocation) {
    return DeclareFile(invocation, kDeclarationPrefix, ContextFlag::HasExternFn);
}

// ExternObj object, file [, flags]
Error ExternObj(Invocation& invocation) {
    return DeclareFile(invocation, kClassVariablePrefix, ContextFlag::HasExternObj);
}

// AddPool folder [, flags]
Error AddPool(Invocation& invocation) {
    if (invocation.Int(1) >= 0)
        return ::AddPool(invocation.Text(0), invocation.Options<PoolOption>(1));
    ClearMacroModules();
    return Error::None;
}

constexpr Builtin kAutoloadBuiltins[] = {
    {Command::AddPool, AddPool},
    {Command::ExternFn, ExternFn},
    {Command::ExternObj, ExternObj},
};

}  // namespace

void RegisterClassAutoloadBuiltins() {
    RegisterBuiltins(kAutoloadBuiltins);
    g_Hooks.autoloadClass = AutoloadClass;
    g_Hooks.macroPoolFolder = PoolSetting;
    g_Lifecycle.runStart.Add(ClearPool);
    g_Lifecycle.runEnded.Add(ClearPool);
}
