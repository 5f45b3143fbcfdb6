// The commands that deal with macros as a whole.

#include <vector>

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/calls/nested_run.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/run_state.h"
#include "interp/run/source/line_reader.h"
#include "platform/files/paths.h"

namespace {

// StartMacro, CallMacro, CallCommon name [, label [, reload]]
template <MacroStart how>
Error RunOtherMacro(Invocation& invocation) {
    if (invocation.context.flags.Has(ContextFlag::ThreadCopy)) return Error::NotSupported;
    MacroRequest request{how, invocation.Text(0), invocation.Text(1),
                         invocation.Bool(2) ? ModuleUse::Bypass : ModuleUse::Shared};
    if (request.name.size() > kMaxJoinedPath) return Error::LineTooLong;
    if (request.label.size() > kMaxStartLabel) request.label.resize(kMaxStartLabel);
    RequestMacroStart(std::move(request));
    return Error::None;
}

// LoadMacro name [, flags]
Error LoadMacro(Invocation& invocation) {
    const auto path = MakeFullPath(g_MacroSearchDir, invocation.Text(0), "mac");
    if (path && !invocation.context.flags.Has(ContextFlag::ThreadCopy)) g_Host->LoadEditor(*path);
    return Error::None;
}

// SetExitCommand text
Error SetExitCommand(Invocation& invocation) {
    invocation.context.run->exitCommand = invocation.Text(0);
    return Error::None;
}

// SetStopCond [condition]
Error SetStopCond(Invocation& invocation) {
    SetBreakCondition(invocation.Raw(0));
    const SourceEditor* editor = g_Host->ActiveEditor();
    const std::string& path = invocation.context.text->Path();
    BindBreakCondition(path.empty() && editor ? editor->Path() : path);
    return Error::None;
}

bool StoreIntegers(VectorBlock*& holder, const std::vector<int32_t>& values) {
    if (Failed(VectAlloc(holder, std::ssize(values), ElemType::Int32))) return false;
    std::ranges::copy(values, holder->Data<int32_t>());
    return true;
}

// InitLineCache [entries, map]
Error InitLineCache(Invocation& invocation) {
    constexpr size_t kCharactersPerBlock = 4;
    if (!invocation.Variable(0) || !invocation.Variable(1) ||
        invocation.Variable(0) == invocation.Variable(1) || !invocation.IsVector(0) ||
        !invocation.IsVector(1)) {
        return Error::None;
    }
    const MacroText& text = *invocation.context.text;
    std::vector<int32_t> entries(2);
    std::vector<int32_t> map;
    for (auto line = ScanStatementExtent(text.Begin()); !line.empty();
         line = ScanStatementExtent(line.end())) {
        const int start = text.OffsetOf(line.data());
        map.resize(start / kCharactersPerBlock + 1, static_cast<int32_t>(entries.size()));
        entries.insert(entries.end(), {start, static_cast<int32_t>(line.size())});
    }
    map.resize(text.View().size() / kCharactersPerBlock);
    entries.resize(std::max(entries.size(), map.size() / 2 * 2));
    const bool stored =
        StoreIntegers(invocation.Holder(0), entries) && StoreIntegers(invocation.Holder(1), map);
    return stored ? Error::None : Error::CannotCreateVector;
}

constexpr Builtin kMacroCallBuiltins[] = {
    {Command::StartMacro, RunOtherMacro<MacroStart::Replace>},
    {Command::CallMacro, RunOtherMacro<MacroStart::Call>},
    {Command::CallCommon, RunOtherMacro<MacroStart::CallCommon>},
    {Command::LoadMacro, LoadMacro},
    {Command::SetExitCommand, SetExitCommand},
    {Command::SetStopCond, SetStopCond},
    {Command::InitLineCache, InitLineCache},
};

}  // namespace

void RegisterMacroCallBuiltins() { RegisterBuiltins(kMacroCallBuiltins); }
