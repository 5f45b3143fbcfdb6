#include "interp/parse/keyword.h"

#include <cmath>
#include <cstring>

#include "interp/hooks.h"
#include "interp/parse/parameters.h"
#include "interp/parse/scopes.h"
#include "interp/values/objects.h"

namespace {

Command SecondWordForm(Command first, Cursor& cursor) {
    if (first != Command::Break && first != Command::End && first != Command::Else) return first;

    const std::string_view word = IdentifierAt(cursor);
    const Cursor next = AfterBlanks(cursor + word.size());
    Command both = first;
    if (EqualsNoCase(word, "if") && first != Command::Break) {
        both = first == Command::End ? Command::EndIf : Command::ElseIf;
    } else if (EqualsNoCase(word, "loop")) {
        if (first == Command::Break) both = Command::BreakLoop;
        if (first == Command::End && *next == '\0') both = Command::EndLoop;
    }
    if (both != first) cursor = next;
    return both;
}

// A name that the run has not met yet is taken for a function further down in the text.
Error ResolveUserFunction(MacroContext& context, std::string_view name, Keyword& keyword) {
    if (!context.labels) return Error::SymbolOutsideMacro;
    const LabelId id = context.labels->FindOrAdd(name);
    if (id == kNoEntry) return Error::OutOfMemory;

    Label& label = (*context.labels)[id];
    if (label.position && !label.isFunction) return Error::None;
    if (!label.isFunction) context.labels->NoteChange();
    label.isFunction = true;
    keyword.kind = Keyword::Kind::UserFunction;
    keyword.function = id;
    return Error::None;
}

Error ResolveDotCall(MacroContext& context, Cursor& cursor, double library, Keyword& keyword) {
    if (!g_Hooks.resolveDotCall) return Error::None;
    return g_Hooks.resolveDotCall(context, cursor, library, keyword);
}

// A library's handle, or a pointer to an automation object.
bool IsForeignObject(double value) {
    constexpr double kLargestNonPointer = 255;
    return value > kLargestNonPointer && value == std::floor(value);
}

Error ResolveForeignMethod(MacroContext& context, Cursor& dot, double object, Keyword& keyword) {
    RETURN_IF_FAILED(ResolveDotCall(context, dot, object, keyword));
    if (keyword.kind != Keyword::Kind::Unknown) return Error::None;

    const std::string_view method = IdentifierAt(dot + 1);
    keyword = {.kind = Keyword::Kind::External,
               .declaration = FindDeclaration(context, method),
               .object = object};
    dot = method.end();
    return keyword.declaration ? Error::None : Error::UndefinedFunction;
}

// The method of an object is the function `name.method`, after the object's own name. A variable
// that holds no object yet gets one, which is how a macro brings a class into being.
Error ResolveMethod(MacroContext& context, Cursor& cursor, Cursor dot, Keyword& keyword) {
    // Only a library's function is given the kind of its result, so no method need be looked for.
    if (dot[1] == '<' && g_Hooks.resolveLibraryPrefix) {
        g_Hooks.resolveLibraryPrefix(context, {cursor, dot + 1});
    }
    Reference path;
    RETURN_IF_FAILED(FindVariable(context, {cursor, dot}, {.create = true}, path));
    Value object;
    RETURN_IF_FAILED(ReadReference(context, path, object));
    if (object.kind != ValueKind::Real) return Error::UndefinedFunction;

    cursor = dot;
    if (IsForeignObject(object.re))
        return ResolveForeignMethod(context, cursor, object.re, keyword);
    if (!context.run->objects.Members(object.re)) {
        if (path.kind != RefKind::Variable) return Error::UndefinedFunction;
        RETURN_IF_FAILED(context.run->objects.Create(path.var));
        object.re = path.var.GetNumber();
    }
    const std::string_view method = IdentifierAt(dot + 1);
    if (method.empty()) return Error::UndefinedFunction;
    cursor = method.end();
    keyword.object = object.re;
    return ResolveUserFunction(
        context, (context.run->objects.Names(object.re).front() + ".").append(method), keyword);
}

Error ResolveName(MacroContext& context, Cursor& cursor, Keyword& keyword) {
    const Cursor end = ScanIndexedNameExtent(cursor);
    if (!end) return Error::BadBracket;
    if (end == cursor) return Error::None;

    // Without a bracket behind them, subscripts are a variable's, and it evaluates them itself.
    const bool bracketFollows = *AfterBlanks(end) == '(';
    if (end[-1] == ']' && !bracketFollows) return Error::None;
    std::string name(IdentifierAt(cursor));
    cursor += name.size();
    RETURN_IF_FAILED(AppendSubscripts(context, cursor, name));

    const VarRef declaration = FindDeclaration(context, name);
    if (declaration && *declaration.Text() != kMacroFileMark) {
        keyword = {.kind = Keyword::Kind::External, .declaration = declaration};
        return Error::None;
    }
    if (!bracketFollows) return Error::None;
    if (!declaration) return ResolveUserFunction(context, name, keyword);

    // ExternFn has named a macro file. No text has this label, so its search ends in the loader.
    const std::string inFile = name + kMacroFileMark + std::to_string(declaration.Index());
    return ResolveUserFunction(context, inFile, keyword);
}

}  // namespace

Command ResolveBuiltin(Cursor& cursor) {
    const std::string_view word = IdentifierAt(cursor);
    if (word.empty() || *word.end() == '[') return Command::None;
    Cursor next = AfterBlanks(word.end());
    if (*next == '!' && !IsLetter(next[1])) return Command::None;

    const Command command = SecondWordForm(FindKeyword(word), next);
    if (command != Command::None) cursor = next;
    return command;
}

Cursor FindMethodDot(Cursor text) {
    const Cursor end = ScanVarRefExtent(text);
    if (!end || end == text) return nullptr;

    // A library's function with the kind of its result: msvcrt.<f>atof(
    if (end[0] == '.' && end[1] == '<' && IsLetter(end[2]) && end[3] == '>') {
        return IsNameStart(end[4]) ? end : nullptr;
    }
    if (*AfterBlanks(end) != '(') return nullptr;
    Cursor method = end;
    while (method != text && IsIdentifierChar(method[-1])) --method;
    return method != text && method[-1] == '.' ? method - 1 : nullptr;
}

Error ResolveKeyword(MacroContext& context, Cursor& cursor, Keyword& keyword) {
    keyword = {};
    Cursor at = cursor;
    if (*at == '.') {
        RETURN_IF_FAILED(ResolveDotCall(context, at, 0, keyword));
    } else if (const Cursor dot = FindMethodDot(at)) {
        RETURN_IF_FAILED(ResolveMethod(context, at, dot, keyword));
    } else if (const Command command = ResolveBuiltin(at); command != Command::None) {
        keyword = {.kind = Keyword::Kind::Builtin, .command = command};
    } else {
        RETURN_IF_FAILED(ResolveName(context, at, keyword));
    }
    if (keyword.kind != Keyword::Kind::Unknown) cursor = AfterBlanks(at);
    return Error::None;
}

VarRef FindDeclaration(MacroContext& context, std::string_view name) {
    if (!g_RunHasDeclarations) return {};
    const std::string variableName = std::string(kDeclarationPrefix).append(name);
    Reference found;
    const Error error = name.ends_with(']')
                            ? FindVariable(context, variableName, {VarKind::None}, found)
                            : FindOrCreateVar(context, variableName, {VarKind::None}, found.var);
    const char* text = found.var.Text();
    const bool declares = *text == kMacroFileMark || std::strchr(text, ',');
    return !Failed(error) && declares ? found.var : VarRef();
}

Error DeclaredSignature(std::string_view declaration, std::string& signature) {
    constexpr size_t kMaxSignatureLength = 42;

    const std::string_view head = declaration.substr(0, declaration.find(','));
    const size_t opening = head.find_first_of("<>=");
    signature = opening == head.npos ? "" : head.substr(opening);
    if (signature.size() > kMaxSignatureLength + 1) return Error::InternalArrayOverflow;

    // The letter of a suffix is no parameter.
    if (const size_t suffix = signature.find(';'); suffix != signature.npos)
        signature.resize(suffix + 1);

    // Behind "=" the capitals name the types of pointers. The letters that mean something to the
    // callee alone, such as d for an object, are integers to the parser.
    char previous = '\0';
    for (char& c : signature) {
        if (signature.front() == '=' && c >= 'A' && c <= 'a') c = 'p';
        if (IsLetter(c) && !IsSignatureLetter(c) && !(previous == '!' && c == 'x')) c = 'l';
        previous = c;
    }
    return Error::None;
}
