// The multiply-with-carry generators that steer our own ciphers.
//
// Each step is disturbed by a chain value made of the previous plain and encrypted byte, so
// everything behind a changed byte changes too. The lanes are loaded from key bytes as they lie.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "algorithms/crypto/cipher_constants.h"

// Every text is passed over twice, in opposite directions and with different lanes.
enum class CipherPass { Forward, Backward };

// Four independent lanes for each pass, used in turn.
struct RegularLanes {
    std::array<uint32_t, 8> states;
    std::array<uint32_t, 8> carries;

    uint32_t MwcLaneNext(CipherPass pass, size_t step, uint32_t chain) {
        const size_t lane = (pass == CipherPass::Backward ? 4 : 0) + step % 4;
        const uint64_t sum =
            uint64_t{kLaneMultipliers[lane]} * states[lane] + carries[lane] + chain;
        carries[lane] = sum >> 32;
        return states[lane] = static_cast<uint32_t>(sum);
    }
};

// The lanes of one pass in less room: they share their multiplier and their carry.
template <size_t kCount>
struct CompactLanes {
    uint32_t carry;
    std::array<uint32_t, kCount> states;

    uint32_t CipherLaneNext(size_t step, uint32_t chain) {
        uint32_t& state = states[step % kCount];
        const uint64_t sum = uint64_t{kCompactLaneMultiplier} * (state ^ chain) + carry;
        carry = sum >> 32;
        return state = static_cast<uint32_t>(sum);
    }

    uint32_t CipherLaneStep(size_t step, uint32_t chain) {
        const uint32_t state = CipherLaneNext(step, chain);
        return state ^ carry;
    }
};
