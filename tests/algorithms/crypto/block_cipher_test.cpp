/*
 * Checks CryptBinBlock and MakeKeyFromPassword against stored results, and takes data through the
 * cipher and back under many modes and options. Crypt works on a copy and expects success, and
 * Derive gives the key as hex. The last password outlives a call, so where an empty one is passed,
 * the order of the calls decides what it means.
 */
#include "algorithms/crypto/block_cipher.h"

#include "algorithms/crypto/key_derivation.h"
#include "test_data.h"

namespace {

std::string Crypt(int flags, std::string data, ByteView password = kSecret,
                  BlockNumbers numbers = {7, 9}) {
    EXPECT_EQ(CryptBinBlock(Flags<BlockOption>::FromBits(flags), AsWritableBytes(data), password,
                            numbers),
              Error::None);
    return data;
}

std::string TextOfAllBytes(size_t size) {
    std::string text(size, '\0');
    // Runs from 1 to 255 and starts again, leaving out zero: index 254 gives 255 and index 255
    // gives 1.
    for (size_t i = 0; i < size; ++i) text[i] = i % 255 + 1;
    return text;
}

std::string Derive(int iterations, uint32_t salt, int flags) {
    return Hex(MakeKeyFromPassword("secret", iterations, salt, Flags<Derivation>::FromBits(flags)));
}

}  // namespace

TEST(CryptBinBlock, GivesTheFrozenResults) {
    // The last result equals the first: without 0x100000, the mode bits from 16 upwards have no
    // effect. With it, 0x150001 gives something else.
    for (const auto& [flags, expected] : {std::pair{0x1, "4c6e752143c61d1d19db834af5219d2cefdbbe"},
                                          {0x21, "6729c30dc263c55f06f7a62d73247630f805b5"},
                                          {0x41, "4dd24d8ca82621e445c0ba69f388c97c45767a"},
                                          {0x81, "84a685592ffe23a28f3a79b0ce6e8e6e253c32"},
                                          {0xC1, "f35f0c331374b08d02b43a6d9cd6e31d94cdfb"},
                                          {0x100001, "250f27f56787ae0ea7dee80823a09d18761e77"},
                                          {0x150001, "6fc10541259202d460ff5755f3b92675805de4"},
                                          {0x050001, "4c6e752143c61d1d19db834af5219d2cefdbbe"}}) {
        EXPECT_EQ(Hex(Crypt(flags, kFox)), expected) << std::hex << flags;
    }
}

TEST(CryptBinBlock, RestoresTheDataInEveryModeAndKeepsNulsOutOfTexts) {
    // Mode 4 is left out because it does not exist: 4 << 16 makes the 0x140001 that is refused
    // further down.
    for (const int mode : {0, 1, 2, 3, 5, 6, 7}) {
        for (const int options : {0, 0x20, 0x40, 0xE0}) {
            const int flags = 0x100000 | mode << 16 | options;
            const bool text = options & 0x40;
            // Mode 0 has no variant for texts; 0x100041 is refused.
            if (mode == 0 && text) continue;
            for (const size_t length : {0, 1, 2, 3, 4, 5, 4096}) {
                const std::string plain = text ? TextOfAllBytes(length) : Counting(length);
                const std::string encrypted = Crypt(flags | 1, plain);
                EXPECT_FALSE(text && encrypted.find('\0') != encrypted.npos) << std::hex << flags;
                EXPECT_TRUE(Crypt(flags, encrypted) == plain) << std::hex << flags;
            }
        }
    }
    // With 0x40 the text ends at its first zero byte. That byte and whatever follows pass through
    // unchanged.
    EXPECT_EQ(Crypt(0x41, kFox + '\0' + "rest"), Crypt(0x41, kFox) + '\0' + "rest");
}

TEST(CryptBinBlock, RefusesTheModesThatDoNotExist) {
    for (const int flags : {0x140001, 0x100081, 0x100041}) {
        std::string data = kFox;
        EXPECT_EQ(
            CryptBinBlock(Flags<BlockOption>::FromBits(flags), AsWritableBytes(data), kSecret),
            Error::BadParameters);
        EXPECT_EQ(data, kFox);
    }
}

TEST(CryptBinBlock, AnEmptyPasswordMeansTheLastOneAndNeverCostsData) {
    const std::string withPassword = Crypt(1, kFox);
    // The empty password stands for the one that the line above has used.
    EXPECT_EQ(Crypt(1, kFox, {}), withPassword);

    const std::string text = TextOfAllBytes(4096);
    // The password was last used for binary data. Text mode must still keep zero bytes out and
    // bring back all 255 other values.
    EXPECT_TRUE(Crypt(0x40, Crypt(0x41, text, {}), {}) == text) << "text under binary tables";

    ForgetBlockPassword();
    const std::string withoutPassword = Crypt(0x21, kFox, {});
    EXPECT_NE(withoutPassword, withPassword);
    ForgetBlockPassword();
    // With no password known, an unrelated block under another number comes first. It must not
    // influence how the next one is decrypted.
    Crypt(0x20, "another block comes first", {}, {1});
    EXPECT_EQ(Crypt(0x20, withoutPassword, {}), kFox);
}

TEST(MakeKeyFromPassword, GivesTheFrozenKeys) {
    EXPECT_EQ(Derive(10, 42, 0),
              "1e706269fab47011df45530dd31cf8106cb08ab0d92cc8edce401805966cb9cc");
    EXPECT_EQ(Derive(10, 42, 0xF),
              "250c9c5c430adc76b278bc4a27e94395546e804d5610a468a48ca7c8d92350ab");
    EXPECT_EQ(Derive(10, 42, 0x1000002),
              "47cd35e58fab039bbba789bf25588c886a4d9bee7f7fb4accf02c8728d0ed011");
    EXPECT_EQ(Derive(10, 42, 0x800041),
              "d8a410b331e8a7afb03d014a6f81f04697ec518590126b10ffd4560b32de4999");
    // A count of 0 stands for 100000 iterations.
    EXPECT_EQ(Derive(0, 42, 0), Derive(100000, 42, 1));
}

TEST(MakeKeyFromPassword, ReplacesZeroBytesUnlessAskedToKeepThem) {
    int replaced = 0;
    for (uint32_t salt = 300; salt < 400; ++salt) {  // With 386 the very first byte is zero.
        std::string key = FromHex(Derive(1, salt, 0x100));
        // Repeats the replacement on a key that kept its zeros: each takes the byte before it, and
        // a leading one becomes 0xFF. Going from the front settles runs, so 00 00 turns into FF
        // FF.
        for (size_t i = 0; (i = key.find('\0')) != key.npos; ++replaced)
            key[i] = i ? key[i - 1] : '\xFF';
        EXPECT_EQ(Derive(1, salt, 0), Hex(key));
    }
    // Makes sure that the salts did produce zero bytes, without which the loop would prove
    // nothing.
    EXPECT_GT(replaced, 1);
}
