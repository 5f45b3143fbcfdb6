#include "platform/native/exception_guard.h"

#ifdef _WIN64

#include "platform/win32.h"

#include <malloc.h>

namespace {

struct GuardedCall {
    void (*action)(void*);
    void* argument;
    std::optional<Fault> fault;
};

// What GuardFrame keeps at its stack pointer.
struct GuardFrameLayout {
    uint64_t calleeHomeArea[4];
    GuardedCall* call;
};

void Invoke(GuardedCall* call) {
    try {
        call->action(call->argument);
    } catch (...) {
        call->fault = Fault{kThrownException, nullptr};
    }
}

}  // namespace

// GCC has no __try, so the frame that carries the handler is written by hand. It calls
// invoke(call). GuardLanding is reached only by unwinding; it empties the x87 stack, which the
// dropped frames may have left half full, and brings back both floating-point control words.
extern "C" void GuardFrame(GuardedCall* call, void (*invoke)(GuardedCall*));
extern "C" void GuardLanding();

asm(R"(
    .text
    .globl GuardFrame, GuardLanding
    .seh_proc GuardFrame
GuardFrame:
    push %rbp
    .seh_pushreg %rbp
    sub $48, %rsp
    .seh_stackalloc 48
    .seh_endprologue
    .seh_handler GuardHandler, @except
    mov %rcx, 32(%rsp)
    stmxcsr 40(%rsp)
    fnstcw 44(%rsp)
    call *%rdx
    nop                     # a return address in the epilogue would be outside the handler's reach
    jmp 1f
GuardLanding:
    fninit
    fldcw 44(%rsp)
    ldmxcsr 40(%rsp)
    cld
1:  add $48, %rsp
    pop %rbp
    ret
    .seh_endproc
)");

extern "C" EXCEPTION_DISPOSITION GuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*,
                                              DISPATCHER_CONTEXT* dispatcher) {
    static_cast<GuardFrameLayout*>(frame)->call->fault =
        Fault{record->ExceptionCode, record->ExceptionAddress};
    CONTEXT scratch;
    RtlUnwindEx(frame, reinterpret_cast<void*>(GuardLanding), record, nullptr, &scratch,
                dispatcher->HistoryTable);
    return ExceptionContinueSearch;
}

std::optional<Fault> RunGuarded(void (*action)(void*), void* argument) {
    GuardedCall call{action, argument};
    GuardFrame(&call, Invoke);
    // Without a new guard page the next overflow would end the process on the spot.
    if (call.fault && call.fault->code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
    return call.fault;
}

#endif
