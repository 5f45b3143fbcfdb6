// Recognises the expressions that can be trees.
//
// It reads the same grammar as the evaluator, but gives up (with null, and the cursor anywhere) at
// whatever is not certain to be a real number or a string without side effects. It looks at the
// variables as they are now to tell the two apart; the trees decline if that changes.
#pragma once

#include <optional>

#include "interp/cache/call_tree.h"

class TreeBuilder {
public:
    TreeBuilder(MacroContext& context, Cursor& cursor) : context_(context), cursor_(cursor) {}

    // Like EvalExpr, these leave the cursor behind the expression and its blanks.
    RealTreePtr Real(ExpressionExtent extent);
    TextTreePtr Text();
    bool StartsText() const;

    // The plain name at the cursor, unless it goes on with a member. Else empty.
    std::string_view PlainName() const;

    // name[index]
    std::optional<ElementSite> Element();

    // object.member, where the member holds a number now. Leaves the cursor where it was.
    std::optional<MemberSite> Member() const;

    // An expression that calls functions of the macro, as EvalExpr with this extent would read it.
    // Null for one that calls none, or has calls where a CallTree cannot hold them.
    CallTreePtr Calling(ExpressionExtent extent, Flags<Want> want = {});

    // Texts joined by +, some of which call functions of the macro, up to the statement's end.
    // Null for anything else, also where a comparison follows.
    CallTreePtr CallingText(ExpressionExtent extent);

    // As many parameters as stand there, separated by commas. False if they do not fit the
    // signature, or it asks for something else than numbers and strings.
    bool Arguments(std::string_view signature, std::vector<Argument>& arguments);

    // The same, where numbers may call functions of the macro, and some do. The end of the list is
    // left to the caller.
    bool CallingArguments(const Signature& signature, CallingParameters& list);

private:
    VarKind KindOfName() const;
    RealTreePtr Primary(ExpressionExtent extent);
    RealTreePtr Number();
    RealTreePtr Variable();  // Or an element.
    RealTreePtr Enclosed(char close);
    RealTreePtr Comparison();
    RealTreePtr SystemVariable();
    RealTreePtr BuiltinCall();
    TextTreePtr Piece();
    bool OneArgument(bool anyKind, Argument& argument);
    bool StartsUserCall(ExpressionExtent extent) const;
    bool StartsMethodCall(ExpressionExtent extent) const;
    std::unique_ptr<UserCallSite> UserCall();
    bool UserArgument(UserCallSite::Parameter& argument);
    std::unique_ptr<BuiltinCallSite> BuiltinCalling();
    bool CallingOperand(ExpressionExtent extent, CallTree::Operand& operand);
    CallTreePtr BracketedCalls();

    MacroContext& context_;
    Cursor& cursor_;
};
