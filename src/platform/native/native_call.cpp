#include "platform/native/native_call.h"

#ifdef _WIN64

extern "C" void NativeCallStub(const void* function, const uint64_t* arguments, size_t count,
                               NativeResult* result);

// The frame hangs on r15, not on rbp: hand-written callees tend to spoil rbp, which we restore.
asm(R"(
    .text
    .globl NativeCallStub
    .seh_proc NativeCallStub
NativeCallStub:
    push %rbp
    .seh_pushreg %rbp
    push %r15
    .seh_pushreg %r15
    sub $24, %rsp
    .seh_stackalloc 24
    mov %rsp, %r15
    .seh_setframe %r15, 0
    .seh_endprologue
    mov %r9, (%r15)
    stmxcsr 8(%r15)
    fnstcw 12(%r15)
    mov %rcx, %rax

    # Four zeros complete the home area of a short list; a fifth keeps the stack aligned.
    .rept 4
    push $0
    .endr
    test $1, %r8
    jz 1f
    push $0
1:  sub $1, %r8
    jb 2f
    push (%rdx,%r8,8)
    jmp 1b

2:  mov (%rsp), %rcx
    mov 8(%rsp), %rdx
    mov 16(%rsp), %r8
    mov 24(%rsp), %r9
    movq %rcx, %xmm0
    movq %rdx, %xmm1
    movq %r8, %xmm2
    movq %r9, %xmm3
    call *%rax

    mov (%r15), %rcx
    mov %rax, (%rcx)
    movq %xmm0, 8(%rcx)
    fnclex                  # a pending exception that the callee unmasked would fire in fldcw
    fldcw 12(%r15)
    ldmxcsr 8(%r15)
    lea 24(%r15), %rsp
    pop %r15
    pop %rbp
    ret
    .seh_endproc
)");

NativeResult NativeCallArgs(const void* function, std::span<const uint64_t> arguments) {
    NativeResult result;
    NativeCallStub(function, arguments.data(), arguments.size(), &result);
    return result;
}

#endif
