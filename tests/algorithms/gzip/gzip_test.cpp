/*
 * Tests compression and decompression against each other and against hand-made streams. Samples,
 * cut members and damaged members start from GzipBuffer, while streams written bit by bit lead
 * GunzipBuffer into cases that a compressor need not produce. For these, Bits packs the blocks,
 * Member puts header and trailer around them, and WithFields adds optional header fields. The
 * contents are compared even after an error, because the reader must keep what it decoded before
 * it.
 */
#include "algorithms/gzip/gzip.h"

#include <gtest/gtest.h>

#include <ctime>

#include "algorithms/crc32.h"
#include "samples.h"

namespace {

using namespace std::string_literals;

const std::string kBareHeader = "\x1F\x8B\x08\0\0\0\0\0\0\0"s;

// Packs '0' and '1' in the order of the stream; blanks are for the reader.
std::string Bits(std::string_view digits) {
    std::string bytes;
    int count = 0;
    for (const char digit : digits) {
        if (digit == ' ') continue;
        if (count % 8 == 0) bytes += '\0';
        // Bits fill a byte from the lowest upward: "1 10 0000000" becomes the bytes 3 and 0, an
        // empty last block with fixed codes.
        bytes.back() |= (digit - '0') << count++ % 8;
    }
    return bytes;
}

std::string Trailer(std::string_view contents) {
    // The words are copied in the byte order of the host, which must be little-endian to match the
    // format.
    const uint32_t words[] = {Crc32String(contents), static_cast<uint32_t>(contents.size())};
    return {reinterpret_cast<const char*>(words), sizeof words};
}

std::string Member(const std::string& blocks, std::string_view contents = "") {
    return kBareHeader + blocks + Trailer(contents);
}

std::string WithFields(char flags, const std::string& fields, std::string member) {
    member[3] = flags;
    return member.insert(kBareHeader.size(), fields);
}

TEST(Gzip, EveryLevelComesBack) {
    for (const auto& [name, bytes] : Samples()) {
        for (int level = kFastestGzipLevel; level <= kBestGzipLevel; level += 2) {
            const GunzipResult result = GunzipBuffer(GzipBuffer(bytes, {.level = level}));
            EXPECT_TRUE(result.Succeeded() && result.bytes == bytes) << name << " " << level;
        }
    }
    EXPECT_TRUE(GzipBuffer({}).empty());
}

TEST(Gzip, WritesTheHeader) {
    const std::string longName(9000, 'n');
    // The expected bytes begin with the time, at offset 4. Only what follows the last slash is
    // kept as the name, a backslash does not separate, an empty name becomes data.bin, and a time
    // beyond 32 bits is written as 0.
    const std::pair<GzipOptions, std::string> cases[] = {
        {{1, "C:/data/x.bin", kGzipNoTime}, "\0\0\0\0\4\0x.bin"s},
        {{6, "C:\\x", 0x01020304}, "\4\3\2\1\0\0C:\\x"s},
        {{0, "", int64_t{1} << 32}, "\0\0\0\0\2\0data.bin"s},
        {{12, longName, 1}, "\1\0\0\0\2\0"s + longName}};
    for (const auto& [options, expected] : cases) {
        const Bytes member = GzipBuffer(AsBytes("a"), options);
        EXPECT_TRUE(HasGzipSignature(member));
        EXPECT_EQ(AsText(member).substr(4, expected.size() + 1), expected + '\0');
    }
    EXPECT_NEAR(LoadUnaligned<uint32_t>(&GzipBuffer(AsBytes("a"))[4]), std::time(nullptr), 60);
    EXPECT_FALSE(HasGzipSignature(AsBytes(kBareHeader)));
}

TEST(Gunzip, ReadsWhatIsValidAndNamesWhatIsNot) {
    const std::string stored = "\1\2\0\xFD\xFFhi"s;
    const std::string hi = Member(stored, "hi");
    const std::string fixed = "1 10 ", letterA = "10010001 ", length3 = "0000001 ";

    // 258 literal codes and one distance code. Their lengths are written with 18 = 0, 1 = 10 and
    // 2 = 11; the literals are 'a' = 0, end = 10 and length 3 = 11.
    const std::string dynamic =
        "1 01 10000 00000 0111 000 000 100 " + std::string(36, '0') + " 010 000 010 ";
    // A 0 is code 18, and the seven bits after it, lowest first, give the number of zero lengths
    // less 11. 0110101 is 86, so 97 zeros lead up to 'a'; then 127 + 11 and 9 + 11 make the 158
    // zeros up to the end code, 256.
    const std::string upToA = "0 0110101 10 ", upToEnd = "0 1111111 0 1001000 ";
    const std::string literals = upToA + upToEnd + "11 11 ";

    // Nine trailing bytes are ignored, but ten, the size of a header, must begin another member.
    // The "bad string pointer" case asks for distance 2 after a single 'a': the 'i' of the member
    // before it must not serve as history.
    const struct {
        std::string data, contents, message;
    } cases[] = {
        {"", "", ""},
        {Member(Bits(fixed + "0000000")), "", ""},
        {hi + hi, "hihi", ""},
        {hi + "123456789", "hi", ""},
        {Member("\1\2\0\0\0hi"s, "hi"), "hi", ""},
        {WithFields(0x1E, "\2\0xxname\0comment\0cc"s, hi), "hi", ""},
        {Member(Bits(dynamic + literals + "10 0 11 0 10"), "aaaa"), "aaaa", ""},
        {hi + "1234567890", "hi", "not a deflated gzip file"},
        {WithFields(0x08, std::string(4095, 'n') + '\0', hi), "", "name too long"},
        {WithFields(0x10, std::string(65535, 'c') + '\0', hi), "", "comment too long"},
        {Member(Bits("1 11")), "", "bad block type"},
        {Member(Bits("1 01 00000 00000 0000 100 100 100 000")), "", "bad header tree"},
        {Member(Bits("1 01 00000 00000 0000 100 100 000 000 0 00")), "", "bad tree code"},
        {Member(Bits(dynamic + "0 1111111 0 1111111")), "", "bad tree length"},
        {Member(Bits(dynamic + upToA + upToEnd + "10 10 10")), "", "bad character tree"},
        {Member(Bits(dynamic + literals + "11")), "", "bad string tree"},
        {Member(Bits(dynamic + literals + "10 0 11 1")), "a", "bad string pointer code"},
        {Member(Bits(fixed + "11000110")), "", "bad string length code"},
        {Member(Bits(fixed + letterA + length3 + "11110")), "a", "bad string pointer code"},
        {hi + Member(Bits(fixed + letterA + length3 + "00001")), "hia", "bad string pointer"},
        {Member(stored, "ho"), "hi", "bad checksum"},
        {hi.substr(0, hi.size() - 1) + "\1", "hi", "bad file length"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const GunzipResult result = GunzipBuffer(AsBytes(test.data));
        EXPECT_EQ(result.message, test.message);
        EXPECT_EQ(AsText(result.bytes), test.contents);
    }
}

TEST(Gunzip, ReportsEveryCutAndKeepsWhatCameBefore) {
    for (const Bytes& contents : {Prose(30), Prose(1500), Noise(200)}) {
        const Bytes member = GzipBuffer(contents);
        for (size_t size = 1; size < member.size(); ++size) {
            const GunzipResult result = GunzipBuffer(Bytes(member.begin(), member.begin() + size));
            ASSERT_EQ(result.message, "unexpected end") << size;
            ASSERT_TRUE(AsText(contents).starts_with(AsText(result.bytes))) << size;
            // Once the cut reaches only into the 8 bytes of the trailer, the contents must be
            // whole.
            ASSERT_TRUE(size < member.size() - 8 || result.bytes == contents) << size;
        }
    }
}

TEST(Gunzip, StopsAtTheSizeLimit) {
    const Bytes member = GzipBuffer(Bytes(100000));
    EXPECT_TRUE(GunzipBuffer(member, 100000).Succeeded());
    EXPECT_EQ(GunzipBuffer(member, 99999).message, "out of memory");
}

TEST(Gunzip, NeverPassesDamagedContents) {
    std::mt19937 random(3);
    for (const Bytes& contents : {Prose(30), Prose(2000), Noise(100), Bytes(3000)}) {
        // Leaving out the time makes the member independent of the clock, so the fixed seed
        // repeats the same damage in each run.
        const Bytes member = GzipBuffer(contents, {.time = kGzipNoTime});
        for (int round = 0; round < 2000; ++round) {
            Bytes damaged = member;
            for (int hits = 1 + random() % 3; hits > 0; --hits) {
                const size_t at = random() % damaged.size();
                damaged[at] ^= round % 2 ? 1 << random() % 8 : random();
            }
            const GunzipResult result = GunzipBuffer(damaged);
            // Success is allowed, since the damage can hit a byte that does not matter, such as
            // the time, or change nothing when the random byte is 0.
            ASSERT_TRUE(!result.Succeeded() || result.bytes == contents) << round;
        }
    }
}

}  // namespace
