/*
 * Reads and writes AES Crypt streams wholly in memory. From and Into turn strings into the
 * callbacks that AesCryptRead pulls from and AesCryptWrite pushes to, and Decrypt and EncryptRaw
 * build round trips on them. The stored streams of versions 1 and 2 share one body and differ just
 * in what precedes it. The later tests cut or damage streams made under the raw key, or let the
 * callbacks fail.
 */
#include "algorithms/crypto/aes/aes_crypt_stream.h"

#include <random>

#include "algorithms/crypto/digest/sha2.h"
#include "test_data.h"

using namespace std::literals;

namespace {

constexpr auto kPassword = u"s\u00E9cret"sv;
const auto kRawKey = LoadUnaligned<AesCryptRawKey>(Counting(32).data());

// kFox under kPassword, put together with Python and OpenSSL from the format's description.
const std::string kVersion0 = FromHex(
    "4145530003303132333435363738393a3b3c3d3e3f38bf950c071f3df9d15f0c0f35734f07b64ba94052df821306"
    "f85d6306a60a88d043871eb2b94cad8f22cc51c1c2808f0205be5aec9bdc5525d576bb04956831");
const std::string kBody = FromHex(
    "303132333435363738393a3b3c3d3e3fd95820fc8836f95bb91eefe8181c1b37b6ea3d394d346ff8026464b60c96"
    "84ce176aed121ee42b03d80ab2ab28a2438193f4cbaa38d0139bd135459d15d013feb945334f633647533e4c5366"
    "11995ee21e13985bb4a4caf56d1957e171f955c9e89353e6076357392ae312c31ef394960313ee8feef90f0de167"
    "80ac528f4b4dc2bbe81d7b2c58b57c5877c2076c2a7d7f");
// The s suffix keeps the zero bytes, at which a plain literal would end.
const std::string kVersion1 = "AES\1\0"s + kBody;
// Lengths take two bytes, high byte first. Octal 030 is 24: the 10 letters of CREATED_BY, a zero
// and 13 more characters. 0x80 announces 128 zero bytes, and a length of zero ends the list.
const std::string kVersion2 =
    "AES\2\0\0\030CREATED_BY\0aescrypt 3.10\0\x80"s + std::string(128 + 2, '\0') + kBody;

ByteSource From(std::string data) {
    return [data, position = size_t{0}](ByteSpan bytes) mutable {
        // Near the end copy() gives fewer bytes than asked for, then 0. The position cannot pass
        // size(), beyond which copy() would throw.
        const size_t count =
            data.copy(reinterpret_cast<char*>(bytes.data()), bytes.size(), position);
        position += count;
        return count;
    };
}

ByteSink Into(std::string& data) {
    // The sink holds a reference, so the string must outlive it. The comma appends first and then
    // reports success.
    return [&data](ByteView bytes) { return data += AsText(bytes), true; };
}

std::optional<std::string> Decrypt(const std::string& stream, const AesCryptKey& key) {
    std::string plain;
    // Text that was already written when the stream turns out bad is dropped, so a failure cannot
    // pass for a short result.
    return AesCryptRead(From(stream), Into(plain), key).succeeded ? std::optional(plain)
                                                                  : std::nullopt;
}

std::string EncryptRaw(const std::string& plain, ByteView extension = {}) {
    std::string stream;
    EXPECT_TRUE(AesCryptWrite(From(plain), Into(stream), kRawKey, extension));
    return stream;
}

}  // namespace

TEST(AesCryptStream, WritesVersion2AndReadsAllThree) {
    std::string stream;
    // The random part is given here, so the output can be compared with the stored stream byte by
    // byte.
    EXPECT_TRUE(AesCryptWrite(From(kFox), Into(stream), kPassword,
                              LoadUnaligned<AesCryptRandom>(Counting(64).data())));
    EXPECT_EQ(Hex(stream), Hex(kVersion2));
    for (const std::string& stored : {kVersion0, kVersion1, kVersion2}) {
        EXPECT_EQ(Decrypt(stored, kPassword), kFox);
        EXPECT_EQ(Decrypt(stored, u"secret"sv), std::nullopt);
    }
    // Just the first four bytes are exchanged, so the refusal is due to the version number 3.
    EXPECT_EQ(Decrypt("AES\3" + kVersion2.substr(4), kPassword), std::nullopt);
}

TEST(AesCryptStream, ARawKeyComesWithTheCallersExtensionOrAnEmptyContainer) {
    const std::string stream = EncryptRaw(kFox, AsBytes("abcd"));
    EXPECT_EQ(Hex(Sha256({AsBytes(stream)})),
              "76d7d0af29eca8ed601f0eb0b0322194e325d16de077ee79463e6bb6849ba254");
    EXPECT_EQ(AsText(ReadFirstAesCryptExtension(From(stream)).value()), "abcd");
    EXPECT_EQ(ReadFirstAesCryptExtension(From(EncryptRaw(kFox))), std::vector<uint8_t>(128));
    EXPECT_EQ(Decrypt(EncryptRaw(kFox), u""sv), std::nullopt);

    std::string refused;
    // 65536 is one more than a two-byte length can state.
    EXPECT_FALSE(AesCryptWrite(From(kFox), Into(refused), kRawKey, std::vector<uint8_t>(65536)));
}

TEST(AesCryptStream, RestoresSizesAroundTheBordersOfBlockAndBuffer) {
    // 16 and 65536 are taken with their neighbours, and 65551 to 65553 lie around 65536 + 16.
    for (const size_t size : {0, 1, 15, 16, 17, 65535, 65536, 65537, 65551, 65552, 65553, 131072}) {
        EXPECT_TRUE(Decrypt(EncryptRaw(Counting(size)), kRawKey) == Counting(size)) << size;
    }
}

TEST(AesCryptStream, TakesOnlyTheLowBitsOfTheUnprotectedSizeByte) {
    std::string stream = EncryptRaw(kFox);
    // The size byte stands just before the last 32 bytes. The 19 characters of kFox leave 3 in the
    // last block, so 0x03 becomes 0xF3 here, and its low four bits still say 3.
    stream[stream.size() - 33] |= 0xF0;
    EXPECT_EQ(Decrypt(stream, kRawKey), kFox);
}

TEST(AesCryptStream, NoCutOrDamagedStreamYieldsOtherData) {
    // Before the outer vector come 5 bytes of header, 2 + 4 for the extension and 2 that end the
    // list. The vector therefore fills positions 13 to 28.
    const std::string stream = EncryptRaw(kFox, AsBytes("abcd"));
    for (size_t size = 0; size < stream.size(); ++size)
        EXPECT_EQ(Decrypt(stream.substr(0, size), kRawKey), std::nullopt);

    std::mt19937 random(1);
    for (int run = 0; run < 3000; ++run) {
        std::string damaged = stream;
        const size_t position = random() % stream.size();
        // The two comparisons serve as counts of 0 or 1. Runs 0, 3, 6 insert a byte, runs 1, 4, 7
        // delete one, and runs 2, 5, 8 replace one.
        damaged.replace(position, run % 3 != 0, run % 3 != 1, static_cast<char>(random()));
        const auto plain = Decrypt(damaged, kRawKey);
        // The format protects neither the outer vector nor the size byte.
        const bool unprotected =
            (position >= 13 && position < 29) || position == stream.size() - 33;
        EXPECT_TRUE(!plain || plain == kFox || unprotected) << position;
    }
}

TEST(AesCryptStream, TellsFailedInputAndOutputFromABadStream) {
    const ByteSource unreadable = [](ByteSpan) { return std::nullopt; };
    const ByteSink full = [](ByteView) { return false; };
    std::string output;
    EXPECT_EQ(AesCryptRead(unreadable, Into(output), kRawKey).ioFailure,
              "Error reading the file header:");
    EXPECT_EQ(AesCryptRead(From(EncryptRaw(kFox)), full, kRawKey).ioFailure,
              "Error writing decrypted block:");
    // A source that ends too early makes a bad stream, not a failed read, so no I/O failure is
    // named.
    EXPECT_EQ(AesCryptRead(From("AE"), Into(output), kRawKey).ioFailure, "");
    EXPECT_FALSE(AesCryptWrite(unreadable, Into(output), kRawKey, {}));
    EXPECT_FALSE(AesCryptWrite(From(kFox), full, kRawKey, {}));
}
