// CryptBinBlock, Quodra's own cipher for blocks of any length.
//
// A password yields a schedule of key bytes and byte permutations. Steered by the lanes, these
// substitute the data forward and then backward, so that every byte depends on all others. The
// length stays and nothing is checked: a wrong password gives garbage. The cipher has had no
// outside review.
//
// A schedule is dear, so the last one is kept, and an empty password means "the same again".
// That makes the cipher one thread's business at a time.
#pragma once

#include "base/bytes.h"
#include "base/error.h"
#include "base/flags.h"

enum class BlockOption : uint32_t {
    Encrypt = 0x01,
    NumbersInPassword = 0x20,  // Every block gets a schedule of its own.
    Text = 0x40,               // Stops at a NUL and produces none.
    OddMode = 0x80,
    ModeBits = 0x70000,  // Mode 0 to 7, if ExplicitMode is set. Otherwise the mode is 2.
    ExplicitMode = 0x100000,
};
DECLARE_FLAGS(BlockOption);

// What makes equal blocks encrypt differently under one password.
struct BlockNumbers {
    uint64_t block = 0;
    uint64_t extra = 0;

    bool operator==(const BlockNumbers&) const = default;
};

// There is no mode 4, and mode 0 goes with neither Text nor OddMode.
bool IsValidBlockMode(Flags<BlockOption> options);

// Works in place. Fails with BadParameters for a mode that is not valid.
Error CryptBinBlock(Flags<BlockOption> options, ByteSpan data, ByteView password,
                    BlockNumbers numbers = {});

// Only builds the schedule. Here an empty password is a password like any other.
Error SetBlockPassword(Flags<BlockOption> options, ByteView password, BlockNumbers numbers = {});

// Wipes the schedule.
void ForgetBlockPassword();
