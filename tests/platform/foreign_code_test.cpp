#include "platform/native/exception_guard.h"
#include "platform/native/native_call.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <thread>
#include <vector>

namespace {

int* volatile g_Nowhere = nullptr;
volatile int g_Zero = 0;

void WriteNowhere() { *g_Nowhere = 1; }

int Recurse(int depth) {
    volatile char padding[2000] = {};
    return depth < 0 ? 0 : Recurse(depth + 1) + padding[0];
}

template <typename Function>
NativeResult Call(Function* function, const std::vector<uint64_t>& arguments = {}) {
    return NativeCallArgs(reinterpret_cast<const void*>(function), arguments);
}

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

void LowerPrecision() {
    const uint16_t doublePrecision = 0x27F;
    asm volatile("fldcw %0" : : "m"(doublePrecision));
}

bool HasExtendedPrecision() {
    volatile long double one = 1;
    return one + 0x1p-60L > one;
}

uint32_t CodeOf(void (*action)()) { return RunGuarded(action).value_or(Fault{}).code; }

TEST(ExceptionGuard, ReportsEveryKindOfFaultAndGoesOn) {
    const struct {
        void (*action)();
        uint32_t code;
    } cases[] = {
        {[] {}, 0},
        {WriteNowhere, EXCEPTION_ACCESS_VIOLATION},
        {[] { g_Zero = 7 / g_Zero; }, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {[] { __builtin_trap(); }, EXCEPTION_ILLEGAL_INSTRUCTION},
        {[] { RaiseException(0xE0001234, 0, 0, nullptr); }, 0xE0001234},
        {[] { throw 5; }, kThrownException},
        {[] {
             Call(WriteNowhere, {1, 2, 3, 4, 5});
         },
         EXCEPTION_ACCESS_VIOLATION},
        {[] { Call(+[] { throw 5; }); }, kThrownException},
    };
    for (const auto& [action, code] : cases) EXPECT_EQ(CodeOf(action), code);
}

TEST(ExceptionGuard, TellsWhereAWildCallWent) {
    const auto* wild = reinterpret_cast<const void*>(0x1234);
    EXPECT_EQ(RunGuarded([&] { NativeCallArgs(wild, {}); }).value().address, wild);
}

TEST(ExceptionGuard, NestsAndWorksOnOtherThreads) {
    uint32_t inner = 0;
    std::optional<Fault> outer;
    std::thread([&] { outer = RunGuarded([&] { inner = CodeOf(WriteNowhere); }); }).join();
    EXPECT_EQ(inner, EXCEPTION_ACCESS_VIOLATION);
    EXPECT_FALSE(outer);
}

TEST(ExceptionGuard, SurvivesAStackOverflow) {
    EXPECT_EQ(CodeOf([] { Recurse(0); }), EXCEPTION_STACK_OVERFLOW);
}

TEST(ExceptionGuard, LeavesTheFloatingPointUnitUsable) {
    EXPECT_TRUE(RunGuarded([] {
        LowerPrecision();
        asm volatile(".rept 8; fld1; .endr");
        WriteNowhere();
    }));
    EXPECT_TRUE(HasExtendedPrecision());
}

TEST(NativeCall, MixesIntegersAndFloatsInRegistersAndOnTheStack) {
    static const int kNine = 9;
    const auto digits = +[](double a, int b, float c, const int* d, int64_t e, double f) {
        return a + 10 * b + 100 * c + 1000 * *d + 10000 * e + 100000 * f;
    };
    const uint64_t address = reinterpret_cast<uint64_t>(&kNine);
    EXPECT_EQ(
        Call(digits, {Bits(1.5), 2, std::bit_cast<uint32_t>(3.0f), address, 5, Bits(6)}).AsDouble(),
        659321.5);
    EXPECT_EQ(Call(+[] { return 2.5f; }).AsFloat(), 2.5f);
    EXPECT_EQ(Call(+[](uint64_t x) { return ~x; }, {1}).integer, ~uint64_t{1});
}

// One plus the sum of position times argument, or 0 on a misaligned stack.
uint64_t WeightedSum(uint64_t count, ...) {
    va_list rest;
    va_start(rest, count);
    uint64_t sum = 1;
    for (uint64_t i = 1; i <= count; ++i) sum += i * va_arg(rest, uint64_t);
    va_end(rest);
    return reinterpret_cast<uintptr_t>(&count) % 16 == 0 ? sum : 0;
}

TEST(NativeCall, PassesAnyNumberOfArgumentsOnAnAlignedStack) {
    for (const uint64_t n : {0, 1, 2, 3, 4, 5, 31, 2000}) {
        std::vector<uint64_t> arguments{n};
        for (uint64_t i = 1; i <= n; ++i) arguments.push_back(i);
        EXPECT_EQ(Call(WeightedSum, arguments).integer, 1 + n * (n + 1) * (2 * n + 1) / 6) << n;
    }
}

__attribute__((naked)) void SpoilFramePointer() { asm("xor %ebp, %ebp; ret"); }

TEST(NativeCall, UndoesWhatACarelessFunctionDid) {
    Call(SpoilFramePointer);
    Call(LowerPrecision);
    EXPECT_TRUE(HasExtendedPrecision());
}

}  // namespace
