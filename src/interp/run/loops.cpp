#include "interp/run/loops.h"

#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"

namespace {

void CloseLoop(MacroContext& context) {
    --context.loopLevel;
    CheckStepTarget(StepMode::OutOfLoop, context);
}

// False after the last pass.
bool StartNextPass(MacroContext& context) {
    LoopLevel& loop = context.loops[context.loopLevel - 1];
    if (loop.remaining != 0 && --loop.remaining == 0) return false;
    ++loop.pass;
    context.readPos = loop.start;
    return true;
}

// Planned lines run these without the dispatcher, so they settle their errors as it would: the
// statements behind a loop command that finds no loop still run.
Error FailStatementOnly(MacroContext& context, Error error) {
    return SettleBuiltinErrors(context, EndsStatementOnly(context, error));
}

}  // namespace

Error EndLoopPass(MacroContext& context) {
    if (context.loopLevel == 0) return FailStatementOnly(context, Error::EndLoopWithoutLoop);
    if (!StartNextPass(context)) CloseLoop(context);
    return Error::None;
}

Error LeaveLoopPass(MacroContext& context, bool continues) {
    if (context.loopLevel == 0) return FailStatementOnly(context, Error::MatchingLoopMissing);
    if (continues && StartNextPass(context)) return Error::None;
    context.skipState = {.kind = SkipState::Kind::LeftLoop};
    CloseLoop(context);
    return Error::None;
}

Error PassOverFailedLoop(MacroContext& context, Error error) {
    const bool goesOnInText =
        error != Error::Stopped && !context.eval->flags.Has(Interp::CommandString);
    if (Failed(error) && goesOnInText) context.skipState = {.kind = SkipState::Kind::LeftLoop};
    return error;
}
