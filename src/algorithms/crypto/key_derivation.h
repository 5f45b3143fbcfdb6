// MakeKeyFromPassword: stretches a password into a key, at a cost that slows down guessing.
//
// Each iteration hashes, encrypts or scrambles a 32-byte state. By default the key has no zero
// byte, so that it can serve as a password for the other ciphers.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "algorithms/keep_going.h"
#include "base/bytes.h"
#include "base/flags.h"

enum class Derivation : uint32_t {
    Hash = 0x01,    // Also the step when none is chosen.
    Cipher = 0x02,  // Replaces the schedule that CryptBinBlock keeps.
    ScrambleState = 0x04,
    ScramblePassword = 0x08,  // After each cipher step.
    LaterSteps = 0xF0,        // The four bits above as they are behind the switch point.
    KeepZeroBytes = 0x100,
    SwitchPoint = 0xFF0000,  // In 255ths of the iterations; 0 means never.
    DefaultBlockMode = 0x1000000,
};
DECLARE_FLAGS(Derivation);

using DerivedKey = std::array<uint8_t, 32>;

// Fewer iterations than 1 mean 100000. Nothing if `keepGoing` gives up; it is asked now and then.
std::optional<DerivedKey> MakeKeyFromPassword(std::string_view password, int32_t iterations,
                                              uint32_t salt, Flags<Derivation> flags,
                                              const KeepGoing& keepGoing);
DerivedKey MakeKeyFromPassword(std::string_view password, int32_t iterations, uint32_t salt,
                               Flags<Derivation> flags = {});
