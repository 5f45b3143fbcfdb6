/*
 * Reads numbers out of text and writes elements back as text, mostly through tables of cases. Read
 * hands ReadNumbers a copy of exact length with a ReadRequest, and the tests look at the values,
 * the end position and the droppedLast mark of the result. Random texts then check the bounds of
 * the same path. The writing test passes vectors through Typed to WriteNumbers.
 */
#include <gtest/gtest.h>

#include <random>

#include "algorithms/vectors/number_reader.h"
#include "algorithms/vectors/number_writer.h"
#include "typed.h"

namespace {

using enum ReadOption;

// Without a terminator, so that the sanitizer sees any look behind the end.
NumberList Read(std::string_view text, const ReadRequest& request) {
    const Bytes exact(text.begin(), text.end());
    return ReadNumbers(AsText(exact), request);
}

TEST(ReadNumbers, PicksTheNumbersThatAreAskedFor) {
    const ReadRequest complex{.type = ElemType::ComplexMatrix};
    // A date packs as ((year - 1960) * 16 + month from zero) * 32 + day, here 32913. With a time
    // it becomes seconds, where 01:02:03 adds 3723. The year 1900 lies before the base, so that
    // date is read as three plain numbers.
    const double day = ((2024 - 1960) * 16 + 4) * 32 + 17;
    const struct {
        std::string_view text;
        ReadRequest request;
        Values expected;
    } cases[] = {
        {"1,2,3 x.5e1;-4 2024-05", {}, {1, 2, 3, 5, -4, 2024, 5}},
        {"1 - 2 1.5 e3 7 eggs", {}, {1, 0, 2, 1500, 7}},
        {{"1\0 2", 4}, {}, {1}},
        {"1,5;2,25", {DecimalComma}, {1.5, 2.25}},
        {"1, 2; 3", {.separator = ','}, {1}},
        {"1\r\n2 x\r\n3", {.separator = '\r'}, {1, 3}},
        {"1 2 3 4 5 6 7", {.maxCount = 2, .skipFirst = 1, .skipBetween = 2}, {2, 5}},
        {"0x1F 0XFFFF 0x", {.type = ElemType::Int16}, {31, -1, 0}},
        {"0xFFFFFFFF", {}, {UINT32_MAX}},
        {"Table 1\r\nx 2\r\n\t-3 4", {SkipHeader}, {-3, 4}},
        {"only 5", {SkipHeader}, {5}},
        {"1\t 2  x 3", {StopAtText}, {1, 2}},
        {"1 2\r\n\r\n4 5 6 7\r\n", {Rows | PadRows, 0, 0, 0, 0, 3}, {1, 2, 0, 0, 0, 0, 4, 5, 6}},
        {"1 2 3\r\n4 5\r\nend 6",
         {.options = Rows | StopAtText, .skipFirst = 1, .rowWidth = 1},
         {2, 5}},
        {"1\r", {.options = Rows | PadRows, .maxCount = 2, .rowWidth = 9}, {1, 0}},
        {"<tr id=9><td>1</td>\r\n<td>2</td></tr><tr><td>3</td></tr>",
         {.options = Html | Rows | PadRows, .rowWidth = 2},
         {1, 2, 3, 0}},
        {"<td>1</td><td></td><td>&nbsp;</td><td> 12</td><td>+5</td><b", {Html}, {1, 0, 0, 12, 5}},
        {"<td>2024/05/17</td><td>2024/05/17 01:02:03</td>", {Html}, {day, day * 86400 + 3723}},
        {"2024/05/17 01:", {Html}, {day * 86400 + 3600}},
        {"1900/05/17", {Html}, {1900, 5, 17}},
        {"<td>1</td><td>Ab</td><td>Overlong 42</td>",
         {Html},
         {1, LoadUnaligned<double>("Ab\0\0\0\0\0"), LoadUnaligned<double>("Overlong")}},
        {"1 + 2*I, 3 - 4*I, 5-6*I, 7+I", complex, {1, 2, 3, -4, 5, -6, 7, 1}},
        {"1, 2*I, -I, 3 -4*I 5 6", complex, {1, 0, 0, 2, 0, -1, 3, 0, 0, -4, 5, 0, 6, 0}},
    };
    for (const auto& [text, request, expected] : cases) {
        EXPECT_EQ(Read(text, request).values, expected) << text;
    }
}

TEST(ReadNumbers, SaysWhereAndHowItEnded) {
    // The end lies behind the blank that follows the last number taken, at the 3 of 30.
    EXPECT_EQ(Read("10 20 30", {.maxCount = 2}).end, 6u);
    EXPECT_EQ(Read("10  x", {StopAtText}).end, 4u);
    EXPECT_TRUE(Read("1,2", {.separator = ','}).droppedLast);
    EXPECT_FALSE(Read("1;2,", {.separator = ','}).droppedLast);
}

TEST(ReadNumbers, StaysInsideAnyText) {
    const std::string_view pieces[] = {"1", "-", ".",     " ",     "e",        "0x",
                                       "I", "*", "\r",    "\n",    "\t",       "<",
                                       ">", ":", "</td>", "</tr>", "2024/05/", "+"};
    // The fixed seed makes a failing round repeatable. A text has zero to eight pieces, so empty
    // ones occur too.
    std::mt19937 random(1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int count = random() % 9; count > 0; --count)
            text += pieces[random() % std::size(pieces)];
        const ReadRequest request{.options = Flags<ReadOption>::FromBits(random()),
                                  .rowWidth = 2,
                                  .type = round % 2 ? ElemType::Double : ElemType::ComplexMatrix};
        ASSERT_LE(Read(text, request).end, text.size());
    }
}

TEST(WriteNumbers, LaysOutLinesAndItems) {
    const Values small = {1, 2, 3}, mixed = {1234567, 1234567.5, 1e12, -1};
    const std::vector<int16_t> shorts = {0x1234, -1};
    // Flag 1 puts a separator behind the last item of a line as well, and 2 ends an unfinished
    // last line with a separator instead of a line break. Flag 4 writes hexadecimal, rounding
    // 1234567.5 up to 0x12D688 and clamping 1e12 to 0x7FFFFFFF. Zero items per line keeps
    // everything on one line.
    const std::tuple<ElementView, int, int, std::string_view> cases[] = {
        {Typed(small), 2, 0, "1;2\r\n3\r\n"},
        {Typed(small), 2, 1, "1;2;\r\n3;\r\n"},
        {Typed(small), 2, 2, "1;2\r\n3;"},
        {Typed(small), 3, 2, "1;2;3\r\n"},
        {Typed(mixed), 0, 0, "1234567;1.23457e+006;1e+012;-1\r\n"},
        {Typed(mixed), 0, 0x18, "1234567;1234567,5;1000000000000;-1\r\n"},
        {Typed(mixed), 0, 4, "0x12D687;0x12D688;0x7FFFFFFF;0xFFFFFFFF\r\n"},
        {Typed(shorts), 0, 4, "0x1234;0xFFFF\r\n"}};
    for (const auto& [vector, perLine, flags, expected] : cases) {
        const TextLayout layout{perLine, ";", Flags<WriteOption>::FromBits(flags)};
        EXPECT_EQ(WriteNumbers(vector, 0, vector.count, layout), expected);
    }
    // The end index is exclusive, so 1 and 3 select the second and third elements.
    EXPECT_EQ(WriteNumbers(Typed(small), 1, 3, {2, " "}), "2 3\r\n");
}

}  // namespace
