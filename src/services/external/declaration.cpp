#include "services/external/declaration.h"

#include <charconv>

#include "interp/parse/expressions/operators.h"
#include "interp/parse/keyword.h"
#include "interp/parse/var_ref.h"

namespace {

using Home = Declaration::Home;

std::optional<uint64_t> WholeDecimal(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    return error == std::errc() && end == text.end() ? std::optional(value) : std::nullopt;
}

// A smaller number is the name of a library.
bool IsFunctionAddress(uint64_t number) { return number > UINT16_MAX && number != UINT64_MAX; }

// Takes what the brackets at its start enclose off a text.
std::optional<std::string_view> TakeBracketed(std::string_view& text, char closing) {
    const size_t end = text.find(closing);
    if (end == text.npos) return {};
    const std::string_view inside = text.substr(1, end - 1);
    text.remove_prefix(end + 1);
    return inside;
}

std::string_view DeclaredName(VarRef variable) {
    std::string_view name = variable.Name();
    if (StartsWithNoCase(name, kDeclarationPrefix)) name.remove_prefix(kDeclarationPrefix.size());
    return name.substr(0, name.find('['));
}

bool ParseObjectPart(Declaration& declaration) {
    const auto member = TakeBracketed(declaration.source, ')');
    if (!member) return false;
    const bool isNamed =
        !member->empty() && (IsIdentifierChar(member->front()) || WholeDecimal(*member));
    if (isNamed) declaration.function = *member;
    declaration.home = declaration.source == "." ? Home::CallersObject : Home::Object;
    return true;
}

bool ParseLibraryPart(Declaration& declaration) {
    std::string_view& source = declaration.source;
    if (const auto address = WholeDecimal(source); address && IsFunctionAddress(*address)) {
        declaration.home = Home::Address;
        declaration.number = *address;
        return true;
    }
    if (source.starts_with('[')) {
        const auto function = TakeBracketed(source, ']');
        if (!function) return false;
        declaration.function = *function;
    }
    if (const auto handle =
            source.starts_with('*') ? WholeDecimal(source.substr(1)) : std::nullopt) {
        declaration.home = Home::LibraryHandle;
        declaration.number = *handle;
    }
    return true;
}

}  // namespace

CallSignature ParseCallSignature(std::string_view text) {
    text = text.substr(0, text.find(','));
    if (text.empty()) return {};

    CallSignature signature{text.front()};
    const size_t semicolon = text.find(';');
    if (semicolon < text.size() - 1) signature.suffix = text[semicolon + 1];
    // The callee knows more kinds than the parser, so every letter counts here.
    for (const char c : ParametersPart(text.substr(1))) {
        if (IsLetter(c) || c == '$' || c == '!') signature.letters += c;
    }
    return signature;
}

std::optional<Declaration> ParseDeclaration(std::string_view text, VarRef variable) {
    const size_t comma = text.find(',');
    if (comma == text.npos) return {};
    Declaration declaration{.signature = ParseCallSignature(text),
                            .source = text.substr(comma + 1),
                            .function = DeclaredName(variable)};
    const bool isValid = declaration.source.starts_with('(') ? ParseObjectPart(declaration)
                                                             : ParseLibraryPart(declaration);
    return isValid ? std::optional(std::move(declaration)) : std::nullopt;
}

bool IsFunctionDeclaration(std::string_view text) { return text.find_first_of(",;<=>") < 2; }

Error CheckFunctionName(const std::string& name) {
    const std::string_view word = IdentifierAt(name.c_str());
    const bool isReserved = ScanWordOperator(word) != Op::None && *word.end() != '[';
    return isReserved ? Error::ReservedFunctionName : Error::None;
}

Error SetStringVariable(MacroContext& context, std::string_view name, std::string_view text) {
    const std::string copy(text);  // It may lie among the variables, which a new one can move.
    Reference reference;
    RETURN_IF_FAILED(FindVariable(context, name, {VarKind::String, true}, reference));
    const bool isString = reference.kind == RefKind::Variable && reference.var.HasText();
    return isString ? reference.var.SetText(copy) : Error::None;
}

std::string_view GetStringVariable(MacroContext& context, std::string_view name) {
    Reference reference;
    const Error error = FindVariable(context, name, {VarKind::None}, reference);
    return Failed(error) ? "" : reference.var.Text();
}
