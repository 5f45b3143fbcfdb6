// The three formats of the builder: project files, packed sources and icons.
#include <gtest/gtest.h>

#include "algorithms/crypto/protected_source.h"
#include "algorithms/gzip/gzip.h"
#include "ide/builder/icon_file.h"
#include "ide/builder/project.h"
#include "ide/builder/source_blob.h"
#include "interp/run/source/macro_loader.h"
#include "sample_icon.h"

namespace {

using namespace std::string_literals;

TEST(Project, IsWrittenWithItsTagsAndReadBack) {
    const BuildSettings settings{.sources = "a.mac\r\n\r\n  data\\b.txt\t",
                                 .output = "my tool.exe",
                                 .compress = false,
                                 .useCustomRuntime = true,
                                 .customRuntime = "own.exe"};
    const std::string text = FormatProject(settings);
    EXPECT_EQ(text, settings.sources +
                        "\r\n<ICON>\r\n<OUT>my tool.exe\r\n<ENCRYPT>1\r\n<COMPRESS>0\r\n"
                        "<64Bit>1\r\n<HOST>own.exe\r\n");
    const ParsedProject read = ParseProject(text);
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(FormatProject(read.settings), text);
    EXPECT_EQ(read.settings.SourcePaths(), (std::vector{"a.mac"s, "data\\b.txt"s}));
}

TEST(Project, TakesShortTagsAndStopsAtDamage) {
    const auto [settings, names64Bit, damaged] =
        ParseProject("no\r\n<s>\r\na\r\nb\r\n<I> x.ico\r\n<14 characters.>?<e>0<HOST>quodrex.exe");
    EXPECT_EQ(settings.sources, "a\r\nb\r\n");
    EXPECT_EQ(settings.icon, "x.ico");
    EXPECT_FALSE(settings.scramble || settings.useCustomRuntime || names64Bit || damaged);
    EXPECT_TRUE(settings.want64 && settings.compress);

    for (const std::string& text :
         {"a<OUT>o<15 characters..><OUT>p"s, "a<OUT>o<OUT"s, "a<OUT>o\0<OUT>p"s, "<OUT>o"s}) {
        EXPECT_TRUE(ParseProject(text).damaged) << text;
        EXPECT_EQ(ParseProject(text).settings.output, "o") << text;
    }
}

const std::string kLongText(300, 'x');

std::string Loaded(const std::string& blob) {
    const auto text = MacroText::Open(WithoutResourceTrailer(AsBytes(blob)));
    return text ? std::string(text->View()) : "damaged";
}

TEST(SourceBlob, SaysInItsTrailerHowItIsPacked) {
    for (const int form : {0, 1, 2, 3}) {
        const std::string blob = PrepareSourceBlob(kLongText, {(form & 1) != 0, (form & 2) != 0});
        EXPECT_TRUE(blob.ends_with("\0Xtv"s + std::to_string(form) + "\x2C\x01\0\0"s)) << form;
        EXPECT_EQ(Loaded(blob), kLongText);
    }
    EXPECT_EQ(PrepareSourceBlob("End", {.compress = true}), "End\0Xtv0\3\0\0\0"s);
    EXPECT_EQ(Loaded(PrepareSourceBlob("", {.compress = true, .scramble = true})), "");
}

// Both of these would shrink, and then not be understood.
TEST(SourceBlob, DoesNotPackTwice) {
    const PackOptions both{.compress = true, .scramble = true};
    const std::string scrambled = "!IPC1" + kLongText;
    EXPECT_TRUE(PrepareSourceBlob(scrambled, both).starts_with(scrambled + "\0Xtv0"s));

    const std::string huge(1'000'000, 'x');
    EXPECT_TRUE(Loaded(PrepareSourceBlob(AsText(GzipBuffer(AsBytes(huge))), both)) == huge);
}

TEST(SourceBlob, CanBeMadeRepeatable) {
    const std::string blob = PrepareSourceBlob(kLongText, {true, true, true});
    const auto member =
        GzipBuffer(AsBytes(kLongText + '\0'), {.name = "~BldTmp1~.ipc", .time = kRepeatableBuild});
    EXPECT_EQ(blob, ProtectSource(AsText(member), kRepeatableBuild));
    EXPECT_EQ(Loaded(blob), kLongText);
}

TEST(IconFile, BecomesNumberedImagesAndAGroup) {
    const std::string file =
        IconHeader(3) + IconEntry(2, 54) + IconEntry(2, 60) + IconEntry(100, 56) + "aabbbb";
    const auto icon = ConvertIconFile(AsBytes(file));
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->images.size(), 2u);
    EXPECT_EQ(AsText(icon->images[0]), "aa");
    EXPECT_EQ(AsText(icon->images[1]), "bbbb");
    EXPECT_EQ(icon->group, IconHeader(2) + IconFormat(2) + "\1\0"s + IconFormat(4) + "\2\0"s);
}

TEST(IconFile, IsRefusedIfItIsNone) {
    const std::string image = IconEntry(1, 22) + "a";
    for (const std::string& file : {""s, "\0\0\1"s, IconHeader(2) + image, "\0\0\2\0\1\0"s + image,
                                    "\1\0\1\0\1\0"s + image, IconHeader(1) + IconEntry(1, 22)}) {
        EXPECT_FALSE(ConvertIconFile(AsBytes(file))) << testing::PrintToString(file);
    }
}

}  // namespace
