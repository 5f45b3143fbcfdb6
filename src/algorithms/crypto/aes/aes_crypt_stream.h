// The published AES Crypt file format: AES-256 in CBC mode, authenticated with HMAC-SHA256.
//
// A stream holds a header with extensions, a block with the key of the data encrypted under the
// password's key, and the data; the last two each have their HMAC. We write version 2 and read
// versions 0 to 2, through a buffer of fixed size.
//
// A raw key takes the place of the password's key. Such a stream has nothing random in it: the
// same data and key always give the same bytes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "base/bytes.h"

// Fills the span, or as much of it as is left, and says how much. Nothing: the read failed.
using ByteSource = std::function<std::optional<size_t>(ByteSpan)>;
using ByteSink = std::function<bool(ByteView)>;

using AesCryptRawKey = std::array<uint8_t, 32>;
using AesCryptKey = std::variant<std::u16string_view, AesCryptRawKey>;

// Everything that has to be unpredictable in a stream with a password.
using AesCryptRandom = std::array<uint8_t, 64>;

constexpr size_t kLongestAesCryptExtension = 0xFFFF;

bool AesCryptWrite(const ByteSource& in, const ByteSink& out, std::u16string_view password,
                   const AesCryptRandom& random);

// Without an extension the stream gets an empty container, as room for one.
bool AesCryptWrite(const ByteSource& in, const ByteSink& out, const AesCryptRawKey& key,
                   ByteView extension);

// A container extension that carries 32 bytes in the clear, to tell which key opens the stream.
std::vector<uint8_t> AesCryptContainer(std::span<const uint8_t, 32> label);

struct AesCryptOutcome {
    bool succeeded = false;
    // What was being read or written when that failed. Empty if the key or the stream is at fault.
    std::string_view ioFailure;
};

// A wrong key is noticed before anything is written (not in version 0), damaged data only at the
// end: after a failure the output must be thrown away.
AesCryptOutcome AesCryptRead(const ByteSource& in, const ByteSink& out, const AesCryptKey& key);

std::optional<std::vector<uint8_t>> ReadFirstAesCryptExtension(const ByteSource& in);
