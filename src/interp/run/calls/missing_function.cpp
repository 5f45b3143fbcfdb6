#include "interp/run/calls/missing_function.h"

#include <algorithm>

#include "interp/hooks.h"
#include "interp/run/calls/calls.h"
#include "interp/run/calls/nested_run.h"
#include "interp/run/source/line_reader.h"
#include "interp/values/objects.h"
#include "platform/text_case.h"

namespace {

// Shows `visit` the names under which the method's object may have inherited it, the nearest
// first, until it answers true. Nothing that it does may change the object.
template <typename Visit>
bool AnyInheritedName(const ObjectTable& objects, double object, std::string_view name,
                      Visit visit) {
    const size_t dot = name.rfind('.');
    if (dot == name.npos) return false;
    std::string inherited;
    bool behindGroup = false;
    for (const std::string& group : objects.Names(object)) {
        if (behindGroup && visit(inherited.assign(group).append(name.substr(dot)))) return true;
        behindGroup |= CompareNoCase(group, name.substr(0, dot)) == 0;
    }
    return false;
}

// The same as a list, for a search that may run other macros meanwhile.
std::vector<std::string> InheritedNames(const ObjectTable& objects, double object,
                                        std::string_view name) {
    std::vector<std::string> inherited;
    AnyInheritedName(objects, object, name, [&](const std::string& n) {
        inherited.push_back(n);
        return false;
    });
    return inherited;
}

Cursor FunctionPosition(const MacroContext& context, std::string_view name) {
    const LabelId id = context.labels->Find(name);
    if (id == kNoEntry) return nullptr;
    const Label& label = (*context.labels)[id];
    return label.isFunction ? label.position : nullptr;
}

// The callee's Function line takes the pending call, and its Return leaves the value.
bool CallInOtherMacro(MacroContext& context, MacroRequest request) {
    if (context.flags.Has(ContextFlag::ThreadCopy) || !context.run->IsMacroRunning()) return false;
    RunMacroForFunction(context, std::move(request));
    if (context.calls.back().unbound) return false;
    context.readPos = context.calls.back().returnPosition;
    AbandonCall(context);
    return true;
}

// The result is not kept: the next object of that name may be a copy of something else.
bool LookupInGroup(MacroContext& context, const std::string& name) {
    if (context.caller && FunctionPosition(*context.caller, name)) {
        const bool shares = context.flags.Has(ContextFlag::SharesLocals);
        return CallInOtherMacro(context, {.how = shares ? MacroStart::CallCommon : MacroStart::Call,
                                          .label = name,
                                          .text = context.caller->text});
    }
    const Cursor position = FunctionPosition(context, name);
    if (position) context.readPos = position;
    return position != nullptr;
}

// A search for a label that the run has not met ends at once if no line is left behind the
// furthest position that it has passed.
bool SearchEndsAtOnce(const MacroContext& context) {
    return ScanStatementExtent(std::max(context.furthestPos, context.readPos)).empty();
}

bool Autoload(MacroContext& context, std::string_view name) {
    auto request = g_Hooks.autoloadClass ? g_Hooks.autoloadClass(context, name) : std::nullopt;
    return request && CallInOtherMacro(context, std::move(*request));
}

}  // namespace

bool ResolveMissingFunction(MacroContext& context, std::string_view name) {
    const auto inherited =
        InheritedNames(context.run->objects, UnboundCall(context)->thisObject, name);
    return std::ranges::any_of(inherited, [&](auto& n) { return LookupInGroup(context, n); }) ||
           Autoload(context, name) ||
           std::ranges::any_of(inherited, [&](auto& n) { return Autoload(context, n); });
}

std::optional<KnownMethod> FindKnownMethod(const MacroContext& context, double object,
                                           std::string_view method) {
    const auto names = context.run->objects.Names(object);
    if (names.empty() || !context.labels) return std::nullopt;
    LabelTable& labels = *context.labels;
    std::string name = names.front() + '.';
    name += method;
    const LabelId called = labels.Find(name);
    if (called == kNoEntry || !labels[called].isFunction) return std::nullopt;
    if (labels[called].position) return KnownMethod{called, called};
    if (!SearchEndsAtOnce(context)) return std::nullopt;

    // As LookupInGroup looks: the caller's text first, which this cannot call.
    std::optional<KnownMethod> found;
    AnyInheritedName(context.run->objects, object, name, [&](const std::string& inherited) {
        if (context.caller && FunctionPosition(*context.caller, inherited)) return true;
        const LabelId body = labels.Find(inherited);
        if (body == kNoEntry || !labels[body].isFunction || !labels[body].position) return false;
        found = KnownMethod{called, body};
        return true;
    });
    return found;
}
