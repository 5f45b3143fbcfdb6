/*
 * Takes files by path, opens them and feeds them to the stream and block ciphers. The block cipher
 * reaches them through OpenFiles, at any offset; AES Crypt gets a source and a sink that run from
 * start to end. Output to another file goes through a FileReplacement, which ends in either
 * Complete or Abandon. Low-level failures travel as GetLastError until a status is put beside
 * them, so no other Windows call may come between.
 */
#include "platform/files/encrypted_files.h"

#include <bit>
#include <cstdio>
#include <system_error>

#include "base/ascii.h"
#include "platform/config/protocol.h"
#include "platform/files/file.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"
#include "platform/system/system_random.h"

namespace {

using enum FileCryptStatus;

// Call this straight after the failing call, before anything else can change the last error.
FileCryptOutcome Failure(FileCryptStatus status) { return {status, GetLastError()}; }

// Some servers number all their files alike, so the size and the time must agree as well.
std::optional<std::array<DWORD, 7>> FileIdentity(const std::string& path) {
    File file;
    BY_HANDLE_FILE_INFORMATION info;
    // No access rights are asked for, as the identity can be queried even where reading would be
    // denied.
    if (!file.Open(path, File::Access::None, File::Share::DenyNone) ||
        !GetFileInformationByHandle(file.Handle(), &info)) {
        return std::nullopt;
    }
    return {{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.nFileSizeHigh,
             info.nFileSizeLow, info.ftLastWriteTime.dwHighDateTime,
             info.ftLastWriteTime.dwLowDateTime}};
}

// Equal names settle it without opening anything. A file that cannot be opened, such as an output
// that does not exist yet, counts as a different one; two failures must not compare equal.
bool IsSameFile(const std::string& one, const std::string& other) {
    if (EqualsNoCase(one, other)) return true;
    const auto identity = FileIdentity(one);
    return identity && identity == FileIdentity(other);
}

bool OpenInput(File& file, const std::string& path) {
    return file.Open(path, File::Access::Read, File::Share::DenyNone);
}

// A new output is deleted after a failure, and an old one keeps its content.
FileCryptOutcome Abandon(FileReplacement& output, uint32_t windowsError) {
    // The error is passed in because discarding the output may change the last error.
    output.Discard();
    return {Incomplete, windowsError};
}

// Sets an error of its own, so that a cancelled run reaches the caller like a failed read. Without
// a callback it never gives up.
bool GivesUp(const KeepGoing& keepGoing) {
    if (!keepGoing || keepGoing()) return false;
    SetLastError(ERROR_CANCELLED);
    return true;
}

// Holds references only, so the files and the callback must outlive it. In place, both files are
// the same object with one position, which is why each read and write seeks first.
class OpenFiles final : public BlockFileIo {
public:
    OpenFiles(File& input, File& output, const KeepGoing& keepGoing)
        : input_(input), output_(output), keepGoing_(keepGoing) {}

    bool Read(uint64_t offset, ByteSpan bytes) override {
        // A short read is a failure here, as the block job asks for exact ranges.
        return !GivesUp(keepGoing_) && input_.Seek(offset) && input_.Read(bytes) == bytes.size();
    }
    bool Write(uint64_t offset, ByteView bytes) override {
        return output_.Seek(offset) && output_.Write(bytes);
    }
    bool SetOutputSize(uint64_t size) override { return output_.SetLength(size); }

private:
    File& input_;
    File& output_;
    const KeepGoing& keepGoing_;
};

// Completes the job with what the system knows, and runs it.
FileCryptOutcome RunBlockJob(BlockFileJob job, File& input, File& output,
                             const KeepGoing& keepGoing) {
    // Size and time are taken before the job starts, because work in place changes both.
    const std::optional<uint64_t> size = input.GetLength();
    FILETIME time;
    if (!size || !GetFileTime(input.Handle(), nullptr, nullptr, &time) ||
        !FillWithSystemRandom(BytesOf(job.random))) {
        return Failure(Incomplete);
    }
    job.inputSize = *size;
    job.inputTime = std::bit_cast<uint64_t>(time);

    OpenFiles files(input, output, keepGoing);
    const std::optional<BlockFileResult> result = CryptBlockFile(job, files);
    if (!result) return Failure(Incomplete);

    // The date is set after the last write, which would otherwise move it again. An outputTime of
    // 0 leaves the date alone, and a failure to set it does not undo the finished job.
    time = std::bit_cast<FILETIME>(result->outputTime);
    const bool dated =
        result->outputTime == 0 || SetFileTime(output.Handle(), nullptr, nullptr, &time);
    const uint32_t datingError = dated ? 0 : GetLastError();
    return FileCryptOutcome{Ok, datingError};
}

// Opening a file unbuffered makes Windows write out and forget what it has cached of it.
void DropFromCache(const std::string& path) {
    // A failed open is ignored, as it has no bearing on the result of the encryption.
    OpenNamedFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                  FILE_FLAG_NO_BUFFERING | FILE_FLAG_WRITE_THROUGH);
}

void LogOpenFailure(std::string_view call, const std::string& path, int status) {
    ProtocolWrite("FileCrypt7056Bit: " + std::string(call) + ", " + path + ", " +
                  std::to_string(status));
}

FileCryptOutcome InputFailure(const std::string& path, bool inPlace) {
    // The reason is saved first, since the second attempt to open the file replaces the last
    // error.
    const FileCryptOutcome outcome = Failure(InputNotOpened);
    // This attempt asks for reading only. If work in place failed merely because writing was
    // refused, it succeeds, and nothing is logged.
    if (File file; !OpenInput(file, path))
        LogOpenFailure("CreateFile(szFileIn, GENERIC_READ...", path, 0);
    if (!inPlace) LogOpenFailure(R"(if ((infp = fopen(szFileIn, "rb")) == NULL))", path, 1);
    return outcome;
}

ByteSource SourceOf(File& file, const KeepGoing& keepGoing = nullptr) {
    // The file is captured by reference and must outlive the source; the callback is copied.
    // Giving up looks like a failed read to the cipher.
    return [&file, keepGoing](ByteSpan bytes) {
        return GivesUp(keepGoing) ? std::nullopt : file.Read(bytes);
    };
}

ByteSink SinkOf(File& file) {
    return [&file](ByteView bytes) { return file.Write(bytes); };
}

// The Windows error of a failure, or 0 for a wrong key or a damaged stream.
std::optional<uint32_t> AesCryptDecrypt(File& input, File& output, const AesCryptKey& key,
                                        const KeepGoing& keepGoing) {
    const AesCryptOutcome outcome = AesCryptRead(SourceOf(input, keepGoing), SinkOf(output), key);
    // Callers must test the optional and not the number: no value means success, while 0 is a
    // failure without a Windows error.
    if (outcome.succeeded) return std::nullopt;
    if (outcome.ioFailure.empty()) return 0;
    // Fetched before the message is built and printed, which could change it.
    const DWORD error = GetLastError();
    const std::string message =
        std::string(outcome.ioFailure) + ' ' + std::system_category().message(error);
    std::fprintf(stderr, "%s\n", message.c_str());
    return error;
}

}  // namespace

FileCryptOutcome FileCrypt7056Bit(Flags<FileCrypt> flags, const std::string& input,
                                  const std::string& output, std::string_view password,
                                  BlockNumbering numbering, const KeepGoing& keepGoing) {
    if (!HasValidCipherMode(flags)) return {Incomplete, ERROR_INVALID_PARAMETER};
    // This must be known before the input is opened, as work in place needs one handle that can
    // also write.
    const bool inPlace = IsSameFile(input, output);
    File in;
    if (!(inPlace ? in.Open(input, File::Access::ReadWrite, File::Share::DenyNone)
                  : OpenInput(in, input))) {
        return InputFailure(input, inPlace);
    }
    const BlockFileJob job{flags, password, numbering, input, output, inPlace};
    if (inPlace) {
        FileCryptOutcome outcome = RunBlockJob(job, in, in, nullptr);
        // Closed by hand, because the destructor could not report a failure.
        if (outcome.status == Ok && !in.Close()) outcome = Failure(Incomplete);
        if (flags.Has(FileCrypt::Unbuffered)) DropFromCache(output);
        return outcome;
    }

    FileReplacement out(output);
    if (!out.Create()) {
        // Logging keeps the last error, so the next line still gets the reason why Create failed.
        LogOpenFailure(R"(if ((outfp = fopen(szFileOut, "wb")) == NULL))", output, 2);
        return Failure(OutputNotOpened);
    }
    FileCryptOutcome outcome = RunBlockJob(job, in, out.Output(), keepGoing);
    // Until Complete succeeds, the output's name does not stand for the new file, so dropping the
    // cache has to wait for it.
    if (outcome.status == Ok && !out.Complete()) outcome = Failure(Incomplete);
    if (outcome.status != Ok) return Abandon(out, outcome.windowsError);
    if (flags.Has(FileCrypt::Unbuffered)) DropFromCache(output);
    return outcome;
}

bool AesCryptEncrypt(const ByteSource& in, const ByteSink& out, const AesCryptKey& key,
                     ByteView extension) {
    // A raw key is the only case that passes the extension on. With a password, random values are
    // drawn first, and if that fails nothing has been written to the sink.
    if (const auto* rawKey = std::get_if<AesCryptRawKey>(&key))
        return AesCryptWrite(in, out, *rawKey, extension);
    Secret<AesCryptRandom> random;
    return FillWithSystemRandom(random) &&
           AesCryptWrite(in, out, std::get<std::u16string_view>(key), random);
}

FileCryptOutcome AesCryptFile(CryptDirection direction, const std::string& input,
                              const std::string& output, const AesCryptKey& key, ByteView extension,
                              const KeepGoing& keepGoing) {
    File in;
    if (!OpenInput(in, input)) return Failure(InputNotOpened);
    if (extension.size() > kLongestAesCryptExtension) return {Incomplete, ERROR_INVALID_PARAMETER};
    // Refused before the replacement is created, so the input stays untouched.
    if (IsSameFile(input, output)) return {OutputNotOpened, ERROR_SHARING_VIOLATION};
    // A wrong password shows only once the output is open.
    FileReplacement out(output);
    if (!out.Create()) return Failure(OutputNotOpened);

    std::optional<uint32_t> error;
    if (direction == CryptDirection::Decrypt) {
        error = AesCryptDecrypt(in, out.Output(), key, keepGoing);
    } else if (!AesCryptEncrypt(SourceOf(in, keepGoing), SinkOf(out.Output()), key, extension)) {
        error = GetLastError();
    }
    // Complete is tried only after a clean run, and its failure then counts like any other. An
    // error of 0 also leads to Abandon.
    if (!error && !out.Complete()) error = GetLastError();
    return error ? Abandon(out, *error) : FileCryptOutcome{};
}

FileCryptOutcome ReadAesCryptFileExtension(const std::string& path,
                                           std::vector<uint8_t>& extension) {
    File file;
    if (!OpenInput(file, path)) return Failure(InputNotOpened);
    SetLastError(ERROR_INVALID_DATA);  // Stays if the reads succeed.
    auto first = ReadFirstAesCryptExtension(SourceOf(file));
    if (!first) return Failure(Incomplete);
    // Assigned only on success; after a failure the caller's vector is as it was.
    extension = std::move(*first);
    return {};
}
