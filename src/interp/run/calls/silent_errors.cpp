/*
 * Runs a piece of work with errors silenced, takes the error out of the shared Evaluator and, if
 * there was one, puts the run back to the position saved beforehand.
 */
#include "interp/run/calls/silent_errors.h"

#include "interp/run/run_position.h"

Error CatchErrors(MacroContext& context, const std::function<Error()>& work) {
    Evaluator& eval = *context.eval;
    if (eval.error.IsUnwinding()) return work();  // An outer catch is unwinding already.

    const RunPosition before(context);
    const bool wasSilent = eval.flags.Has(Interp::SilentErrors);
    eval.flags.Set(Interp::SilentErrors);
    const Error returned = work();
    eval.flags.Set(Interp::SilentErrors, wasSilent);

    const Error caught = std::exchange(eval.error.caught, Error::None);
    // A reported error takes precedence over the returned one.
    const Error error = Failed(caught) ? caught : returned;
    if (Failed(error)) {
        eval.error.statement.clear();
        before.Restore(context);
    }
    return error;
}
