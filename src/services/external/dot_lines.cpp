// Calls without a declaration.
//
//     .kernel32.Sleep 10      .wk.Sleep 10      kernel32.Sleep(10)
//     .Function(1)            in the dot library
//     . any text              handed to a template, by default a call into the dot library
//
// The first kinds are given a declaration on the fly and are then called like any other.

#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/host_tools.h"
#include "interp/parse/scopes.h"
#include "interp/run/source/line_reader.h"
#include "interp/values/objects.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "services/builtins.h"
#include "services/external/declaration.h"
#include "services/external/library_table.h"
#include "services/external/path_setting.h"

namespace {

constexpr char kDefaultDotLibrary[] = "libpari.dll";
constexpr std::string_view kTemplateVariable = "Fnd_DotSpace";
constexpr size_t kShorthandLength = 2;

// Empty until SetDotLib or a call has settled it. It outlasts the run.
std::string g_DotLibrary;

std::string SearchDotLibrary() {
    return GetPathSetting("DotLib64", kDefaultDotLibrary,
                          PathSearch::StartFolderFirst | PathSearch::Prefer64BitDll)
        .value_or("");
}

std::string DotLibraryForCall() {
    if (g_DotLibrary.empty()) g_DotLibrary = SearchDotLibrary();
    return g_DotLibrary.empty() ? g_StartDir + kDefaultDotLibrary : g_DotLibrary;
}

std::string ExpandDllShorthand(std::string_view name) {
    constexpr std::pair<std::string_view, const char*> kShorthands[] = {
        {"wk", "kernel32"}, {"wu", "user32"}, {"wg", "gdi32"}, {"px", "Pixola"}};
    for (const auto& [shorthand, library] : kShorthands) {
        if (EqualsNoCase(name, shorthand)) return library;
    }
    if (EqualsNoCase(name, "pq") && g_HostTools.loadViewerLibrary)
        return g_HostTools.loadViewerLibrary();
    return std::string(name);
}

// 0 if it cannot be loaded.
uint64_t LibraryHandle(std::string_view name) {
    const Library* library = GetExternLibrary(ExpandDllShorthand(name), IfFreed::Fail);
    return library ? reinterpret_cast<uintptr_t>(library->module.Get()) : 0;
}

// If a library is named behind the dot, gives its handle and moves on to the separator behind it.
uint64_t TakeLibraryName(Cursor& dot) {
    const std::string_view name = IdentifierAt(dot + 1);
    const bool isShorthand = name.size() == kShorthandLength && *name.end() == ' ';
    if (name.empty() || (*name.end() != '.' && !isShorthand)) return 0;
    const uint64_t handle = LibraryHandle(name);
    if (handle != 0) dot = name.end();
    return handle;
}

// As in .<f>sqrt
bool HasResultKind(Cursor text) { return text[0] == '<' && text[1] != '\0' && text[2] == '>'; }

// The calls of one line take turns at eight variables.
std::string NextAutomaticName(const MacroContext& context, Cursor invocation) {
    constexpr int kAutomaticDeclarations = 8;
    static Cursor lastLine, lastCall;
    static int number;

    const bool continuesLine = context.place.lineStart == lastLine && invocation > lastCall;
    number = continuesLine ? (number + 1) % kAutomaticDeclarations : 0;
    lastLine = context.place.lineStart;
    lastCall = invocation;
    return "Fn_Auto_Decl_" + std::to_string(number);
}

// What stands behind the comma of the declaration. Nothing if the call is not for us to declare.
std::optional<std::string> HomeOfFunction(const std::string& function, uint64_t owner) {
    if (owner == 0) return "[" + function + "]" + DotLibraryForCall();
    if (FindLibraryByHandle(owner)) return "[" + function + "]*" + std::to_string(owner);
    if (FindObjectByPointer(owner)) return "(" + function + ").";
    return {};
}

Error ResolveDotCall(MacroContext& context, Cursor& cursor, double library, Keyword& keyword) {
    Cursor dot = cursor;
    const uint64_t owner = library != 0 ? TruncToUInt64(library) : TakeLibraryName(dot);
    const bool hasResultKind = HasResultKind(dot + 1);
    const std::string_view function = DottedIdentifierAt(dot + (hasResultKind ? 4 : 1));
    if (function.empty() || !IsNameStart(function.front())) return Error::None;

    // A declaration says more about a method than its call can.
    if (!hasResultKind && FindObjectByPointer(owner) && FindDeclaration(context, function)) {
        return Error::None;
    }
    const auto home = HomeOfFunction(std::string(function), owner);
    if (!home) return Error::None;

    VarRef variable;
    RETURN_IF_FAILED(FindOrCreateVar(context, NextAutomaticName(context, cursor),
                                     {VarKind::String, true}, variable));
    RETURN_IF_FAILED(variable.SetText((hasResultKind ? dot[2] : 'p') + ("=!!," + *home)));
    keyword = {.kind = Keyword::Kind::External, .declaration = variable, .object = library};
    cursor = function.end();
    return Error::None;
}

// Looking for a method has given the variable an empty object. A variable with more in it is the
// macro's own, even if a library happens to bear its name.
bool HoldsNothing(const ObjectTable& objects, VarRef variable) {
    const VarTable* members = objects.Members(variable.GetNumber());
    return members ? members->Count() == 0
                   : variable.Kind() == VarKind::Number && variable.GetNumber() == 0;
}

bool ResolveLibraryPrefix(MacroContext& context, std::string_view invocation) {
    const std::string_view name = invocation.substr(0, invocation.find('.'));
    VarRef variable;
    if (name == invocation || Failed(FindOrCreateVar(context, name, {.create = true}, variable))) {
        return false;
    }
    const uint64_t handle = HoldsNothing(context.run->objects, variable) ? LibraryHandle(name) : 0;
    if (handle != 0) variable.SetNumber(static_cast<double>(handle));
    return handle != 0;
}

// The text goes where the first "@" is. The prefix goes where the first section sign is, or else
// the first "%".
std::string FillTemplate(std::string_view pattern, std::string_view prefix, std::string_view text) {
    constexpr char kSectionSign = '\xA7';
    const size_t textAt = pattern.find('@');
    const size_t signAt = pattern.find(kSectionSign);
    const size_t prefixAt = signAt != pattern.npos ? signAt : pattern.find('%');

    std::string line;
    for (size_t at = 0; at < pattern.size(); ++at) {
        if (at == prefixAt) {
            line += prefix.empty() ? "0" : "'" + std::string(prefix) + "'";
        } else if (at == textAt) {
            const bool isQuoted = line.ends_with('"');
            for (const char c : text) line.append(isQuoted && c == '"' ? 2 : 1, c);
        } else {
            line += pattern[at];
        }
    }
    return line;
}

// Behind the dot: a blank, a word that cannot be a name, or a single letter and a blank.
bool BeginsDotSpaceLine(Cursor text) {
    if (IsLetter(text[0])) return IsBlank(text[1]);
    return static_cast<uint8_t>(text[0]) < '@' && !HasResultKind(text);
}

Error RewriteDotSpaceLine(MacroContext& context, Cursor line, Cursor behindLine,
                          std::optional<std::string>& rewritten) {
    TakeLibraryName(line);
    if (!BeginsDotSpaceLine(++line)) return Error::None;
    const std::string_view prefix(line, std::strcspn(line, " \t"));
    std::string text = AfterBlanks(prefix.end());
    if (text.empty()) return Error::None;
    if (text.front() == '.') {
        rewritten = text;
        return Error::None;
    }
    if (*AfterBlanks(behindLine) == ';') text.append(behindLine, std::strcspn(behindLine, "\r\n"));

    const std::string_view pattern = GetStringVariable(context, kTemplateVariable);
    rewritten = FillTemplate(pattern.empty() ? R"(gps("@",%))" : pattern, prefix, text);
    return rewritten->size() > kMaxLineLength ? Error::LineTooLong : Error::None;
}

// SetDotLib path
Error SetDotLib(Invocation& invocation) {
    const auto path = MakeFullPath(g_StartDir, invocation.Text(0), "dll", PathOption::KeepEmpty);
    if (!path) return Error::BadParameters;
    g_DotLibrary = path->empty() ? SearchDotLibrary() : *path;
    return Error::None;
}

// SetDotSpace template
Error SetDotSpace(Invocation& invocation) {
    return SetStringVariable(invocation.context, kTemplateVariable, invocation.Text(0));
}

// !DotLib[what]
Error DotLib(Invocation& invocation) {
    constexpr int kBySettings = 1;
    const bool searches = invocation.Int(0) == kBySettings || g_DotLibrary.empty();
    return invocation.ReturnText(searches ? SearchDotLibrary() : g_DotLibrary);
}

constexpr Builtin kDotLineBuiltins[] = {
    {Command::SetDotLib, SetDotLib},
    {Command::SetDotSpace, SetDotSpace},
};
constexpr SystemVariable kDotLineVariables[] = {{SysVar::DotLib, DotLib}};

}  // namespace

void RegisterDotLineBuiltins() {
    RegisterBuiltins(kDotLineBuiltins);
    RegisterSystemVariables(kDotLineVariables);
    g_Hooks.resolveDotCall = ResolveDotCall;
    g_Hooks.resolveLibraryPrefix = ResolveLibraryPrefix;
    g_Hooks.rewriteDotSpaceLine = RewriteDotSpaceLine;
}
