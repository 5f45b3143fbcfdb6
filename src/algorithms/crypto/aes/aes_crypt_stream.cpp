/*
 * Writes and reads encrypted streams made of a header, extensions, a vector, an encrypted key
 * block with its HMAC, and then the data with its own. The caller's password or raw key protects
 * just the key block, whose vector and key encrypt the data; version 0 has no key block and uses
 * the outer pair directly. Both directions work buffer by buffer through a source and a sink, and
 * a short read counts as the end of the stream. Decrypted buffers reach the sink before the
 * closing HMAC is checked, so it may have received data even when reading fails.
 */
#include "algorithms/crypto/aes/aes_crypt_stream.h"

#include <algorithm>
#include <utility>

#include "algorithms/crypto/aes/aes.h"
#include "algorithms/crypto/digest/sha2.h"
#include "algorithms/crypto/secrets.h"

using namespace std::literals;

namespace {

constexpr uint8_t kNewestVersion = 2;
constexpr int kPasswordIterations = 8192;
// The sv suffix takes the length from the literal, so the zero byte in the middle stays part of
// the text.
constexpr auto kCreatedBy = "CREATED_BY\0aescrypt 3.10"sv;
constexpr std::array<uint8_t, 128> kEmptyContainer{};
constexpr size_t kContainerLabelOffset = 89;
// Must be a multiple of the AES block size, because full buffers are encrypted and decrypted
// without filler.
constexpr size_t kBufferSize = 64 * 1024;

using Key = Sha256Digest;

struct Header {
    std::array<char, 3> magic = {'A', 'E', 'S'};
    uint8_t version = kNewestVersion;
    uint8_t lastBlockSize = 0;  // In version 0; later ones have it behind the data.

    bool IsKnown() const { return magic == Header().magic && version <= kNewestVersion; }
};

// Stored in the stream exactly as it lies in memory: 16 bytes of vector and 32 of key, which makes
// three AES blocks.
struct KeyBlock {
    AesBlock vector;
    Key key;
};

// The vector fills the first 16 bytes of the starting value and zeros the other 16. Each round
// then feeds the previous result and the password's UTF-16 bytes, without a terminator, into the
// next digest.
Secret<Key> PasswordKey(std::u16string_view password, const AesBlock& vector) {
    const ByteView text(reinterpret_cast<const uint8_t*>(password.data()), 2 * password.size());
    Secret<Key> key{};
    std::ranges::copy(vector, key.begin());
    for (int i = 0; i < kPasswordIterations; ++i) key = {Sha256Chain(key, text)};
    return key;
}

// CBC with an HMAC over the ciphertext, both under one key.
class AuthenticatedCbc {
public:
    AuthenticatedCbc(const Key& key, const AesBlock& vector) : key_{key}, chain_(vector) {
        AesSetKey(aes_, key);
        Sha256Init(inner_);
        Sha256Update(inner_, PaddedKey(kInnerPad));
    }

    void Encrypt(ByteSpan blocks) {
        AesEncryptCbc(aes_, chain_, blocks);
        Sha256Update(inner_, blocks);
    }

    void Decrypt(ByteSpan blocks) {
        // The hash covers ciphertext, so it has to run before decryption overwrites the blocks;
        // Encrypt hashes afterwards for the same reason.
        Sha256Update(inner_, blocks);
        AesDecryptCbc(aes_, chain_, blocks);
    }

    // Completes the inner hash and wraps it in the outer one, so it belongs after the last block.
    Sha256Digest FinishHmac() { return Sha256({PaddedKey(kOuterPad), Sha256Final(inner_)}); }

    // Takes the same time wherever the first difference lies.
    bool HmacIs(ByteView stored) {
        Sha256Digest difference = FinishHmac();
        XorBytes(difference, stored);
        uint8_t any = 0;
        for (const uint8_t byte : difference) any |= byte;
        return any == 0;
    }

private:
    static constexpr uint8_t kInnerPad = 0x36, kOuterPad = 0x5C;

    // The 32 key bytes are combined with the pad, and the other 32 bytes of the hash block stay
    // pad, as if the key had been filled up with zeros.
    Secret<std::array<uint8_t, 64>> PaddedKey(uint8_t pad) const {
        Secret<std::array<uint8_t, 64>> block;
        block.fill(pad);
        XorBytes(ByteSpan(block).first(key_.size()), key_);
        return block;
    }

    Secret<Key> key_;
    Secret<AesKeySchedule> aes_;
    Secret<Sha256State> inner_;
    AesBlock chain_;
};

// The length goes out high byte first: 300 becomes 1, 44. It has 16 bits, so an extension must not
// exceed 65535 bytes. An empty one is just two zero bytes, which WriteHeader uses to end the list.
bool WriteExtension(const ByteSink& out, ByteView extension) {
    const uint8_t length[] = {uint8_t(extension.size() >> 8), uint8_t(extension.size())};
    return out(length) && (extension.empty() || out(extension));
}

bool WriteHeader(const ByteSink& out, std::initializer_list<ByteView> extensions) {
    Header header;
    const auto write = [&](ByteView extension) { return WriteExtension(out, extension); };
    return out(BytesOf(header)) && std::ranges::all_of(extensions, write) && write({});
}

bool WriteData(const ByteSource& in, const ByteSink& out, const KeyBlock& keys) {
    AuthenticatedCbc cipher(keys.key, keys.vector);
    std::vector<uint8_t> buffer(kBufferSize);
    for (;;) {
        const std::optional<size_t> size = in(buffer);
        if (!size) return false;
        // If the last read yields 20 bytes, this is 4, and 12 zeros fill the data up to 32. A full
        // buffer gives 0 and needs no filler.
        const uint8_t lastBlockSize = *size % kAesBlockSize;
        const ByteSpan blocks(buffer.data(),
                              *size + (kAesBlockSize - lastBlockSize) % kAesBlockSize);
        std::ranges::fill(blocks.subspan(*size), 0);
        cipher.Encrypt(blocks);
        if (!out(blocks)) return false;
        // Input that exactly fills the buffer takes one more pass, which reads 0 bytes and writes
        // just the ending.
        if (*size < buffer.size()) return out({&lastBlockSize, 1}) && out(cipher.FinishHmac());
    }
}

// All that follows the extensions. With a raw key the key block starts as zeros, so that mixing
// in the outer key is all that keeps it secret.
bool WriteBody(const ByteSource& in, const ByteSink& out, const Key& outerKey,
               const AesBlock& outerVector, Secret<KeyBlock> keys) {
    constexpr size_t kOuterKeyOffset = 8;
    // Changes bytes 8 to 39 of the 48: the second half of the vector and the first 24 bytes of the
    // key. It must precede the copy below, so that the stored block and the data cipher agree.
    XorBytes(BytesOf<KeyBlock>(keys).subspan(kOuterKeyOffset, outerKey.size()), outerKey);

    // Encryption works in place, and WriteData still needs the keys in the clear.
    KeyBlock stored = keys;
    AuthenticatedCbc cipher(outerKey, outerVector);
    cipher.Encrypt(BytesOf(stored));
    return out(outerVector) && out(BytesOf(stored)) && out(cipher.FinishHmac()) &&
           WriteData(in, out, keys);
}

class StreamReader {
public:
    explicit StreamReader(const ByteSource& in) : in_(in) {}

    std::string_view IoFailure() const { return ioFailure_; }

    bool ReadHeader() {
        return Read(BytesOf(header_), "Error reading the file header:") && header_.IsKnown();
    }

    // Empty behind the last one.
    std::optional<std::vector<uint8_t>> ReadExtension() {
        constexpr auto kFailure = "Error reading the file extensions:";
        uint8_t length[2] = {};
        // Streams before version 2 have no extensions. The length then stays 0, and the empty
        // result ends SkipExtensions at once.
        if (header_.version >= 2 && !Read(length, kFailure)) return std::nullopt;
        std::vector<uint8_t> extension(length[0] << 8 | length[1]);
        if (!extension.empty() && !Read(extension, kFailure)) return std::nullopt;
        return extension;
    }

    bool Decrypt(const ByteSink& out, const AesCryptKey& key) {
        Secret<KeyBlock> keys;
        return ReadHeader() && SkipExtensions() && ReadKeys(key, keys) && ReadData(out, keys);
    }

private:
    // Records a message only when the source itself fails. A stream that ends early makes Read
    // return false with no message, which lets the caller tell bad content from a failed read.
    std::optional<size_t> ReadSome(ByteSpan bytes, std::string_view failure) {
        const std::optional<size_t> size = in_(bytes);
        if (!size) ioFailure_ = failure;
        return size;
    }

    bool Read(ByteSpan bytes, std::string_view failure) {
        return ReadSome(bytes, failure) == bytes.size();
    }

    bool Write(const ByteSink& out, ByteView bytes) {
        if (out(bytes)) return true;
        ioFailure_ = "Error writing decrypted block:";
        return false;
    }

    bool SkipExtensions() {
        while (const auto extension = ReadExtension()) {
            if (extension->empty()) return true;
        }
        return false;
    }

    // The vector has to be read first, since the password key is derived from it.
    bool ReadKeys(const AesCryptKey& key, KeyBlock& keys) {
        if (!Read(keys.vector, "Error reading the initialization vector:")) return false;
        const auto* password = std::get_if<std::u16string_view>(&key);
        keys.key =
            password ? Key(PasswordKey(*password, keys.vector)) : std::get<AesCryptRawKey>(key);
        if (header_.version == 0) return true;

        AuthenticatedCbc cipher(keys.key, keys.vector);
        Sha256Digest hmac;
        // This overwrites the outer vector and key, which is possible because the cipher above
        // holds its own copies. If the HMAC matches, keys holds the pair for the data.
        if (!Read(BytesOf(keys), "Error reading the encrypted key block:")) return false;
        if (!Read(hmac, "Error reading input file digest:")) return false;
        cipher.Decrypt(BytesOf(keys));
        return cipher.HmacIs(hmac);
    }

    // Only the end of the stream tells which block is the last and where the HMAC lies, so that
    // much is always held back.
    bool ReadData(const ByteSink& out, const KeyBlock& keys) {
        AuthenticatedCbc cipher(keys.key, keys.vector);
        // From version 1 on this is 16 + 33 = 49 bytes. The extra block keeps the last data block
        // in hand, so that its filler can still be cut off.
        const size_t heldBack = kAesBlockSize + EndSize();
        std::vector<uint8_t> buffer(kBufferSize + heldBack);
        const ByteSpan all(buffer);
        std::optional<size_t> size = ReadSome(all, "Error reading input file ring:");
        while (size == all.size()) {
            cipher.Decrypt(all.first(kBufferSize));
            if (!Write(out, all.first(kBufferSize))) return false;
            // The held bytes are still encrypted and unhashed. They move to the front, and the
            // next read continues right behind them.
            std::ranges::copy(all.last(heldBack), all.begin());
            size = ReadSome(all.subspan(heldBack), "Error reading input file:");
            // Counting the held bytes in makes a full read equal all.size() again; a smaller sum
            // ends the loop.
            if (size) *size += heldBack;
        }
        return size && FinishData(out, cipher, all.first(*size));
    }

    bool FinishData(const ByteSink& out, AuthenticatedCbc& cipher, ByteSpan rest) {
        // Rejects a stream too short for its ending as well as data that is not whole blocks.
        if (rest.size() < EndSize() || (rest.size() - EndSize()) % kAesBlockSize != 0) return false;
        const ByteSpan blocks = rest.first(rest.size() - EndSize());
        cipher.Decrypt(blocks);
        if (!cipher.HmacIs(rest.last(sizeof(Sha256Digest)))) return false;

        // No HMAC covers this byte, so it may hold anything.
        const uint8_t lastBlockSize =
            header_.version == 0 ? header_.lastBlockSize : rest[blocks.size()];
        // Only the value modulo 16 counts: 5 means 11 bytes of filler, and 0 means a full last
        // block. Filler without a block to cut it from fails below instead of wrapping the size.
        const size_t filler = (kAesBlockSize - lastBlockSize % kAesBlockSize) % kAesBlockSize;
        return filler <= blocks.size() && Write(out, blocks.first(blocks.size() - filler));
    }

    size_t EndSize() const { return sizeof(Sha256Digest) + (header_.version == 0 ? 0 : 1); }

    // Held by reference, so the source must outlive the reader.
    const ByteSource& in_;
    Header header_;
    std::string_view ioFailure_;
};

}  // namespace

bool AesCryptWrite(const ByteSource& in, const ByteSink& out, std::u16string_view password,
                   const AesCryptRandom& random) {
    // The first 48 random bytes become the inner key block and the 16 behind them the outer
    // vector.
    const auto outerVector = LoadUnaligned<AesBlock>(&random[sizeof(KeyBlock)]);
    return WriteHeader(out, {AsBytes(kCreatedBy), kEmptyContainer}) &&
           WriteBody(in, out, PasswordKey(password, outerVector), outerVector,
                     {LoadUnaligned<KeyBlock>(random.data())});
}

bool AesCryptWrite(const ByteSource& in, const ByteSink& out, const AesCryptRawKey& key,
                   ByteView extension) {
    return extension.size() <= kLongestAesCryptExtension &&
           WriteHeader(out, {extension.empty() ? kEmptyContainer : extension}) &&
           WriteBody(in, out, key, {}, {});
}

// The label takes bytes 89 to 120 of the 128, and the rest stays zero.
std::vector<uint8_t> AesCryptContainer(std::span<const uint8_t, 32> label) {
    std::vector<uint8_t> container(kEmptyContainer.size());
    std::ranges::copy(label, container.begin() + kContainerLabelOffset);
    return container;
}

AesCryptOutcome AesCryptRead(const ByteSource& in, const ByteSink& out, const AesCryptKey& key) {
    StreamReader reader(in);
    const bool succeeded = reader.Decrypt(out, key);
    return {succeeded, reader.IoFailure()};
}

// An unknown header or a failed read gives nullopt, while a stream without extensions gives an
// empty vector.
std::optional<std::vector<uint8_t>> ReadFirstAesCryptExtension(const ByteSource& in) {
    StreamReader reader(in);
    return reader.ReadHeader() ? reader.ReadExtension() : std::nullopt;
}
