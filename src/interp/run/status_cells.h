// The cells in which built-ins leave what does not fit into their value: further results, and the
// outcome of operations whose failure is no error. Macros read them through system variables.
//
// A run has one set (RunState::cells), which its macro threads share. Every cell has a fixed size
// and is written in place, so a thread may overwrite what another has just written, but nobody
// reads freed memory. The cells last from one run to the next; only !Error and its second cell
// start at 0 with every macro (EnterMacro).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/error.h"
#include "base/text.h"

// The room for the box caption, with the end of the text.
inline constexpr size_t kBoxCaptionRoom = 32;

struct ResultCells {
    std::array<int32_t, 32> results{};  // !Result, !SResult
    uint32_t signedResults = 0;         // Bit k: result cell k is signed.
    std::array<double, 8> dResults{};   // !DResult
    std::array<int32_t, 32> params{};   // SetParam, !GetParam

    int32_t ioStatus = 0;    // Of the last file operation; 0 for success. !FileError
    uint32_t winError = 0;   // What Windows said about it.
    uint32_t oleError = 0;   // !Error
    uint64_t errorInfo = 0;  // !Error[2]: a number or the address of a text.

    std::array<char, 512> strResult{};     // !StrResult
    std::array<char, 256> strResult256{};  // !StrResult[256]: where FileDialog starts.

    // The caption of OkBox, YesNoBox and the input dialogs, which TestSetParam changes for good.
    std::array<char, kBoxCaptionRoom> boxCaption{"Macro"};

    std::string BoxCaption() const { return boxCaption.data(); }

    // Makes !Result read the first `count` result cells as unsigned.
    void MarkCellsUnsigned(int count) { signedResults &= ~0u << count; }

    void SetStrResult(std::string_view text) { CopyStrSafe(strResult, text); }

    // Leaves a 64-bit integer in result cells 0 and 1, where a macro can read all of its bits.
    template <typename Int64>
    void SetWideResult(Int64 value) {
        constexpr uint32_t kLowIsSigned = 1, kHighIsSigned = 2;
        results[0] = static_cast<int32_t>(value);
        results[1] = static_cast<int32_t>(value >> 32);
        signedResults &= ~(kLowIsSigned | kHighIsSigned);
        if (std::is_signed_v<Int64>) signedResults |= kHighIsSigned;
    }
};

// How an error code reads in !Error and in status variables.
constexpr uint32_t ErrorStatus(Error error) {
    constexpr uint32_t kErrorMark = 0x8000;
    return Failed(error) ? kErrorMark | static_cast<uint8_t>(error) : 0;
}
