// CryptFile.

#include <algorithm>

#include "algorithms/hn/layout.h"
#include "base/scoped.h"
#include "interp/dispatch.h"
#include "interp/run/error_report.h"
#include "interp/run/pump.h"
#include "interp/run/status_cells.h"
#include "platform/files/encrypted_files.h"
#include "platform/files/program_folders.h"
#include "platform/win32.h"
#include "services/builtins.h"
#include "services/crypt/block_numbers.h"

namespace {

// The numbers are the positions of the macro's parameters. What kExtra has to be depends on the
// mode: a number for the block format, an Hn vector whose limbs go into the file when encrypting
// with a raw key, or a variable that receives such limbs.
enum CryptFileParameter { kFlags, kInput, kOutput, kPassword, kExtra };

// With BlockFormat, the flags are those of FileCrypt.
enum class CryptFileMode : uint32_t { Encrypt = 0x01, BlockFormat = 0x10, RawKey = 0x20 };

// Counted in bytes of the ANSI text. The buffer for the converted password has as many UTF-16
// units, so this limit has to be checked before the conversion.
constexpr size_t kLongestAesPassword = 1024;

// Keeps the windows alive during a long file, and notes whether the run was stopped.
class Watch {
public:
    explicit Watch(ResultCells& cells) : cells_(cells) {}

    // The function refers to this Watch, which must therefore outlive the file operation. Every
    // call overwrites stopped_, so Publish goes by the latest answer.
    KeepGoing AsKeepGoing() {
        return [this] {
            stopped_ = !goesOn_();
            return !stopped_;
        };
    }

    // The outcome of a stopped run does not matter.
    Error Publish(FileCryptOutcome outcome) const;

private:
    // Only a reference, so the cells have to outlive the Watch.
    ResultCells& cells_;
    KeepGoing goesOn_ = StopCheck().NowAndThen();
    bool stopped_ = false;
};

// A file that fails is no error of the macro: the reason goes to the cells and the result is
// Error::None. ioStatus is written only on failure, so its 0 for success has to be there
// beforehand, which CryptFile sees to.
Error Publish(ResultCells& cells, FileCryptOutcome outcome) {
    constexpr int kInputFailed = 1, kOutputFailed = 2;
    if (outcome.status != FileCryptStatus::Ok) {
        // Every failure other than an input that could not be opened counts as 2, whichever stage
        // it came from.
        cells.ioStatus =
            outcome.status == FileCryptStatus::InputNotOpened ? kInputFailed : kOutputFailed;
    }
    cells.winError = outcome.windowsError;
    return Error::None;
}

// After a stop the cells stay as they are, and Error::Stopped is passed on. The :: is needed
// because the member's name hides the free function.
Error Watch::Publish(FileCryptOutcome outcome) const {
    return stopped_ ? Error::Stopped : ::Publish(cells_, outcome);
}

// A negative value down to kLowestNumber is itself the number, rounded to an integer. Anything
// else goes through BlockNumbersAt or BlockNumbersFrom, and if these give nothing, the caller
// reports Error::BadAddress.
std::optional<BlockNumbering> NumberingFrom(double value, Flags<FileCrypt> flags) {
    constexpr double kHighestNonAddress = 65535;
    if (value < 0 && value >= BlockNumbering::kLowestNumber)
        return BlockNumbering::FromNumber(RoundToInt64(value));
    // With RandomNumbers, 65535 still goes to BlockNumbersFrom, while 65536 is taken as the
    // address of eight bytes. Without that flag even a large value goes to BlockNumbersFrom.
    const bool addressOfNumber = flags.Has(FileCrypt::RandomNumbers) && value > kHighestNonAddress;
    const auto numbers =
        addressOfNumber ? BlockNumbersAt(value, sizeof(uint64_t)) : BlockNumbersFrom(value);
    return numbers ? std::optional(BlockNumbering{.given = *numbers}) : std::nullopt;
}

Error CryptInBlockFormat(const Invocation& invocation, const std::string& input,
                         const std::string& output) {
    const auto flags = invocation.Options<FileCrypt>(kFlags);
    // All parameters are checked before the password is copied, so these early returns leave no
    // copy behind.
    if (!invocation.IsNumber(kExtra)) return Error::WrongParameterType;
    if (!HasValidCipherMode(flags)) return Error::BadParameters;
    const auto numbering = NumberingFrom(invocation.Number(kExtra), flags);
    if (!numbering) return Error::BadAddress;
    // A copy, as the messages that reach the run meanwhile may run macro code.
    std::string password(invocation.Text(kPassword));
    // This runs after the return expression has been evaluated, so the cipher still sees the whole
    // password. Being declared after the string, it also runs before the string is destroyed.
    const ScopeExit wipe([&] { WipeBytes(AsWritableBytes(password)); });
    Watch watch(invocation.Cells());
    // The file is processed while the argument is evaluated. Publish reads stopped_ only
    // afterwards, when it is final.
    return watch.Publish(
        FileCrypt7056Bit(flags, input, output, password, *numbering, watch.AsKeepGoing()));
}

// The limbs of an Hn number as they are stored, whatever count a macro has written in front.
ByteView LimbBytes(const VectorBlock& number) {
    const ByteView bytes = number.Bytes();
    // A block too short for the header has no count that could be read, and yields no limbs.
    if (bytes.size() < sizeof(HnStoredHeader)) return {};
    const ByteView limbs = bytes.subspan(sizeof(HnStoredHeader));
    // The smaller of count and room wins: a count of 10 in a block with room for 4 limbs gives 4.
    // The view points into the block and is valid only as long as that is.
    return limbs.first(
        std::min<size_t>(limbs.size(), number.Data<HnStoredHeader>()->count * sizeof(Limb)));
}

// A vector in kExtra must be an Hn number in either direction and with either kind of key,
// although its limbs are used only when encrypting with a raw key.
Error CryptInAesFormat(const Invocation& invocation, const std::string& input,
                       const std::string& output) {
    const auto mode = invocation.Options<CryptFileMode>(kFlags);
    const auto direction =
        mode.Has(CryptFileMode::Encrypt) ? CryptDirection::Encrypt : CryptDirection::Decrypt;
    const VectorBlock* const number = invocation.Vector(kExtra);
    if (number && !number->IsHn()) return Error::WrongParameterType;

    if (mode.Has(CryptFileMode::RawKey)) {
        // With RawKey, the password parameter is the address of a whole AesCryptRawKey. The macro
        // may have put it at any alignment, hence LoadUnaligned below.
        const auto key = invocation.ReadableBytes(kPassword, sizeof(AesCryptRawKey));
        if (!key) return Error::BadAddress;
        // A copy, as the messages that reach the run meanwhile may run macro code.
        const ByteView limbs =
            number && direction == CryptDirection::Encrypt ? LimbBytes(*number) : ByteView();
        const std::vector<uint8_t> extension(limbs.begin(), limbs.end());
        Watch watch(invocation.Cells());
        return watch.Publish(AesCryptFile(direction, input, output,
                                          LoadUnaligned<AesCryptRawKey>(key->data()), extension,
                                          watch.AsKeepGoing()));
    }

    const std::string_view password = invocation.Text(kPassword);
    // 1024 bytes are accepted, 1025 are not. Without this test a longer password would not fit
    // into the buffer and the conversion would fail.
    if (password.size() > kLongestAesPassword) return Error::StringOverflow;
    Secret<std::array<char16_t, kLongestAesPassword>> wide;
    // The length is passed explicitly, so no NUL is needed or counted. For an empty password the
    // function returns 0, and the view below is empty.
    const int length = MultiByteToWideChar(CP_ACP, 0, password.data(), password.size(),
                                           reinterpret_cast<wchar_t*>(wide.data()), wide.size());
    Watch watch(invocation.Cells());
    return watch.Publish(AesCryptFile(direction, input, output,
                                      std::u16string_view(wide.data(), length), {},
                                      watch.AsKeepGoing()));
}

Error StoreAsHnNumber(VarRef variable, ByteView bytes) {
    // Rounded down to whole limbs: two and a half limbs of bytes give 2, and the rest is not
    // copied.
    const uint32_t limbs = bytes.size() / sizeof(Limb);
    RETURN_IF_FAILED(variable.ChangeVarKind(VarKind::Object));
    // A reference to the variable's own pointer, so the block that VectAlloc creates belongs to
    // the variable at once. The variable has to be an object before its holder can be used this
    // way.
    VectorBlock*& number = *variable.Holder();
    RETURN_IF_FAILED(
        VectAlloc(number, limbs + HnStoredHeader::kExtraWords, ElemType::Hn, VectOption::NewBlock));
    *number->Data<HnStoredHeader>() = {.count = limbs};
    std::ranges::copy(bytes.first(limbs * sizeof(Limb)), number->Data() + sizeof(HnStoredHeader));
    return Error::None;
}

// Needs neither password nor output. A file that cannot be read is reported through the cells and
// leaves the variable untouched.
Error ReadExtension(const Invocation& invocation, const std::string& input) {
    const VarRef variable = invocation.Variable(kExtra);
    if (!variable) return Error::WrongParameterType;
    std::vector<uint8_t> extension;
    const FileCryptOutcome outcome = ReadAesCryptFileExtension(input, extension);
    if (outcome.status != FileCryptStatus::Ok) return Publish(invocation.Cells(), outcome);
    return Failed(StoreAsHnNumber(variable, extension))
               ? EndsStatementOnly(invocation.context, Error::CannotCreateVector)
               : Error::None;
}

// CryptFile flags, input, output, password [, extension or block number]
Error CryptFile(Invocation& invocation) {
    // Reset before any check, so that a call refused for its parameters does not leave the status
    // of an earlier one.
    invocation.Cells().ioStatus = 0;
    invocation.Cells().winError = 0;
    const auto mode = invocation.Options<CryptFileMode>(kFlags);
    const std::string_view inputName = invocation.Text(kInput),
                           outputName = invocation.Text(kOutput);
    // The flags must be exactly RawKey. 0x20 with an empty output name and a further parameter
    // reads the extension, but 0x21 also asks to encrypt, and the empty name is then refused
    // below.
    const bool readsExtension =
        mode == CryptFileMode::RawKey && outputName.empty() && invocation.Has(kExtra);
    if (inputName.empty() || (outputName.empty() && !readsExtension)) return Error::BadParameters;
    if (invocation.IsText(kExtra)) return Error::WrongParameterType;

    const auto input = CompletePath(inputName), output = CompletePath(outputName);
    // A path that cannot be completed is treated like a file that cannot be opened: ioStatus
    // becomes 1 here and 2 for the output.
    if (!input)
        return Publish(invocation.Cells(),
                       {FileCryptStatus::InputNotOpened, ERROR_FILENAME_EXCED_RANGE});
    // Has to come before the test of the output path, since the output name is empty in this case.
    if (readsExtension) return ReadExtension(invocation, *input);
    if (!output)
        return Publish(invocation.Cells(),
                       {FileCryptStatus::OutputNotOpened, ERROR_FILENAME_EXCED_RANGE});
    return mode.Has(CryptFileMode::BlockFormat) ? CryptInBlockFormat(invocation, *input, *output)
                                                : CryptInAesFormat(invocation, *input, *output);
}

constexpr Builtin kCryptFileBuiltins[] = {
    {Command::CryptFile, CryptFile},
};

}  // namespace

void RegisterCryptFileBuiltins() { RegisterBuiltins(kCryptFileBuiltins); }
