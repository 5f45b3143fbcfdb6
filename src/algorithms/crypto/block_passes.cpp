/*
 * Substitutes every byte once going forward and once going backward, and decrypts by running the
 * passes in the opposite order. Each step draws 32 bits from a lane, splits them into a Choice and
 * lets an alphabet apply it to the byte. The encrypted and the plain byte then form the chain
 * value that goes into the next draw. Both directions know these two bytes at the end of a step,
 * so decrypting draws the same choices as encrypting did.
 */
#include "algorithms/crypto/block_passes.h"

namespace {

// What a lane's output says about one substitution.
struct Choice {
    uint8_t addBefore, addAfter, xorBefore, xorAfter, row;

    // Each of the 32 bits is used once, in groups of 8, 8, 7, 7 and 2. 0xC1234567 gives addBefore
    // 0x67, addAfter 0x45, xorBefore 0x23, xorAfter 0x02 and row 3.
    explicit Choice(uint32_t bits)
        : addBefore(bits),
          addAfter(bits >> 8),
          xorBefore(bits >> 16 & 0x7F),
          xorAfter(bits >> 23 & 0x7F),
          row(bits >> 30) {}
};

struct ByteAlphabet {
    const BlockTables& tables;

    uint8_t Permute(int row, uint8_t byte) const { return tables.forward[row][byte]; }
    uint8_t Unpermute(int row, uint8_t byte) const { return tables.inverse[row][byte]; }

    // Sums wrap modulo 256 when they narrow to uint8_t: byte 0xF0 with xorBefore 0x23 and
    // addBefore 0x67 gives 0x13A, so entry 0x3A is looked up.
    uint8_t Encrypt(uint8_t byte, Choice choice) const {
        return (Permute(choice.row, (byte ^ choice.xorBefore) + choice.addBefore) ^
                choice.xorAfter) +
               choice.addAfter;
    }

    uint8_t Decrypt(uint8_t byte, Choice choice) const {
        return (Unpermute(choice.row, (byte - choice.addAfter) ^ choice.xorAfter) -
                choice.addBefore) ^
               choice.xorBefore;
    }
};

// The bytes 1 to 255, which the tables know as 0 to 254.
struct TextAlphabet {
    const BlockTables& tables;

    // The added 255 keeps the dividend from going negative for terms down to -255. Byte 1 with
    // term -1 gives 254 % 255 + 1 = 255.
    static uint8_t Add(uint8_t byte, int term) {
        return (byte - 1 + term + kTextAlphabetSize) % kTextAlphabetSize + 1;
    }

    // An empty password may bring tables that were drawn for all 256 values. Going on through
    // the one value too many still gives a permutation of the others.
    static uint8_t LookUp(const std::array<uint8_t, 256>& row, uint8_t byte) {
        const uint8_t value = row[byte - 1];
        // If row[9] is 255 and row[255] is 40, byte 10 becomes 41, and the inverse row leads from
        // 41 back to 10 in the same way. One hop is enough, as only one entry of a permutation
        // holds 255.
        return (value == kTextAlphabetSize ? row[value] : value) + 1;
    }

    uint8_t Permute(int row, uint8_t byte) const { return LookUp(tables.forward[row], byte); }
    uint8_t Unpermute(int row, uint8_t byte) const { return LookUp(tables.inverse[row], byte); }

    // Leaves out the XOR parts of the choice, since XOR could turn a byte into NUL.
    uint8_t Encrypt(uint8_t byte, Choice choice) const {
        return Add(Permute(choice.row, Add(byte, choice.addBefore)), choice.addAfter);
    }

    uint8_t Decrypt(uint8_t byte, Choice choice) const {
        return Add(Unpermute(choice.row, Add(byte, -choice.addAfter)), -choice.addBefore);
    }
};

// With 5 bytes, step 0 is data[0] going forward and data[4] going backward.
template <CipherPass kPass>
uint8_t& ByteOfStep(ByteSpan data, size_t step) {
    return data[kPass == CipherPass::Forward ? step : data.size() - 1 - step];
}

// Replaces the byte and returns the next chain value.
template <CryptDirection kDirection>
uint32_t Substitute(const auto& alphabet, uint8_t& byte, Choice choice) {
    const uint8_t before = byte;
    if constexpr (kDirection == CryptDirection::Encrypt) {
        byte = alphabet.Encrypt(before, choice);
        return byte << 8 | before;
    } else {
        byte = alphabet.Decrypt(before, choice);
        // The same value as when encrypting: plain 0x41 and encrypted 0x9C make 0x9C41 in both
        // directions.
        return before << 8 | byte;
    }
}

// On the way back each byte first goes through one more permutation, chosen by the chain.
template <CryptDirection kDirection, CipherPass kPass>
void RegularPass(const auto& alphabet, ByteSpan data, RegularLanes& lanes) {
    constexpr bool kEncrypt = kDirection == CryptDirection::Encrypt;
    constexpr bool kBackward = kPass == CipherPass::Backward;
    uint32_t chain = alphabet.tables.chainSeeds[kBackward];
    for (size_t step = 0; step < data.size(); ++step) {
        const Choice choice(lanes.MwcLaneNext(kPass, step, chain));
        const int row = chain % 4;
        uint8_t byte = ByteOfStep<kPass>(data, step);
        if (kBackward && kEncrypt) byte = alphabet.Permute(row, byte);
        chain = Substitute<kDirection>(alphabet, byte, choice);
        // Has to follow Substitute, because the chain must hold the permuted byte, as it did when
        // encrypting.
        if (kBackward && !kEncrypt) byte = alphabet.Unpermute(row, byte);
        ByteOfStep<kPass>(data, step) = byte;
    }
}

template <CryptDirection kDirection, CipherPass kPass>
void CompactPass(const BlockTables& tables, ByteSpan data, CompactBlockLanes& lanes) {
    constexpr bool kBackward = kPass == CipherPass::Backward;
    uint32_t chain = 0;
    for (size_t step = 0; step < data.size(); ++step) {
        // Each pass has lanes of its own, so decrypting can start with the backward pass on lanes
        // that nothing has advanced yet.
        Choice choice(lanes[kBackward].CipherLaneStep(step, chain));
        // Going backward, rows 0 and 1 trade places, and so do 2 and 3.
        choice.row ^= kBackward;
        chain = Substitute<kDirection>(ByteAlphabet{tables}, ByteOfStep<kPass>(data, step), choice);
    }
}

using enum CryptDirection;
using enum CipherPass;

void RegularPassPair(CryptDirection direction, const auto& alphabet, ByteSpan data,
                     RegularLanes& lanes) {
    if (direction == Encrypt) {
        RegularPass<Encrypt, Forward>(alphabet, data, lanes);
        RegularPass<Encrypt, Backward>(alphabet, data, lanes);
    } else {
        RegularPass<Decrypt, Backward>(alphabet, data, lanes);
        RegularPass<Decrypt, Forward>(alphabet, data, lanes);
    }
}

}  // namespace

void CryptBinRound(CryptDirection direction, ByteSpan data, const BlockTables& tables,
                   RegularLanes& lanes) {
    RegularPassPair(direction, ByteAlphabet{tables}, data, lanes);
}

// The caller cuts the text before its NUL. Add treats 0 just like 255, so a NUL in the text could
// not be restored.
void CryptBinRoundAlt(CryptDirection direction, ByteSpan text, const BlockTables& tables,
                      RegularLanes& lanes) {
    RegularPassPair(direction, TextAlphabet{tables}, text, lanes);
}

void CryptBinRoundCompact(CryptDirection direction, ByteSpan data, const BlockTables& tables,
                          CompactBlockLanes& lanes) {
    if (direction == Encrypt) {
        CompactPass<Encrypt, Forward>(tables, data, lanes);
        CompactPass<Encrypt, Backward>(tables, data, lanes);
    } else {
        CompactPass<Decrypt, Backward>(tables, data, lanes);
        CompactPass<Decrypt, Forward>(tables, data, lanes);
    }
}
