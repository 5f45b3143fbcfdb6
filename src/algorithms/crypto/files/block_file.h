// Quodra's own encrypted-file format, shared by CryptFile and CryptZQ3.
//
// A file is cut into blocks of 4096 bytes, each encrypted by CryptBinBlock under the next block
// number. If the last block has room, it is filled up and ends in a trailer, encrypted with it:
//
//   first block number, extra word, the writer's flags    with 48 bytes free: a full trailer
//   the plain file's time                                 with 24
//   the plain size, two magic words                       with 16
//
// A block with a full trailer can be encrypted under its own index in the file. A reader then
// opens that one first and learns the numbers of all others from it.
//
// This is the format alone; platform/files/encrypted_files.h applies it to real files.
#pragma once

#include <optional>
#include <string_view>

#include "algorithms/crypto/block_cipher.h"

constexpr size_t kFileBlockSize = 4096;

enum class FileCrypt : uint32_t {
    Encrypt = 0x0001,
    NumbersInPassword = 0x0020,
    RandomNumbers = 0x0040,  // If a full trailer fits. Decrypting: look for one.
    HideTime = 0x0100,       // The time goes into the trailer and not onto the encrypted file.
    KeepSize = 0x0200,       // No trailer.
    Unbuffered = 0x0400,     // Drops the output from the system's cache.
    StoreNumbers = 0x0800,   // In a full trailer, where they can be found. Decrypting: look there.
    AddBlock = 0x1000,       // If the trailer that is wanted does not fit.
    CipherMode = 0x170000,   // The mode bits of CryptBinBlock.
};
DECLARE_FLAGS(FileCrypt);

// Where the first block number comes from.
struct BlockNumbering {
    enum Source { Given = 0, FileSize = -1, PlainName = -2, EncryptedName = -3, Trailer = -4 };

    // Below this, macros mean an address.
    static constexpr int64_t kLowestNumber = -255;

    // As users give it: one of the sources, or else the first number itself.
    static BlockNumbering FromNumber(int64_t number);

    Source source = Given;
    BlockNumbers given;
};

struct BlockFileJob {
    Flags<FileCrypt> flags;
    std::string_view password;
    BlockNumbering numbering;
    std::string_view inputPath;
    std::string_view outputPath;
    bool inPlace = false;
    uint64_t inputSize = 0;
    uint64_t inputTime = 0;  // Of the last write, as Windows counts.
    BlockNumbers random;     // For encrypting, in case random numbers are called for.
};

// The input and the output, which may be one file. No byte is read after it was written.
class BlockFileIo {
public:
    virtual bool Read(uint64_t offset, ByteSpan bytes) = 0;
    virtual bool Write(uint64_t offset, ByteView bytes) = 0;
    virtual bool SetOutputSize(uint64_t size) = 0;

protected:
    ~BlockFileIo() = default;
};

struct BlockFileResult {
    uint64_t outputTime = 0;  // What the output should be dated; 0 leaves it the time of writing.
};

bool HasValidCipherMode(Flags<FileCrypt> flags);

// Nothing if the files failed or the cipher mode is not valid. A wrong password is not noticed.
std::optional<BlockFileResult> CryptBlockFile(const BlockFileJob& job, BlockFileIo& io);
