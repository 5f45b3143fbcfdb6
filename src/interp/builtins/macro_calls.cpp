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
Error RunOtherMacro(Call& call) {
    if (call.context.flags.Has(ContextFlag::ThreadCopy)) return Error::NotSupported;
    MacroRequest request{how, call.Text(0), call.Text(1),
                         call.Bool(2) ? ModuleUse::Bypass : ModuleUse::Shared};
    if (request.name.size() > kMaxJoinedPath) return Error::LineTooLong;
    if (request.label.size() > kMaxStartLabel) request.label.resize(kMaxStartLabel);
    RequestMacroStart(std::move(request));
    return Error::None;
}

// LoadMacro name [, flags]
Error LoadMacro(Call& call) {
    const auto path = MakeFullPath(g_MacroSearchDir, call.Text(0), "mac");
    if (path && !call.context.flags.Has(ContextFlag::ThreadCopy)) g_Host->LoadEditor(*path);
    return Error::None;
}

// SetExitCommand text
Error SetExitCommand(Call& call) {
    call.context.run->exitCommand = call.Text(0);
    return Error::None;
}

// SetStopCond [condition]
Error SetStopCond(Call& call) {
    SetBreakCondition(call.Raw(0));
    const SourceEditor* editor = g_Host->ActiveEditor();
    const std::string& path = call.context.text->Path();
    BindBreakCondition(path.empty() && editor ? editor->Path() : path);
    return Error::None;
}

bool StoreIntegers(VectorBlock*& holder, const std::vector<int32_t>& values) {
    if (Failed(VectAlloc(holder, std::ssize(values), ElemType::Int32))) return false;
    std::ranges::copy(values, holder->Data<int32_t>());
    return true;
}

// InitLineCache [entries, map]
Error InitLineCache(Call& call) {
    constexpr size_t kCharactersPerBlock = 4;
    if (!call.Variable(0) || !call.Variable(1) || call.Variable(0) == call.Variable(1) ||
        !call.IsVector(0) || !call.IsVector(1)) {
        return Error::None;
    }
    const MacroText& text = *call.context.text;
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
        StoreIntegers(call.Holder(0), entries) && StoreIntegers(call.Holder(1), map);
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
