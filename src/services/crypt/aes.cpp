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
std::FILE* OpenStream(const Call& call, int k) {
    if (!call.WritableBytes(k, sizeof(std::FILE))) return nullptr;
    auto* const stream = static_cast<std::FILE*>(call.Address(k));
    const bool open =
        stream->_flag & (_IOREAD | _IOWRT | _IORW) && _get_osfhandle(stream->_file) != -1;
    return open ? stream : nullptr;
}

// The key is a password in UTF-16 or, with a negative length, a raw key followed by its label.
Error WriteAesCryptStream(Call& call) {
    constexpr size_t kRawKeySize = sizeof(AesCryptRawKey), kLabelSize = 32;
    const int64_t length = call.Int(kKeyLength);
    const auto key = call.ReadableBytes(kKey, length < 0 ? kRawKeySize + kLabelSize : 2 * length);
    std::FILE* const input = OpenStream(call, kSource);
    std::FILE* const output = OpenStream(call, kDestination);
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

std::optional<ByteView> KeyBytes(const Call& call, bool forAes) {
    const int64_t length = call.Int(kKeyLength);
    if (length > 0)
        return call.ReadableBytes(kKey,
                                  forAes ? std::min<int64_t>(length, kLongestAesKey) : length);
    const auto text =
        ReadableText(call.Address(kKey), forAes && length == 0 ? kLongestAesKey : INT32_MAX);
    return text ? std::optional(AsBytes(*text)) : std::nullopt;
}

// CryptAES flags, source, destination, length, key [, key length, vector, context]
Error CryptAES(Call& call) {
    if (call.UInt32(kFlags) == kWriteStreamFlags) return WriteAesCryptStream(call);
    const int64_t length = call.Int64(kLength);
    if (length == 0) return Error::None;

    const auto options = call.Options<AesOption>(kFlags);
    const auto source = call.ReadableBytes(kSource, length);
    const auto destination = call.WritableBytes(kDestination, length);
    const auto key = KeyBytes(call, UsesAes(options, length));

    // A running digest lies in front of the key in the macro's context.
    const bool digests = options.Has(AesOption::DigestCiphertext);
    AesBlock noVector{};
    CallerState vector(call, kVector, noVector);
    CallerState digest(call, kContext, g_Sha256Context);
    CallerState context(call, kContext, g_AesContext, digests ? sizeof(Sha256State) : 0);
    if (!source || !destination || !key || !vector || !context) return Error::BadAddress;

    RETURN_IF_FAILED(::CryptAES(options, *source, *destination, {*key, call.Int(kKeyLength)},
                                {*context, call.Address(kVector) ? &*vector : nullptr, &*digest}));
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
