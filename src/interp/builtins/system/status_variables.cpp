// The system variables that show what other built-ins have left behind: further results, and why
// something failed.

#include <cstdlib>
#include <string>
#include <utility>

#include "base/numbers/convert.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/error_report.h"
#include "interp/run/status_cells.h"
#include "platform/memory/address_probe.h"
#include "platform/system/system_message.h"
#include "platform/win32.h"

namespace {

constexpr int32_t kAddressOfCells = -1;

template <typename Cells>
auto& ChosenCell(Cells& cells, const Invocation& invocation) {
    return cells[invocation.UInt32(0) % cells.size()];
}

// !SResult[cell], !DResult[cell]
template <auto ResultCells::*kCells>
Error CellOrAddress(Invocation& invocation) {
    auto& cells = invocation.Cells().*kCells;
    if (invocation.Int(0) == kAddressOfCells) return invocation.ReturnAddress(cells.data());
    return invocation.Return(ChosenCell(cells, invocation));
}

// !Result[cell]
Error Result(Invocation& invocation) {
    constexpr int32_t kSignedCells = -2, kWideCell = 30;
    constexpr int32_t kAlertableWait = 0x7A5A0001, kIdentification = 0x7A5B00;
    constexpr DWORD kWaitMilliseconds = 234;

    ResultCells& cells = invocation.Cells();
    const int32_t n = invocation.Int(0);
    if (n >> 8 == kIdentification) return invocation.Return(1);
    switch (n) {
        case kAddressOfCells: return invocation.ReturnAddress(cells.results.data());
        case kSignedCells: return invocation.Return(std::exchange(cells.signedResults, 0));
        case kAlertableWait: return invocation.Return(SleepEx(kWaitMilliseconds, TRUE));
        case kWideCell:
            return invocation.Return(
                static_cast<double>(LoadUnaligned<int64_t>(&cells.results[n])));
    }
    const int32_t cell = ChosenCell(cells.results, invocation);
    if (TestBit(cells.signedResults, invocation.UInt32(0) % cells.results.size()))
        return invocation.Return(cell);
    return invocation.Return(static_cast<uint32_t>(cell));
}

// !GetParam[cell]
Error GetParam(Invocation& invocation) {
    return invocation.Return(ChosenCell(invocation.Cells().params, invocation));
}

// !StrResult[form]
Error StrResult(Invocation& invocation) {
    constexpr int32_t kUnquoted = 1, kStartFolder = 256;
    if (invocation.Int(0) == kStartFolder)
        return invocation.ReturnText(invocation.Cells().strResult256.data());

    std::string_view text = invocation.Cells().strResult.data();
    if (invocation.Int(0) == kUnquoted && text.starts_with('"')) {
        text.remove_prefix(1);
        text.remove_suffix(text.ends_with('"'));
    }
    return invocation.ReturnText(text);
}

// !ValidStrPtr[address]
Error ValidStrPtr(Invocation& invocation) {
    constexpr int32_t kFromParamCells = 31;
    const uintptr_t address = invocation.Int(0) == kFromParamCells
                                  ? LoadUnaligned<uintptr_t>(invocation.Cells().params.data())
                                  : invocation.UInt32(0);
    const auto text = ReadableText(reinterpret_cast<const void*>(address), SIZE_MAX);
    return text ? invocation.ReturnText(*text) : Error::BadSymbolName;
}

// !Buffer[size]
Error Buffer(Invocation& invocation) {
    constexpr uint32_t kMaxSize = 0x10000000;
    const uint32_t size = invocation.UInt32(0);
    GlobalBlock& buffer = invocation.context.eval->scratchBuffer;
    if (size != 0 && size == buffer.Size()) {
        std::memset(buffer.Data(), 0, size + kGlobalBlockSlack);
    } else if (size != 0) {
        buffer = size <= kMaxSize ? GlobalBlock(size) : GlobalBlock();
    }
    return invocation.ReturnAddress(buffer.Data());
}

// !Status
Error Status(Invocation& invocation) { return invocation.Return(0); }

// !Error[what]
Error LastError(Invocation& invocation) {
    enum What { kTakeInfo = 2, kReadInfo, kStopPosition, kStopPositionToo };
    constexpr int32_t kKeepBits = 7;
    ResultCells& cells = invocation.Cells();
    switch (invocation.Int(0)) {
        case kTakeInfo:
            return invocation.Return(static_cast<double>(std::exchange(cells.errorInfo, 0)));
        case kReadInfo: return invocation.Return(static_cast<double>(cells.errorInfo));
        case kStopPosition:
        case kStopPositionToo:
            return invocation.ReturnAddress(invocation.context.eval->error.stopText.c_str());
        default:
            return invocation.Return(
                invocation.Int(0) & kKeepBits ? cells.oleError : std::exchange(cells.oleError, 0));
    }
}

enum class FileErrorOption : uint32_t {
    Keep = 0x01,
    EitherCode = 0x02,
    WindowsCode = 0x04,
    AskWindows = 0x08,
    English = 0x10,
    AllLines = 0x20,
};
DECLARE_FLAGS(FileErrorOption);

int32_t FileErrorValue(const ResultCells& cells, Flags<FileErrorOption> options) {
    using enum FileErrorOption;
    const auto windowsCode = static_cast<int32_t>(cells.winError);
    if (options.Has(EitherCode)) {
        if (cells.ioStatus == 0) return 0;
        return windowsCode != 0 ? windowsCode : -std::abs(cells.ioStatus);
    }
    const bool onlyAsks = options.Without(Keep | English) == AskWindows;
    return options.Has(WindowsCode) || onlyAsks ? windowsCode : cells.ioStatus;
}

void StoreFileErrorMessage(ResultCells& cells, Flags<FileErrorOption> options) {
    const auto language =
        options.Has(FileErrorOption::English) ? MessageLanguage::English : MessageLanguage::User;
    const std::string text = cells.winError != 0 ? SystemMessage(cells.winError, language) : "";
    const bool allLines = options.Has(FileErrorOption::AllLines);
    cells.SetStrResult(text.substr(0, allLines ? text.size() : text.find_first_of("\r\n")));
}

// !FileError[options]
Error FileError(Invocation& invocation) {
    using enum FileErrorOption;
    constexpr uint32_t kFirstWithCode = 0x8000;  // From here on the upper half is a Windows code.
    const auto options = invocation.Options<FileErrorOption>(0);
    ResultCells& cells = invocation.Cells();
    if (options.Bits() >= kFirstWithCode) {
        cells.winError = options.Bits() >> 16;
    } else if (options.Has(AskWindows) && !options.Has(EitherCode)) {
        cells.winError = GetLastError();
    }

    const int32_t value = FileErrorValue(cells, options);
    if ((cells.ioStatus != 0 && cells.winError != 0) || options.Any(WindowsCode | AskWindows)) {
        StoreFileErrorMessage(cells, options);
    }
    if (!options.Has(Keep)) cells.ioStatus = 0;
    return invocation.Return(value);
}

// The codes of failed DDE transactions.
enum DdeFailure {
    kDdeAdviseTimeout = 0x4000,
    kDdeDataTimeout = 0x4002,
    kDdeExecuteTimeout = 0x4005,
    kDdeInvalidParameter = 0x4006,
    kDdeNoConversation = 0x400A,
    kDdePokeTimeout = 0x400B,
};

// Ours come plain, negated, or as !Error shows them. None for a code of Windows.
Error AsMacroError(int32_t code) {
    constexpr int32_t kHighestPlain = 120, kLowestNegated = -0x800000, kMark = 0x8000;
    switch (code) {
        case kDdeInvalidParameter: return Error::BadParameters;
        case kDdeAdviseTimeout:
        case kDdeDataTimeout:
        case kDdeExecuteTimeout:
        case kDdePokeTimeout: return Error::Timeout;
    }
    if ((code & ~UINT8_MAX) == kMark) return static_cast<Error>(code - kMark);
    if (code < kLowestNegated || code > kHighestPlain) return Error::None;
    return static_cast<Error>(std::abs(code));
}

std::string DescribeError(int32_t code, MessageLanguage language) {
    if (code == kDdeNoConversation) return "No DDE conversation established";
    if (const Error error = AsMacroError(code); Failed(error)) return ErrorMessage(error);
    if (code == 0) return {};
    const std::string text = SystemMessage(code, language);
    return text.empty() ? SystemMessage(code, MessageLanguage::English) : text;
}

// For macros that list the codes of Windows: the first from this one on that has a message.
int32_t NextCodeWithMessage(int32_t code) {
    if (code != 0 && !SystemMessage(code, MessageLanguage::English).empty()) return code;
    auto next = static_cast<uint16_t>(code + 1);
    while (next != 0 && SystemMessage(next, MessageLanguage::English).empty()) ++next;
    return next;
}

// !ErrorText[code], !ErrorTextE[code]
template <MessageLanguage kLanguage>
Error ErrorText(Invocation& invocation) {
    constexpr int32_t kListingKey = 395041;
    constexpr size_t kMaxLength = 127;
    ResultCells& cells = invocation.Cells();
    if (kLanguage == MessageLanguage::English && cells.params.back() == kListingKey) {
        cells.results.back() = NextCodeWithMessage(invocation.Int(0));
        return invocation.ReturnText("");
    }
    return invocation.ReturnText(DescribeError(invocation.Int(0), kLanguage).substr(0, kMaxLength));
}

constexpr SystemVariable kStatusVariables[] = {
    {SysVar::Result, Result},
    {SysVar::SResult, CellOrAddress<&ResultCells::results>},
    {SysVar::DResult, CellOrAddress<&ResultCells::dResults>},
    {SysVar::GetParam, GetParam},
    {SysVar::StrResult, StrResult},
    {SysVar::ValidStrPtr, ValidStrPtr},
    {SysVar::Buffer, Buffer},
    {SysVar::Status, Status},
    {SysVar::Error, LastError},
    {SysVar::FileError, FileError},
    {SysVar::ErrorText, ErrorText<MessageLanguage::User>},
    {SysVar::ErrorTextE, ErrorText<MessageLanguage::English>},
};

}  // namespace

void RegisterStatusVariables() { RegisterSystemVariables(kStatusVariables); }
