#include "interp/run/calls/missing_function.h"

#include <algorithm>

#include "interp/hooks.h"
#include "interp/run/calls/calls.h"
#include "interp/run/calls/nested_run.h"
#include "interp/values/objects.h"
#include "platform/text_case.h"

namespace {

// The names under which the method's object may have inherited it, the nearest first.
std::vector<std::string> InheritedNames(const ObjectTable& objects, double object,
                                        std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == name.npos) return {};
    std::vector<std::string> inherited;
    bool behindGroup = false;
    for (const std::string& group : objects.Names(object)) {
        if (behindGroup) inherited.push_back(group + std::string(name.substr(dot)));
        behindGroup |= CompareNoCase(group, name.substr(0, dot)) == 0;
    }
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
