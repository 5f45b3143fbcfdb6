/*
 * Checks CryptAES against published blocks, OpenSSL's results and stored ones, and by round trips
 * through its modes. Cipher holds the key, vector, key schedule and digest that successive calls
 * share, so one object can take a message in pieces. Its call operator works on a copy and expects
 * success, while InPlace shows the error code and changes the caller's data.
 */
#include "algorithms/crypto/aes/crypt_aes.h"
#include "test_data.h"

namespace {

struct Cipher {
    std::string key = "secret";
    // A positive value counts the bytes of a raw key, 0 takes the key as text, and a negative one
    // has the key derived.
    int keyLength = 0;
    // While this is empty, CryptAES gets a null pointer instead of a vector.
    std::optional<AesBlock> vector;
    AesKeySchedule context{};
    Sha256State digest{};

    static Cipher WithKeyBytes(std::string key) { return {key, static_cast<int>(key.size())}; }

    Error InPlace(int flags, std::string& data) {
        // Input and output are the same memory, so each test also covers work in place.
        return CryptAES(Flags<AesOption>::FromBits(flags), AsBytes(data), AsWritableBytes(data),
                        {AsBytes(key), keyLength}, {context, vector ? &*vector : nullptr, &digest});
    }

    std::string operator()(int flags, std::string data) {
        EXPECT_EQ(InPlace(flags, data), Error::None);
        return data;
    }
};

AesBlock CountingVector() { return LoadUnaligned<AesBlock>(Counting(16).data()); }

}  // namespace

TEST(CryptAES, GivesTheBlocksOfFips197) {
    WithAndWithoutInstructions([] {
        const std::string plain = FromHex("00112233445566778899aabbccddeeff");
        for (const auto& [keySize, expected] : {std::pair{16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                                                {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                                                {32, "8ea2b7ca516745bfeafc49904b496089"}}) {
            Cipher cipher = Cipher::WithKeyBytes(Counting(keySize));
            EXPECT_EQ(Hex(cipher(1, plain)), expected);
            EXPECT_EQ(cipher(0, FromHex(expected)), plain);
        }
    });
}

TEST(CryptAES, GivesTheCbcAndEcbOfSp80038aWholeOrInPieces) {
    WithAndWithoutInstructions([] {
        const std::string plain =
            FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
        const std::string cbc =
            FromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
        Cipher cipher = Cipher::WithKeyBytes(FromHex("2b7e151628aed2a6abf7158809cf4f3c"));
        // No vector has been set yet, as this mode encrypts each block by itself.
        EXPECT_EQ(Hex(cipher(0x21, plain)),
                  "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf");

        cipher.vector = CountingVector();
        // 0x10 turns the meaning of bit 0 round: 0x10 encrypts and 0x11 decrypts. Neither call
        // moves the vector on, so both can start from the same one.
        EXPECT_EQ(cipher(0x10, plain), cbc);
        EXPECT_EQ(cipher(0x11, cbc), plain);

        // From here the key is wrong on purpose. With flags 2 and 4 both set, the calls must go by
        // the key schedule kept from before, or the blocks would differ.
        cipher.key.assign(16, 'x');
        EXPECT_EQ(cipher(7, plain.substr(0, 16)), cbc.substr(0, 16));
        // The second piece chains onto the first through the vector that the call before left
        // behind.
        EXPECT_EQ(cipher(7, plain.substr(16)), cbc.substr(16));
        cipher.vector = CountingVector();
        EXPECT_EQ(cipher(6, cbc), plain);
        // After a decryption that is to be continued, the vector is the last block of ciphertext,
        // not of plain text.
        EXPECT_EQ(AsText(*cipher.vector), cbc.substr(16));
    });
}

TEST(CryptAES, StealsCiphertextAsInRfc3962) {
    const std::string text = "I would like the General Gau's Chicken, please,";
    Cipher cipher = Cipher::WithKeyBytes("chicken teriyaki");
    // Nothing is padded: 17 bytes give 17, and the 47 of the whole text give 47. The key has
    // exactly 16 characters.
    EXPECT_EQ(Hex(cipher(1, text.substr(0, 17))), "c6353568f2bf8cb4d8a580362da7ff7f97");
    EXPECT_EQ(Hex(cipher(1, text)),
              "97687268d6ecccc0c07b25e25ecfe584b3fffd940c16a18c1b5549d2f838029e"
              "39312523a78662d5be7fcbcc98ebf5");
}

TEST(CryptAES, TakesAKeyAsTextOrDerivesIt) {
    // The expected blocks are OpenSSL's.
    EXPECT_EQ(Hex(Cipher{}(1, kFox.substr(0, 16))), "fcc4442cc56917b6991f27b5ff241a13");
    EXPECT_EQ(Hex(Cipher{.keyLength = -2}(1, kFox.substr(0, 16))),
              "08f1dc0356b673d0beedfc19b440c9ec");
    // INT32_MIN has no positive counterpart in an int, so it cannot simply be negated. It must act
    // like -65536.
    EXPECT_EQ(Cipher{.keyLength = INT32_MIN}(1, kFox), Cipher{.keyLength = -65536}(1, kFox));
}

TEST(CryptAES, RestoresEveryLengthInEveryModeAndDigestsTheCiphertext) {
    WithAndWithoutInstructions([] {
        for (const int mode : {0x40, 0x60, 0x1040, 0x3040, 0x5040, 0x7040, 0x9040}) {
            for (const size_t length : {1, 2, 3, 15, 16, 17, 31, 32, 33, 47, 128, 150, 300}) {
                SCOPED_TRACE(testing::Message() << std::hex << mode << std::dec << ' ' << length);
                Cipher cipher = {.keyLength = -3, .vector = CountingVector()};
                const std::string encrypted = cipher(mode | 1, Counting(length));
                EXPECT_NE(encrypted, Counting(length));
                EXPECT_EQ(Sha256Final(cipher.digest), Sha256({AsBytes(encrypted)}));
                EXPECT_EQ(cipher(mode, encrypted), Counting(length));
                // Decryption overwrites its input, so the ciphertext has to enter the digest
                // before it is replaced.
                EXPECT_EQ(Sha256Final(cipher.digest), Sha256({AsBytes(encrypted)}));
            }
        }
    });
}

TEST(CryptAES, ShortDataDependsOnTheKeyHoweverThatIsGiven) {
    for (const int keyLength : {0, 6, -2}) {
        // Five bytes do not fill a block of 16, so there is no whole block to encrypt, yet one
        // changed letter of the key must still show.
        EXPECT_NE(Cipher("secret", keyLength)(1, "short"), Cipher("secreT", keyLength)(1, "short"));
    }
}

TEST(CryptAES, GivesTheFrozenResultsWithoutAes) {
    for (const auto& [flags, expected] : {std::pair{0x1001, "51d028fbff01c7c318f8e4c56a7111e1f0"},
                                          {0x3001, "0013f9888471818ee867642701f0ba03cc"},
                                          {0x5001, "0013f9888471818e2cb2536d76bde2b582"},
                                          {0x9001, "22fcb6fcbae24b7f1659dcefb9235ec99c"}}) {
        // 17 characters are one block and one byte more, which covers the incomplete end too.
        EXPECT_EQ(Hex(Cipher{}(flags, kFox.substr(0, 17))), expected);
    }
}

TEST(CryptAES, RefusesBeforeItChangesAnything) {
    // Flag 2 calls for whole blocks of 16 bytes, which 20 and 5 are not. 32 is two blocks, so the
    // last two cases are not refused for their length.
    for (const auto& [flags, length] : {std::pair{3, 20}, {3, 5}, {0x1003, 32}, {5, 32}}) {
        std::string data = Counting(length);
        EXPECT_EQ(Cipher{}.InPlace(flags, data), Error::BadParameters) << flags;
        EXPECT_EQ(data, Counting(length));
    }
}
