// CryptAES.

#include <io.h>

#include <cstdio>

#include "algorithms/crypto/aes/crypt_aes.h"
#include "interp/dispatch.h"
#include "platform/files/encrypted_files.h"
#include "platform/memory/address_probe.h"
#include "services/builtins.h"
#include "services/crypt/caller_state.h"

namespace {

enum AesParameter { kFlags, kSource, kDestination, kLength, kKey, kKeyLength, kVector, kContext };

// "AESC". No useful combination of the options looks like it.
constexpr uint32_t kWriteStreamFlags = 0x41455343;

AesKeySchedule g_AesContext;

// A stream that the macro opened with fopen of the C runtime, as far as one can tell.
std::FILE* OpenStream(const Invocation& invocation, int k) {
    if (!invocation.WritableBytes(k, sizeof(std::FILE))) return nullptr;
    auto* const stream = static_cast<std::FILE*>(invocation.Address(k));
    const bool open =
        stream->_flag & (_IOREAD | _IOWRT | _IORW) && _get_osfhandle(stream->_file) != -1;
    return open ? stream : nullptr;
}

// The key is a password in UTF-16 or, with a negative length, a raw key followed by its label.
Error WriteAesCryptStream(Invocation& invocation) {
    constexpr size_t kRawKeySize = sizeof(AesCryptRawKey), kLabelSize = 32;
    const int64_t length = invocation.Int(kKeyLength);
    const auto key =
        invocation.ReadableBytes(kKey, length < 0 ? kRawKeySize + kLabelSize : 2 * length);
    std::FILE* const input = OpenStream(invocation, kSource);
    std::FILE* const output = OpenStream(invocation, kDestination);
    if (!key || !input || !output) return Error::BadAddress;

    const ByteSource in = [=](ByteSpan bytes) {
        const size_t count = std::fread(bytes.data(), 1, bytes.size(), input);
        return std::ferror(input) ? std::nullopt : std::optional(count);
    };
    const ByteSink out = [=](ByteView bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), output) == bytes.size();
    };
    const bool written =
        length < 0
            ? AesCryptEncrypt(in, out, LoadUnaligned<AesCryptRawKey>(key->data()),
                              AesCryptContainer(key->last<kLabelSize>()))
            : AesCryptEncrypt(
                  in, out,
                  std::u16string_view(reinterpret_cast<const char16_t*>(key->data()), length), {});
    return written && std::fflush(output) == 0 ? Error::None : Error::BadParameters;
}

std::optional<ByteView> KeyBytes(const Invocation& invocation, bool forAes) {
    const int64_t length = invocation.Int(kKeyLength);
    if (length > 0)
        return invocation.ReadableBytes(
            kKey, forAes ? std::min<int64_t>(length, kLongestAesKey) : length);
    const auto text =
        ReadableText(invocation.Address(kKey), forAes && length == 0 ? kLongestAesKey : INT32_MAX);
    return text ? std::optional(AsBytes(*text)) : std::nullopt;
}

// CryptAES flags, source, destination, length, key [, key length, vector, context]
Error CryptAES(Invocation& invocation) {
    if (invocation.UInt32(kFlags) == kWriteStreamFlags) return WriteAesCryptStream(invocation);
    const int64_t length = invocation.Int64(kLength);
    if (length == 0) return Error::None;

    const auto options = invocation.Options<AesOption>(kFlags);
    const auto source = invocation.ReadableBytes(kSource, length);
    const auto destination = invocation.WritableBytes(kDestination, length);
    const auto key = KeyBytes(invocation, UsesAes(options, length));

    // A running digest lies in front of the key in the macro's context.
    const bool digests = options.Has(AesOption::DigestCiphertext);
    AesBlock noVector{};
    CallerState vector(invocation, kVector, noVector);
    CallerState digest(invocation, kContext, g_Sha256Context);
    CallerState context(invocation, kContext, g_AesContext, digests ? sizeof(Sha256State) : 0);
    if (!source || !destination || !key || !vector || !context) return Error::BadAddress;

    RETURN_IF_FAILED(
        ::CryptAES(options, *source, *destination, {*key, invocation.Int(kKeyLength)},
                   {*context, invocation.Address(kVector) ? &*vector : nullptr, &*digest}));
    context.Store();
    if (digests) digest.Store();
    if (options.Has(AesOption::StreamPiece)) vector.Store();
    return Error::None;
}

constexpr Builtin kAesBuiltins[] = {
    {Command::CryptAES, CryptAES},
};

}  // namespace

void RegisterAesBuiltins() { RegisterBuiltins(kAesBuiltins); }
