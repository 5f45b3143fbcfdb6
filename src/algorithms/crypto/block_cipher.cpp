/*
 * Turns a password into one global schedule and encrypts or decrypts blocks under it.
 * SetBlockPassword, called directly or by CryptBinBlock, builds the schedule. CryptBinBlock then
 * mixes the block's numbers into a copy of the schedule's key to get the lanes, and hands data,
 * tables and lanes to the passes. Crypting a block leaves the schedule as it was, so blocks that
 * share one can be handled in any order.
 */
#include "algorithms/crypto/block_cipher.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "algorithms/crypto/block_passes.h"
#include "algorithms/crypto/key_stream.h"

namespace {

constexpr int kCompactMode = 0, kDefaultMode = 2, kMissingMode = 4, kEncryptedNumbersMode = 5;

struct Schedule {
    bool built;
    uint64_t tag;  // Recognises the password and kind of the tables.
    std::array<uint64_t, 8> key;
    BlockTables tables;
};

Schedule g_Schedule;

int ChosenMode(Flags<BlockOption> options) {
    if (!options.Has(BlockOption::ExplicitMode)) return kDefaultMode;
    return (options & BlockOption::ModeBits).Bits() >> 16;
}

int Mode(Flags<BlockOption> options) {
    // OddMode turns the default 2 into 3 and an explicit 4 into 5, so an explicit 4 is valid only
    // together with it.
    return ChosenMode(options) | options.Has(BlockOption::OddMode);
}

void BuildSchedule(Flags<BlockOption> options, ByteView password) {
    const bool compact = Mode(options) == kCompactMode;
    const size_t keySize = compact ? sizeof(CompactBlockLanes) : sizeof(RegularLanes);
    const size_t alphabetSize = options.Has(BlockOption::Text) ? kTextAlphabetSize : 256;

    // Everything is drawn from one stream, so the order of the draws (first word, rest of the key,
    // tables, chain seeds) is part of the cipher: another order gives other ciphertext.
    KeyStream stream(password);
    uint64_t firstWord;
    stream.Fill(BytesOf(firstWord));
    const uint64_t tag = firstWord + keySize + (options & BlockOption::Text).Bits();
    // A repeated password costs only the start of the stream and its first word. Modes 1 to 7
    // share a schedule, as the tag takes in just the key size and Text besides the password.
    if (g_Schedule.built && g_Schedule.tag == tag) return;

    g_Schedule.built = true;
    g_Schedule.tag = tag;
    g_Schedule.key[0] = firstWord;
    stream.Fill(BytesOf(g_Schedule.key).first(keySize).subspan(sizeof firstWord));

    BlockTables& tables = g_Schedule.tables;
    for (size_t row = 0; row < tables.forward.size(); ++row) {
        tables.forward[row].back() = tables.inverse[row].back() = kTextAlphabetSize;
        stream.KeyedShuffle(ByteSpan(tables.forward[row]).first(alphabetSize), tables.inverse[row]);
    }
    if (!compact) StoreUnaligned(&tables.chainSeeds, stream.ShuffleRemainder());
}

// Either way, every lane ends up depending on both numbers.
RegularLanes LoadRegularLanes(Flags<BlockOption> options, BlockNumbers numbers) {
    const int mode = Mode(options);
    Secret<std::array<uint64_t, 8>> words{g_Schedule.key};
    const auto lanesFromWords = [&] { return LoadUnaligned<RegularLanes>(words.data()); };

    // Modes 1, 3 and 7. This test comes first, so here the numbers enter the lanes even with
    // NumbersInPassword.
    if (mode % 2 == 1 && mode != kEncryptedNumbersMode) {
        for (size_t i = 0; i < words.size(); ++i) words[i] ^= i % 2 ? numbers.extra : numbers.block;
        return lanesFromWords();
    }
    if (options.Has(BlockOption::NumbersInPassword) || numbers == BlockNumbers{})
        return lanesFromWords();

    if (mode == kEncryptedNumbersMode) {
        RegularLanes lanes = lanesFromWords();
        // The numbers, filled up with zeros to 64 bytes, are encrypted and XORed with the key, and
        // the result itself becomes the lanes.
        std::array<uint64_t, 8> block = {numbers.block, numbers.extra};
        CryptBinRound(CryptDirection::Encrypt, BytesOf(block), g_Schedule.tables, lanes);
        XorBytes(BytesOf(block), BytesOf(g_Schedule.key));
        return std::bit_cast<RegularLanes>(block);
    }
    words[0] ^= numbers.extra;
    words[1] ^= numbers.block;
    RegularLanes lanes = lanesFromWords();
    // Serves to advance the lanes. The encrypted numbers are dropped, and the caller's stay intact
    // because numbers is a copy.
    CryptBinRound(CryptDirection::Encrypt, BytesOf(numbers), g_Schedule.tables, lanes);
    return lanes;
}

CompactBlockLanes LoadCompactLanes(BlockNumbers numbers) {
    Secret<std::array<uint64_t, 8>> words{g_Schedule.key};
    // extra has no part in these lanes; in mode 0 it counts only through NumbersInPassword.
    for (uint64_t& word : words) word ^= numbers.block;
    return LoadUnaligned<CompactBlockLanes>(words.data());
}

}  // namespace

bool IsValidBlockMode(Flags<BlockOption> options) {
    // Looks at the chosen mode, because Mode would already say 1 when OddMode is set.
    if (ChosenMode(options) == kCompactMode)
        return !options.Any(BlockOption::Text | BlockOption::OddMode);
    return Mode(options) != kMissingMode;
}

Error SetBlockPassword(Flags<BlockOption> options, ByteView password, BlockNumbers numbers) {
    if (!IsValidBlockMode(options)) return Error::BadParameters;
    if (!options.Has(BlockOption::NumbersInPassword) || numbers == BlockNumbers{}) {
        BuildSchedule(options, password);
        return Error::None;
    }
    // A password of 3 bytes grows to 11, or to 19 if extra is not zero.
    const ByteView suffix =
        BytesOf(numbers).first(numbers.extra ? sizeof numbers : sizeof numbers.block);
    std::vector<uint8_t> numbered(password.size() + suffix.size());
    std::ranges::copy(suffix, std::ranges::copy(password, numbered.begin()).out);
    BuildSchedule(options, numbered);
    WipeBytes(numbered);
    return Error::None;
}

Error CryptBinBlock(Flags<BlockOption> options, ByteSpan data, ByteView password,
                    BlockNumbers numbers) {
    if (!IsValidBlockMode(options)) return Error::BadParameters;
    // NumbersInPassword takes effect only here: a call with an empty password keeps the schedule
    // with the numbers it was built from.
    if (!password.empty()) RETURN_IF_FAILED(SetBlockPassword(options, password, numbers));
    // Without the numbers: later blocks share this schedule, whichever block came first.
    if (!g_Schedule.built) BuildSchedule(options, {});

    const auto direction =
        options.Has(BlockOption::Encrypt) ? CryptDirection::Encrypt : CryptDirection::Decrypt;
    if (Mode(options) == kCompactMode) {
        Secret<CompactBlockLanes> lanes{LoadCompactLanes(numbers)};
        CryptBinRoundCompact(direction, data, g_Schedule.tables, lanes);
        return Error::None;
    }
    Secret<RegularLanes> lanes{LoadRegularLanes(options, numbers)};
    if (options.Has(BlockOption::Text)) {
        // Encrypted text has no NUL either, so decrypting finds the same end. If there is no NUL,
        // all of data is text.
        const ByteSpan text(data.begin(), std::ranges::find(data, 0));
        CryptBinRoundAlt(direction, text, g_Schedule.tables, lanes);
    } else {
        CryptBinRound(direction, data, g_Schedule.tables, lanes);
    }
    return Error::None;
}

// Overwrites the struct as raw bytes, so no member of Schedule may own memory. built is wiped too,
// which makes the next call build a schedule again.
void ForgetBlockPassword() { WipeBytes(BytesOf(g_Schedule)); }
