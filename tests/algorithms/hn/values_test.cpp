/*
 * Feeds operands written as text through the operators, the comparison, the elementary functions
 * and the functions called by name, and compares what comes back, printed as text, with a table.
 * The tables share one scheme: a lambda parses the operands and computes, and Outcome runs it, so
 * that a failure becomes text such as "error 38" and is matched like a result. Because the
 * comparison is on text, the digits shown and any suffix such as @5 are part of what is expected.
 * The ordering test compares values directly instead.
 */
#include "algorithms/hn/hn_testing.h"
#include "algorithms/hn/values/elementary.h"
#include "algorithms/hn/values/named_operations.h"
#include "algorithms/hn/values/operators.h"

namespace {

TEST(HnOperators, Results) {
    using enum HnOperator;
    // In 0H1x24 the 1 is followed by 24 hexadecimal zeros, which makes 2^96, and adding 1 still
    // shows in the last digit; at 0H1x80@5 the 1 is lost. Mod keeps the sign of the dividend (-7
    // and 3 give -1), while PositiveMod gives 2. And works on the magnitudes: 6 and 3 share the
    // bit 2, and the result is -2, where two's complement would give 4. Division by zero expects
    // !INF without a sign, even for 0 / 0 and -1 / 0.
    const struct {
        const char* left;
        HnOperator op;
        const char* right;
        const char* result;
    } cases[] = {
        {"2", Add, "-3", "-1"},
        {"#10", Subtract, "4", "6"},
        {"3.5", Add, "#3.5", "7.0"},
        {"0H1x24", Add, "1", "79228162514264337593543950337"},
        {"0H1x80@5", Add, "1", "2.1e+96@5"},
        {"1.5@6", Multiply, "2@9", "3.0@6"},
        {"1", Divide, "3", "0.33333333333333333333333333333333333333@5"},
        {"#2", Divide, "3@3", "0.6666666666666666667@3"},
        {"1", Divide, "3@7", "0.333333333333333333333333333333333333333333333333333333333@7"},
        {"#3", DivideInto, "-6", "-2"},
        {"-7", Div, "2.9", "-3"},
        {"-7", Mod, "3", "-1"},
        {"-7", PositiveMod, "3", "2"},
        {"7", PositiveMod, "-3", "1"},
        {"0H3x25", Mod, "0H2x25", "1267650600228229401496703205376"},
        {"#7", FMod, "3", "1"},
        {"-7.5", FMod, "2", "-1.5@5"},
        {"#1", ShiftLeft, "40", "1099511627776"},
        {"0H1x25", ShiftRight, "#98", "4"},
        {"7", ShiftRight, "#1", "3"},
        {"#6", And, "-3", "-2"},
        {"0.5", Or, "4", "4.5"},
        {"6", Xor, "3", "5"},
        {"-3", Power, "#41", "-36472996377170786403"},
        {"2", Power, "#-2", "0.25@5"},
        {"27", Power, "#0.3333333333333333", "3@5"},
        {"4", Power, "#2.5", "32"},
        {"-4", Power, "#2.5", "!NAN"},
        {"2", Power, "0H10000001", "!INF"},
        {"0.5", Power, "0H10000001", "0"},
        {"-1", Power, "0H10000001", "-1"},
        {"-1", Power, "0H100000001", "-1"},
        {"1e100", Power, "0H10000000", "error 13"},
        {"0", Divide, "0", "!INF"},
        {"-1", Divide, "0", "!INF"},
        {"5", Divide, "inf", "0"},
        {"inf", Add, "1", "!INF"},
        {"1", Subtract, "inf", "-!INF"},
        {"inf", Subtract, "inf", "!NAN"},
        {"1", Add, "nan", "!NAN"},
        {"inf", Multiply, "0", "!INF"},
    };
    for (const auto& c : cases) {
        // Parsing happens inside the lambda too, so an error from either operand would also reach
        // Outcome.
        const auto apply = [&] {
            return Text(HnBinaryOp(c.op, Operand(c.left), Operand(c.right)).value);
        };
        EXPECT_EQ(Outcome(apply), c.result) << c.left << " with " << c.right;
    }
    // Div hands back the remainder beside the quotient: 17 = 3 * 5 + 2.
    EXPECT_EQ(HnToDecimalText(*HnBinaryOp(Div, Operand("17"), Operand("#5")).remainder), "2");
}

TEST(HnOperators, AnIntegerQuotientStaysOneAtEverySize) {
    // 22e3000 and 7e3000 lie far beyond a double, yet their quotient must be cut to 3 just like 22
    // / 7.
    for (const std::string zeros : {"0", "3000"}) {
        // Only the dividend carries the flag; the quotient must take it over, or a following
        // division would no longer be cut to an integer.
        const HnValue dividend{.number = Number("22e" + zeros), .integerQuotient = true};
        const HnValue quotient =
            HnBinaryOp(HnOperator::Divide, dividend, Operand("7e" + zeros)).value;
        EXPECT_EQ(Text(quotient), "3");
        EXPECT_TRUE(quotient.integerQuotient);
    }
}

TEST(HnOperators, Order) {
    // The list must stay strictly ascending, since the position of an entry is its expected rank.
    // 0H1x-99 is 16^-99, tiny but above 0.
    const char* ascending[] = {"-inf", "-1e40", "#-2", "0", "0H1x-99", "1", "1.5", "0H1x99", "inf"};
    // Both loops bind by reference because the addresses are compared: &left <=> &right gives the
    // order of the two array positions, and equality only for an entry with itself. Copies would
    // break this.
    for (const auto& left : ascending) {
        for (const auto& right : ascending) {
            EXPECT_EQ(HnCompareOperands(Operand(left), Operand(right)), &left <=> &right);
        }
        EXPECT_EQ(HnCompareOperands(Operand(left), Operand("nan")),
                  std::partial_ordering::unordered);
    }
    EXPECT_TRUE(HnCompareOperands(Operand("-0"), Operand("0")) == 0);
    // 16^8 is 4294967296, so two notations of one number must compare equal.
    EXPECT_TRUE(HnCompareOperands(Operand("0H1x8"), Operand("4294967296")) == 0);
}

TEST(HnElementary, Results) {
    using enum HnFunction;
    // A null y means that the function gets no second argument. For Exp and Log y is the base: 3
    // with base 2 gives 8, and 1024 gives 10. The integer conversions wrap: Int32 keeps the low 32
    // bits of 0H7FFFFFFFF, all ones, which is -1. Inv flips 32 bits, so 0HFFFFFFF0 becomes 15.
    const struct {
        HnFunction function;
        const char* x;
        const char* y;
        const char* result;
    } cases[] = {
        {Sqrt, "4", nullptr, "2"},
        {Sqrt, "1e100", nullptr, "100000000000000000000000000000000000000000000000000"},
        {Sqrt, "2", nullptr, "1.4142135623730950488016887242096980786@5"},
        {Sqrt, "-4", nullptr, "!NAN"},
        {Reciproc, "0@5", nullptr, "!INF@5"},
        {Reciproc, "0@100", nullptr, "!INF@100"},
        {Exp, "1@7", nullptr, "2.71828182845904523536028747135266249775724709369995957497@7"},
        {Exp, "3", "#2", "8"},
        {Exp, "-1e30", nullptr, "0"},
        {Log, "1", nullptr, "0"},
        {Log, "0", nullptr, "error 38"},
        {Log, "1024", "#2", "10"},
        {Log10, "1e50", nullptr, "50"},
        {Log10, "100", "#2", "error 10"},
        {Int, "-2.5", nullptr, "-2"},
        {Int, "0H5x16", nullptr, "92233720368547758080"},
        {Int64, "0H8000000000000000", nullptr, "-9223372036854775808"},
        {Int64, "3e9", nullptr, "3000000000"},
        {Int32, "0H7FFFFFFFF", nullptr, "-1"},
        {UInt32, "-1", nullptr, "4294967295"},
        {UInt64, "-1", nullptr, "18446744073709551615"},
        {Frac, "-2.25", nullptr, "-0.25"},
        {Round, "2.5", nullptr, "3"},
        {Round, "2.5", "#1", "declined"},
        {Max, "2", "3@6", "3@6"},
        {Min, "2", "#3", "2"},
        {Precis, "0.1", "#-2", "0.1"},
        {Precis, "1e40", "#10", "1.0e+40"},
        {Inv, "0HFFFFFFF0", nullptr, "15"},
    };
    for (const auto& c : cases) {
        const auto apply = [&] {
            const auto y = c.y ? std::optional(Operand(c.y)) : std::nullopt;
            const auto result = HnElemFunction(c.function, Operand(c.x), y);
            // An empty result is not an error: Round with a second argument is expected to be
            // declined, whereas Log10 with one must fail with error 10.
            return result ? Text(*result) : "declined";
        };
        EXPECT_EQ(Outcome(apply), c.result) << c.x;
    }
}

TEST(HnNamedOperations, Results) {
    // Rows may leave out trailing fields, which are then empty strings and 0. "unknown" stands for
    // an empty result, which is expected both for a name that is not found, GetPrimeX, and for
    // arguments such as RndPrime with #0. PowMod of 2, 10 and 1000 is 1024 mod 1000 = 24, and a
    // negative base keeps its sign: -8 mod 7 is -1. GetPrime may return its argument, NextPrime
    // goes beyond it.
    const struct {
        const char* name;
        const char* result;
        std::string x, y, z;
        int32_t n;
    } cases[] = {
        {"agm", "1@6", "1", "1@6"},
        {"Agm1", "error 38", "0"},
        {"LogAgm", "0.6931471805599453094@3", "#2", "", "", 3},
        {"Mul", "1.8e+19", "0H100000001", "0H100000001", "", 1},
        {"HMul", "-42", "6", "-7", "", 40},
        {"Pi", "3.14159265@2", "#1"},
        {"Pi", "3.141592653589793238@3", "#2", "#1"},
        {"Pi", "unknown", "#-1"},
        {"ISqrt", "0.5@5", "#4"},
        {"Inv", "-0.125@5", "-8"},
        {"Sqr", "2.25", "1.5"},
        {"Root", "-3@5", "-27", "#3"},
        {"Root", "1", "5", "#0"},
        {"Power", "error 38", "2", "#2.5"},
        {"Eps", "0.000000000232", "1.5"},
        {"Round", "3", "2.5", "#1"},
        {"PowMod", "24", "2", "10", "1000"},
        {"PowMod", "-1", "-2", "3", "7"},
        {"PowMod", "2", "0H1x25", "1", "7"},
        {"PowMod", "error 38", "2", "10", "0"},
        {"PowMod", "error 38", "2", "10"},
        {"IsPrime", "#1", "#97"},
        {"IsPrime", "#0", "-7"},
        {"IsPrime", "#0", "#2.5"},
        {"GetPrime", "2", "#0"},
        {"GetPrime", "7", "7"},
        {"GetPrime", "11", "#7.6"},
        {"GetPrime", "1267650600228229401496703205653", "0H1x25"},
        {"GetPrimeB", "7", "10"},
        {"GetPrimeB", "error 38", "1"},
        {"GetPrimeX", "unknown", "8"},
        {"NextPrime", "2", "1"},
        {"NextPrime", "11", "7"},
        {"RndPrime", "4294967311", "#1"},
        {"RndPrime", "unknown", "#0"},
        {"!", "15511210043330985984000000", "#25"},
        {"!", "1", "#-3"},
        {"!", "error 13", "#2e9"},
        {"!!", "105", "#7"},
        {"!!", "384", "8"},
    };
    for (const auto& c : cases) {
        const auto apply = [&] {
            // The random source always returns 2^32 - 1, which makes RndPrime repeatable: the
            // expected 4294967311 is the first prime above that word.
            const auto result = HnFn(
                c.name, {Operand(c.x), Operand(c.y), Operand(c.z), c.n, [] { return UINT32_MAX; }});
            return result ? Text(*result) : "unknown";
        };
        EXPECT_EQ(Outcome(apply), c.result) << c.name << " " << c.x;
    }
}

}  // namespace
