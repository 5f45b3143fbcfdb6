/*
 * Encrypts and decrypts whole files block by block through the caller's BlockFileIo. Encrypting
 * settles the padding first, because the final size can enter the block numbers, then builds the
 * trailer and sends data and padding through CryptBlocks. Decrypting reads the last block ahead of
 * the rest to look for a trailer, which may supply the numbers of the other blocks, then runs
 * CryptBlocks over everything and cuts the output to the plain size found there. Both directions
 * must arrive at the same Layout, or the blocks do not decrypt.
 */
#include "algorithms/crypto/files/block_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "algorithms/crypto/cipher_constants.h"
#include "algorithms/crypto/digest/sha2.h"
#include "algorithms/crypto/secrets.h"
#include "base/ascii.h"

namespace {

constexpr std::array<uint32_t, 2> kTrailerMagic = {0x5324F554, 0x6EB5673C};

// A shorter trailer is the end of this one.
struct FileCryptTrailer {
    BlockNumbers first;
    int64_t writerFlags;
    uint64_t plainTime;
    uint64_t plainSize;
    std::array<uint32_t, 2> magic;
};

// The three sizes are 48, 24 and 16 bytes. Whichever is written, the plain size and the magic
// words lie at the same distance from the end.
constexpr size_t kFullTrailer = sizeof(FileCryptTrailer);
constexpr size_t kTrailerWithTime = kFullTrailer - offsetof(FileCryptTrailer, plainTime);
constexpr size_t kShortestTrailer = kFullTrailer - offsetof(FileCryptTrailer, plainSize);

// A block is added only if less than a full trailer was free.
constexpr uint64_t kMostPadding = kFileBlockSize + kFullTrailer - 1;

// Few large reads and writes are much faster than many small ones.
constexpr size_t kBufferSize = 64 * kFileBlockSize;

// The size must not be 0, or the subtraction wraps. 4096 bytes end in block 0, 4097 in block 1.
uint64_t LastBlockIndex(uint64_t size) { return (size - 1) / kFileBlockSize; }

// The bits are handed over unchanged, so these flags need the same values in FileCrypt and
// BlockOption.
Flags<BlockOption> CipherOptions(Flags<FileCrypt> flags) {
    const auto shared = FileCrypt::Encrypt | FileCrypt::NumbersInPassword | FileCrypt::CipherMode;
    return Flags<BlockOption>::FromBits((flags & shared).Bits());
}

bool WantsFullTrailer(const BlockFileJob& job) {
    return job.flags.Any(FileCrypt::RandomNumbers | FileCrypt::StoreNumbers) ||
           job.numbering.source == BlockNumbering::Trailer;
}

// The folder does not count, so that a file can be moved, and neither does the case.
BlockNumbers NumbersFromName(std::string_view path, uint64_t encryptedSize) {
    std::string name(path.substr(path.find_last_of("\\/") + 1));
    for (char& c : name) c = ToLower(c);
    // The zero byte is hashed as well; without it, files already numbered by name could no longer
    // be decrypted.
    name += '\0';
    return LoadUnaligned<BlockNumbers>(Sha256({AsBytes(name), BytesOf(encryptedSize)}).data());
}

// The first numbers when no full trailer has a say.
BlockNumbers NumbersWithoutTrailer(const BlockFileJob& job, uint64_t encryptedSize) {
    const bool encrypt = job.flags.Has(FileCrypt::Encrypt);
    switch (job.numbering.source) {
        case BlockNumbering::Given: return job.numbering.given;
        case BlockNumbering::PlainName:
            return NumbersFromName(encrypt ? job.inputPath : job.outputPath, encryptedSize);
        case BlockNumbering::EncryptedName:
            return NumbersFromName(encrypt ? job.outputPath : job.inputPath, encryptedSize);
        // Covers FileSize, and also Trailer as long as no full trailer supplies the numbers. The
        // size goes into both halves: 0x1000 gives 0x0000100000001000.
        default: return {encryptedSize ^ encryptedSize << 32};
    }
}

// Which numbers each block of an encrypted file has.
struct Layout {
    uint64_t size;
    BlockNumbers first;
    bool lastUnderOwnIndex = false;

    BlockNumbers NumbersOf(uint64_t index) const {
        if (lastUnderOwnIndex && index == LastBlockIndex(size)) return {index};
        const uint64_t block = first.block + index;
        // The comparison is true exactly when the sum has wrapped, and carries 1 into the extra
        // word: block 2^64 - 1 plus index 1 gives block 0.
        return {block, first.extra + (block < first.block)};
    }
};

void CryptBlock(const BlockFileJob& job, ByteSpan block, BlockNumbers numbers) {
    // The mode was checked before the first block.
    (void)CryptBinBlock(CipherOptions(job.flags), block, AsBytes(job.password), numbers);
}

// The input, followed by the padding if there is any, goes through the cipher to the output.
bool CryptBlocks(const BlockFileJob& job, BlockFileIo& io, const Layout& layout, ByteView padding) {
    std::vector<uint8_t> buffer(std::min<uint64_t>(kBufferSize, layout.size));
    for (uint64_t offset = 0; offset < layout.size; offset += kBufferSize) {
        const ByteSpan piece(buffer.data(), std::min<uint64_t>(kBufferSize, layout.size - offset));
        // The part of this piece that lies within the input, 0 once the input is used up. With
        // 262140 bytes of input and 4100 of padding, the first piece takes 262140 bytes of input
        // and 4 of padding, the second 4096 of padding alone.
        const size_t fromInput = std::clamp(job.inputSize, offset, offset + piece.size()) - offset;
        if (fromInput > 0 && !io.Read(offset, piece.first(fromInput))) return false;
        const ByteSpan rest = piece.subspan(fromInput);
        std::ranges::copy(padding.first(rest.size()), rest.begin());
        padding = padding.subspan(rest.size());

        for (size_t start = 0; start < piece.size(); start += kFileBlockSize) {
            CryptBlock(job, piece.subspan(start, std::min(kFileBlockSize, piece.size() - start)),
                       layout.NumbersOf((offset + start) / kFileBlockSize));
        }
        if (!io.Write(offset, piece)) return false;
    }
    return true;
}

// How many bytes follow the data, the trailer included.
size_t PaddingSize(const BlockFileJob& job) {
    if (job.flags.Has(FileCrypt::KeepSize) || (job.inPlace && job.inputSize <= kFileBlockSize))
        return 0;
    const size_t needed = job.flags.Has(FileCrypt::HideTime) ? kTrailerWithTime : kShortestTrailer;
    const size_t wanted = WantsFullTrailer(job) ? kFullTrailer : needed;
    // Negating the unsigned size gives the distance to the next block boundary: 10000 leaves 2288,
    // while a multiple of 4096 leaves 0.
    const size_t free = -job.inputSize % kFileBlockSize;
    if (free < wanted && job.flags.Has(FileCrypt::AddBlock)) return free + kFileBlockSize;
    // Without AddBlock a smaller trailer has to do: if a full one is wanted but 30 bytes are free,
    // all 30 are filled and end in the 24-byte trailer.
    return free >= needed ? free : 0;
}

std::vector<uint8_t> MakePadding(size_t size, FileCryptTrailer trailer) {
    std::vector<uint8_t> padding(size);
    for (const size_t trailerSize : {kFullTrailer, kTrailerWithTime, kShortestTrailer}) {
        if (trailerSize > size) continue;
        std::ranges::copy(BytesOf(trailer).last(trailerSize), padding.end() - trailerSize);
        break;
    }
    return padding;
}

std::optional<BlockFileResult> EncryptBlockFile(const BlockFileJob& job, BlockFileIo& io) {
    const size_t paddingSize = PaddingSize(job);
    const uint64_t size = job.inputSize + paddingSize;
    const bool fullTrailer = paddingSize >= kFullTrailer;
    Layout layout = {size, NumbersWithoutTrailer(job, size), fullTrailer && WantsFullTrailer(job)};

    Flags<FileCrypt> flags = job.flags;
    if (job.numbering.source == BlockNumbering::Trailer) flags.Set(FileCrypt::RandomNumbers);
    // A reader can learn random numbers from a full trailer alone, so without one those from
    // NumbersWithoutTrailer stay in force.
    if (fullTrailer && flags.Has(FileCrypt::RandomNumbers)) {
        layout.first = job.random;
        if (layout.first.block == 0) layout.first.block = kFirstBlockInsteadOfZero;
    }
    const std::vector<uint8_t> padding =
        MakePadding(paddingSize, {layout.first, static_cast<int32_t>(flags.Bits()), job.inputTime,
                                  job.inputSize, kTrailerMagic});

    // A full disk shows now, while a file that is encrypted in place is still whole.
    if (!io.SetOutputSize(size) || !CryptBlocks(job, io, layout, padding)) return std::nullopt;
    // The output loses its time only if a trailer holds it. With HideTime, any padding is at least
    // 24 bytes long and so has room for the time.
    const bool timeHidden = flags.Has(FileCrypt::HideTime) && paddingSize > 0;
    return BlockFileResult{timeHidden ? 0 : job.inputTime};
}

using Block = std::array<uint8_t, kFileBlockSize>;

// The trailer of the last block if these are its numbers. Of a short one, the first fields are
// really the end of the data.
std::optional<FileCryptTrailer> FindTrailer(const BlockFileJob& job, Block block,
                                            BlockNumbers numbers) {
    // The block is a copy, so this trial leaves the caller's bytes encrypted for a second try
    // under other numbers.
    CryptBlock(job, block, numbers);
    const auto trailer = LoadUnaligned<FileCryptTrailer>(&block[block.size() - kFullTrailer]);
    // The first comparison keeps the subtraction from wrapping. For a file of 8192 bytes, plain
    // sizes from 4049 to 8191 pass.
    const bool plausible =
        trailer.plainSize < job.inputSize && job.inputSize - trailer.plainSize <= kMostPadding;
    return trailer.magic == kTrailerMagic && plausible ? std::optional(trailer) : std::nullopt;
}

std::optional<BlockFileResult> DecryptBlockFile(const BlockFileJob& job, BlockFileIo& io) {
    const uint64_t size = job.inputSize;
    Layout layout = {size, NumbersWithoutTrailer(job, size)};

    std::optional<FileCryptTrailer> trailer;
    // Padding fills the last block to its end, so a file of any other size has no trailer.
    if (size > 0 && size % kFileBlockSize == 0) {
        Block last;
        if (!io.Read(size - last.size(), last)) return std::nullopt;
        if (WantsFullTrailer(job)) trailer = FindTrailer(job, last, {LastBlockIndex(size)});
        // A short trailer can turn up under the block's own index too, when the numbers start at
        // 0. Its first field is then file data and must not be taken for the numbers.
        if (trailer && size - trailer->plainSize >= kFullTrailer) {
            layout = {size, trailer->first, true};
        } else {
            trailer = FindTrailer(job, last, layout.NumbersOf(LastBlockIndex(size)));
        }
    }

    if (!CryptBlocks(job, io, layout, {})) return std::nullopt;
    if (!trailer) return BlockFileResult{job.inputTime};
    if (!io.SetOutputSize(trailer->plainSize)) return std::nullopt;
    const bool roomForTime =
        kFileBlockSize - trailer->plainSize % kFileBlockSize >= kTrailerWithTime;
    return BlockFileResult{roomForTime && trailer->plainTime != 0 ? trailer->plainTime
                                                                  : job.inputTime};
}

}  // namespace

BlockNumbering BlockNumbering::FromNumber(int64_t number) {
    // Only -1 to -4 name a source. Any other negative number becomes a first block by its bits, so
    // -5 gives 2^64 - 5.
    if (number < 0 && number >= Trailer) return {static_cast<Source>(number)};
    return {Given, {static_cast<uint64_t>(number)}};
}

bool HasValidCipherMode(Flags<FileCrypt> flags) { return IsValidBlockMode(CipherOptions(flags)); }

std::optional<BlockFileResult> CryptBlockFile(const BlockFileJob& job, BlockFileIo& io) {
    // Has to come before any reading or writing, since CryptBlock ignores the cipher's result and
    // relies on a valid mode.
    if (!HasValidCipherMode(job.flags)) return std::nullopt;
    return job.flags.Has(FileCrypt::Encrypt) ? EncryptBlockFile(job, io)
                                             : DecryptBlockFile(job, io);
}
