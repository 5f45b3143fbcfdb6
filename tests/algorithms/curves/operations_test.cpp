/*
 * Exercises curve and modular arithmetic through the one entry point EccOperation, which takes an
 * operation name and up to three operands. Run hands it the fixture's state_, so a SET changes
 * what later calls in the same test work with, and the order of the calls matters. Try turns a
 * result or a refusal into text, so that both can be checked with one comparison.
 */
#include "algorithms/curves/operations.h"

#include "algorithms/hn/hn_testing.h"

namespace {

class Curves : public testing::Test {
protected:
    static HnOperand Code(int code) { return PlainNumber{static_cast<double>(code)}; }
    static HnOperand Hn(Natural x) { return HnValue{{std::move(x)}}; }
    static Natural Whole(const HnOperand& x) { return std::get<HnValue>(x).number.mantissa; }

    HnOperand Run(std::string_view name, const HnOperand& x, const HnOperand& y = {},
                  const HnOperand& z = {}) {
        return EccOperation(state_, name, x, y, z);
    }
    std::string Try(std::string_view name, const HnOperand& x, const HnOperand& y = {},
                    const HnOperand& z = {}) {
        return Outcome([&] { return Text(Run(name, x, y, z)); });
    }
    HnOperand Get(int code) { return Run("GET", Code(code)); }
    void Set(int code, const HnOperand& value, int words = 0) {
        Run("SET", Code(code), value, Code(words));
    }
    HnOperand Point(uint64_t x, uint64_t y) { return Hn(state_.Pack({Natural(x), Natural(y)})); }

    // GoogleTest builds a new fixture for each test, so a curve or option set in one test does not
    // reach the next.
    CurveState state_ = DefaultCurveState();
};

TEST_F(Curves, MultiplesAgreeWithOpenSsl) {
    for (const auto& row : ReadTable("multiples.txt")) {
        SCOPED_TRACE(row[0] + " " + row[1]);
        // The curve is chosen before any point is packed, because both Pack and the operations
        // work through state_.
        Set(std::stoi(row[0]), {});
        const HnOperand point = Hn(state_.Pack({Number(row[2]).mantissa, Number(row[3]).mantissa}));
        EXPECT_EQ(Try("MUL", Code('g'), Operand(row[1])), Text(point));
        EXPECT_EQ(Try("Decompress", Run("Compr", point)), Text(point));
        // A point plus its negative is the point at infinity, whose text is 0.
        EXPECT_EQ(Try("Add", point, Run("Neg", point)), "0");
        EXPECT_EQ(Try("Add", point, point), Try("MUL", point, Operand("2")));
        Set('o', Code(2));
        EXPECT_EQ(Try("MUL", Code('g'), Operand(row[1])), Text(point));
    }
}

TEST_F(Curves, ScalarsAtTheEdges) {
    for (const int options : {1, 2}) {
        Set('o', Code(options));
        EXPECT_EQ(Try("MUL", Code('G'), Operand("0")), "0");
        EXPECT_EQ(Try("MUL", Code('G'), Code('n')), "0");
        // Multiples of the order drop out: (5n + 1)G = 5(nG) + G = G.
        EXPECT_EQ(Try("MUL", Code('G'), Hn(Whole(Get('n')) * Natural(5) + Natural(1))),
                  Text(Get('g')));
        EXPECT_EQ(Try("MUL", Code('G'), Operand("0H1x32")),
                  Try("MUL", Code('G'), Hn(Natural(1) << 128)));
    }
}

// y^2 = x^3 + x + 1 modulo 23, the curve of the textbooks.
TEST_F(Curves, AUserCurveMadeAfterSecp256k1UsesItsA) {
    Set(-'k', {});
    Set('p', Operand("23"), 1);
    Set('a', Operand("1"), 1);
    Set('b', Operand("1"), 1);
    Set('G', Hn(Natural(3 * 256 + 2)), 1);
    // The generator was given as x = 3 with the tag 2 for an even y. 27 + 3 + 1 = 31 = 8 mod 23,
    // whose roots are 10 and 13, so y is 10.
    EXPECT_EQ(Text(Get('y')), "10");
    EXPECT_EQ(Try("Add", Code('g'), Point(9, 7)), Text(Point(17, 20)));
    EXPECT_EQ(Try("MUL", Code('g'), Operand("2")), Text(Point(7, 12)));
    // x = 2 is on no point of this curve: 8 + 2 + 1 = 11 has no square root modulo 23. The y
    // expected is then 0, and for the odd tag 3 in the next check it is 23 - 0 = 23.
    EXPECT_EQ(Try("Decom", Hn(Natural(2 * 256 + 2))), Text(Point(2, 0)));
    EXPECT_EQ(Try("Compr", Hn(Natural(2 * 256 + 3)), {}, Code(1)), Text(Point(2, 23)));
    Set('A', Code(-1));
    EXPECT_EQ(Text(Get('A')), "#-1");
    // Setting A to -1 also sets a, to the residue 23 - 1 = 22.
    EXPECT_EQ(Text(Get('a')), "22");
}

TEST_F(Curves, SettingsAndTheirRefusals) {
    EXPECT_EQ(Text(Get('f')), "#1");
    const std::string g = Text(Get('g'));
    EXPECT_EQ(Try("SET", Code('p'), Code(23), Code(1)), "error 38");
    // 64 words are accepted further down, so 65 is the first size refused.
    EXPECT_EQ(Try("SET", Code('p'), Operand("23"), Code(65)), "error 38");
    EXPECT_EQ(Try("SET", Code('G'), Operand("23"), Code(1)), "error 38");
    EXPECT_EQ(Try("SET", Code('z'), Operand("23"), Code(1)), "error 38");
    EXPECT_EQ(Try("SET", Code(200)), "error 38");
    Set('x', Operand("5"));
    Set('b', Operand("5"), 8);
    EXPECT_EQ(Text(Get('w')), "#8");
    // Neither the SET of x nor a b of 8 words changes the generator; the b of 64 words below
    // clears it, and MUL then refuses to work.
    EXPECT_EQ(Text(Get('g')), g);
    EXPECT_EQ(Text(Get('b')), "5");

    Set('b', Operand("5"), 64);
    EXPECT_EQ(Text(Get('g')), "0");
    EXPECT_EQ(Try("MUL", Code('g'), Operand("2")), "error 38");
}

TEST_F(Curves, ModularOperations) {
    // Omitted y and z stay empty texts. INV expects 5 for -3 mod 7, the inverse of the magnitude:
    // 3 * 5 = 15 = 2 * 7 + 1. In ModAdd both terms are m - 1 with m = 2^32 - 1, so their sum no
    // longer fits 32 bits, and the result is m - 2. The operands #112 and #103 are the character
    // codes of p and g.
    const struct {
        const char* name;
        const char* result;
        std::string x, y, z;
    } cases[] = {
        {"INV", "5", "-3", "7"},
        {"INV", "7", "3", "10"},
        {"INV", "0", "0", "7"},
        {"INV", "error 38", "3", "0"},
        {"mod", "0", "#112"},
        {"ModX", "1", "1e30", "9"},
        {"ModMul", "6", "4", "5", "7"},
        {"ModSqr", "2", "4", "7"},
        {"ModAdd", "4294967293", "4294967294", "4294967294", "4294967295"},
        {"ModSub", "6", "4", "5", "7"},
        {"ModNeg", "0", "0", "7"},
        {"ModNeg", "4", "3", "7"},
        {"Sqrt", "0", "3"},
        {"Neg", "error 38", "5"},
        {"Add", "error 38", "#103", "5"},
        {"ModX", "error 38", "#5", "7"},
        {"Cube", "error 38", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Try(c.name, Operand(c.x), Operand(c.y), Operand(c.z)), c.result) << c.name;
    }
}

TEST_F(Curves, EveryReductionHandlesLongModuli) {
    const Natural one(1);
    for (const Natural& m : {(one << 255) - Natural(19), (one << 4100) + Natural(3)}) {
        for (const int options : {0x01, 0x04, 0x08, 0x10}) {
            Set('o', Code(options));
            // An inverse needs x coprime to m. For the second modulus x is 2^4098, a power of two
            // beside an odd m.
            const HnOperand x = Hn(m >> 2);
            EXPECT_EQ(Try("ModMul", x, Run("INV", x, Hn(m)), Hn(m)), "1") << options;
            EXPECT_EQ(Try("MOD", Hn(m * m + Natural(5)), Hn(m)), "5") << options;
        }
    }
}

}  // namespace
