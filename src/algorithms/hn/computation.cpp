/*
 * Turns failures thrown deep inside a computation into an error code, and lets long loops ask a
 * callback of the current thread whether to go on.
 */
#include "algorithms/hn/computation.h"

#include <new>

#include "base/scoped.h"

namespace {

struct HnFailure {
    Error error;
};

// Macro threads compute too, and only the main thread may pump messages.
thread_local HnKeepGoing g_KeepGoing = nullptr;

}  // namespace

Error RunHnComputation(HnKeepGoing keepGoing, const std::function<void()>& work) {
    // Puts the former callback back on every way out, so computations can be nested.
    const ScopedValue current(g_KeepGoing, keepGoing);
    try {
        work();
        return Error::None;
    } catch (const HnFailure& failure) {
        return failure.error;
    } catch (const std::bad_alloc&) {
        return Error::OutOfMemory;
    }
}

void FailHnComputation(Error error) { throw HnFailure{error}; }

void HnCheckpoint() {
    if (g_KeepGoing && !g_KeepGoing()) FailHnComputation(Error::Stopped);
}
