/*
 * Runs CryptBlockFile on files held in memory. Job describes a run, MemoryIo carries out its
 * reads, writes and changes of size, and RunJob returns the bytes with the time that the output
 * would bear; Crypt joins the three. Encrypted files may end in a trailer that tells size, numbers
 * and time. Several tests turn on whether it fits, and on what a reader does without it or with a
 * false one.
 */
#include "algorithms/crypto/files/block_file.h"

#include <random>

#include "algorithms/crypto/digest/sha2.h"
#include "test_data.h"

namespace {

constexpr uint64_t kPlainTime = 0x1D6000000000000, kLaterTime = 0x1D7000000000000;

struct File {
    std::string bytes;
    uint64_t time = kPlainTime;
};

struct MemoryIo final : BlockFileIo {
    std::string input, separateOutput;
    bool inPlace = false;
    size_t diskSpace = SIZE_MAX;

    // In place, reads and writes share one string, so a block that is written too early spoils
    // what is read later.
    std::string& Output() { return inPlace ? input : separateOutput; }

    bool Read(uint64_t offset, ByteSpan bytes) override {
        // A read that cannot be filled completely counts as failed.
        return input.copy(reinterpret_cast<char*>(bytes.data()), bytes.size(), offset) ==
               bytes.size();
    }
    bool Write(uint64_t offset, ByteView bytes) override {
        // Bytes that reach past the end make the string grow. An offset beyond the end would
        // throw, so the output has to be written without holes.
        Output().replace(offset, bytes.size(), AsText(bytes));
        return true;
    }
    bool SetOutputSize(uint64_t size) override {
        // The string is resized just when the size is allowed; a refusal leaves it as it was.
        // Write does not look at diskSpace.
        return size <= diskSpace && (Output().resize(size), true);
    }
};

BlockFileJob Job(int flags, int64_t number, const File& file, bool inPlace = false) {
    // Decryption sees the coded file on another drive, in another folder and in capitals. Numbers
    // that are taken from names have to survive that.
    const bool encrypt = flags & 1;
    return {Flags<FileCrypt>::FromBits(flags),
            "secret",
            BlockNumbering::FromNumber(number),
            encrypt ? "C:\\A\\Plain.TXT" : "e:/moved/CODED",
            encrypt ? "C:\\A\\coded" : "plain.txt",
            inPlace,
            file.bytes.size(),
            file.time,
            {0, 0x5EED}};
}

File RunJob(const BlockFileJob& job, const File& file) {
    MemoryIo io;
    io.input = file.bytes;
    io.inPlace = job.inPlace;
    const uint64_t time = CryptBlockFile(job, io).value().outputTime;
    // A time of 0 means that the job sets none. The file then has the time at which it was
    // written, for which kLaterTime stands.
    return {io.Output(), time ? time : kLaterTime};
}

File Crypt(int flags, int64_t number, const File& file, bool inPlace = false) {
    return RunJob(Job(flags, number, file, inPlace), file);
}

std::string Digest(const File& file) { return Hex(Sha256({AsBytes(file.bytes)})); }

}  // namespace

TEST(BlockFile, GivesTheFrozenFiles) {
    const File plain = {Counting(10000)};
    EXPECT_EQ(Digest(Crypt(1, -1, plain)),
              "673dcc3264976ea14b8bbda279790602c78b361a1b98d143d76d43102539bd6d");
    EXPECT_EQ(Digest(Crypt(1, -2, plain)),
              "29492aa2479a3bc12b667a93d54692319d843f352a94ad288ff89e1fe175ff21");

    BlockFileJob wrapping = Job(0x801, 0, plain);
    // This is the highest 64-bit number, so counting on from it wraps round to 0.
    wrapping.numbering.given = {UINT64_MAX, 3};
    EXPECT_EQ(Digest(RunJob(wrapping, plain)),
              "e0b5711ea1ee6422b01e378a79ee912f7cca37e94f87da9e846b8765c2777386");
}

TEST(BlockFile, RestoresEverySizeAroundTheBordersWithEveryNumbering) {
    // 8144, 8168 and 8176 leave 48, 24 and 16 bytes free in the second block, and each is followed
    // by the size that leaves one less.
    for (const size_t size : {0, 1, 4096, 4097, 8144, 8145, 8168, 8169, 8176, 8177}) {
        const File plain = {Counting(size)};
        for (const int flags : {0, 0x40, 0x120, 0x200, 0x800, 0x1840, 0x100800}) {
            for (const int number : {0, 5, -1, -2, -3, -4}) {
                // A negative number wraps when it is added to a size_t, but stays odd or even, so
                // both ways of output take turns.
                const bool inPlace = (size + number) % 2;
                const File encrypted = Crypt(flags | 1, number, plain, inPlace);
                EXPECT_TRUE(Crypt(flags, number, encrypted, inPlace).bytes == plain.bytes)
                    << size << " bytes, number " << number << ", flags " << std::hex << flags;
            }
        }
    }
    const File padsAcrossBuffers = {Counting(64 * 4096 - 10)};
    EXPECT_TRUE(Crypt(0x40, 0, Crypt(0x1041, 0, padsAcrossBuffers)).bytes ==
                padsAcrossBuffers.bytes);
}

TEST(BlockFile, TheRoomInTheLastBlockDecidesOnTrailerAndTime) {
    // Some cases in numbers: 4072 bytes leave 24 free, enough for the time, while 4076 leave 20
    // and lose it. With 0x1800, 4060 bytes leave 36, too few for the full trailer of 48, so the
    // file grows to 8192. In place, or with 0x200, 10 bytes stay 10.
    const struct {
        size_t size;
        int flags;
        bool inPlace;
        size_t encryptedSize;
        bool timeHidden, timeInTrailer;
    } cases[] = {
        {10, 0, false, 4096, false, true},        {10, 0, true, 10, false, false},
        {10, 0x200, false, 10, false, false},     {10, 0x100, false, 4096, true, true},
        {4072, 0, false, 4096, false, true},      {4076, 0, false, 4096, false, false},
        {4076, 0x100, false, 4076, false, false}, {4076, 0x1000, false, 4096, false, false},
        {4060, 0x1800, false, 8192, false, true}, {4090, 0x1000, false, 8192, false, false},
        {4096, 0, false, 4096, false, false},     {4096, 0x1000, false, 8192, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, flags " << std::hex << c.flags);
        const File encrypted = Crypt(c.flags | 1, 0, {Counting(c.size)}, c.inPlace);
        EXPECT_EQ(encrypted.bytes.size(), c.encryptedSize);
        EXPECT_EQ(encrypted.time, c.timeHidden ? kLaterTime : kPlainTime);
        // The encrypted file is handed over with kLaterTime, so kPlainTime can come back from the
        // trailer alone.
        EXPECT_EQ(Crypt(c.flags, 0, {encrypted.bytes, kLaterTime}).time,
                  c.timeInTrailer ? kPlainTime : kLaterTime);
    }
}

TEST(BlockFile, AFullTrailerTellsTheNumbersWhateverTheReaderAssumes) {
    const File plain = {Counting(9000)};
    for (const int number : {77, -1, -2, -3, -4}) {
        // The reader is given the wrong number 12345, so the data comes back just because the
        // trailer's numbers take precedence.
        EXPECT_TRUE(Crypt(0x800, 12345, Crypt(0x801, number, plain)).bytes == plain.bytes)
            << number;
    }
    BlockFileJob onlyExtra = Job(0x801, 0, plain);
    onlyExtra.numbering.given = {0, 3};
    EXPECT_TRUE(Crypt(0, -4, RunJob(onlyExtra, plain)).bytes == plain.bytes);
}

TEST(BlockFile, ATrailerThatLiesCanOnlyCutPadding) {
    std::mt19937_64 random(1);
    for (int run = 0; run < 300; ++run) {
        // Without a trailer of its own, the file's end is whatever an attacker wants.
        File forged = {Counting(8192)};
        // Two runs in three claim a size between 3943 and 8242, which goes past both ends of what
        // is plausible. The others claim any 64-bit number.
        const uint64_t claimed = run % 3 ? 8192 + 50 - random() % 4300 : random();
        const uint64_t trailer[] = {random(), random(), random(),
                                    random(), claimed,  0x6EB5673C5324F554};
        // Six values of 8 bytes fill the last 48 bytes, where a full trailer would stand.
        StoreUnaligned(&forged.bytes[8192 - 48], std::to_array(trailer));

        // Believed are sizes from 4049 to 8191. A false trailer can thus cost less than one block
        // plus 48 bytes, and cannot make the file longer.
        const bool plausible = claimed < 8192 && claimed > 8192 - 4144;
        EXPECT_EQ(Crypt(run % 2 * 0x800, 0, Crypt(0x201, 0, forged)).bytes.size(),
                  plausible ? claimed : 8192);
    }
}

TEST(BlockFile, AFullDiskOrABadModeFailsWithTheFileStillWhole) {
    const File plain = {Counting(5000)};
    MemoryIo io;
    io.input = plain.bytes;
    io.inPlace = true;
    EXPECT_FALSE(CryptBlockFile(Job(0x140001, 0, plain, true), io));
    // 5000 bytes need two blocks, 8192 bytes. SetOutputSize refuses that, and it has to be asked
    // before the first block is overwritten.
    io.diskSpace = 6000;
    EXPECT_FALSE(CryptBlockFile(Job(1, 0, plain, true), io));
    EXPECT_TRUE(io.input == plain.bytes);

    const File encrypted = Crypt(1, 0, plain);
    io.input = encrypted.bytes;
    // Decryption has to shorten the file from 8192 to 5000 bytes. When that is refused, the job
    // must report failure, though the blocks themselves could be written.
    io.diskSpace = 0;
    EXPECT_FALSE(CryptBlockFile(Job(0, 0, encrypted, true), io)) << "the padding could not be cut";
}
