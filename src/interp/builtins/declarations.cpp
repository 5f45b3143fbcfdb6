// Local and Static.

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/parse/scopes.h"

namespace {

template <typename Declare>
Error DeclareEach(Invocation& invocation, Declare declare) {
    const std::string list(invocation.Raw(0));
    for (Cursor cursor = list.c_str(); *cursor != '\0';) {
        if (!IsNameStart(*cursor)) return Error::BadSymbolName;
        std::string name(IdentifierAt(cursor));
        cursor += name.size();
        RETURN_IF_FAILED(AppendSubscripts(invocation.context, cursor, name));
        VarRef variable;
        RETURN_IF_FAILED(declare(name, variable));

        SkipBlanks(cursor);
        if (*cursor == '=') return Error::AssignmentNotAllowed;
        if (*cursor != '\0' && !Accept(cursor, ',')) return Error::WrongSeparator;
    }
    return Error::None;
}

// Local name [, name ...]
Error Local(Invocation& invocation) {
    return DeclareEach(invocation, [&](std::string_view name, VarRef& variable) {
        return DeclareLocalVar(invocation.context, name, VarKind::Declared, variable);
    });
}

// Static name [, name ...]
Error Static(Invocation& invocation) {
    return DeclareEach(invocation, [&](std::string_view name, VarRef& variable) {
        return DeclareStaticVar(invocation.context, name, variable);
    });
}

constexpr Builtin kDeclarationBuiltins[] = {
    {Command::Local, Local, Attribute::OverNames},
    {Command::Static, Static, Attribute::OverNames},
};

}  // namespace

void RegisterDeclarationBuiltins() { RegisterBuiltins(kDeclarationBuiltins); }
