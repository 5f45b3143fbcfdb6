// The cells in which built-ins leave what does not fit into their value: further results, and the
// outcome of operations whose failure is no error. Macros read them through system variables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "base/error.h"
#include "base/text.h"

inline std::array<int32_t, 32> g_ResultCells{};  // !Result, !SResult
inline uint32_t g_SignedResultCells = 0;         // Bit k: result cell k is signed.
inline std::array<double, 8> g_DResultCells{};   // !DResult

// Makes !Result read the first `count` result cells as unsigned.
inline void MarkCellsUnsigned(int count) { g_SignedResultCells &= ~0u << count; }
inline std::array<int32_t, 32> g_ParamCells{};  // SetParam, !GetParam

inline int32_t g_IoStatus = 0;    // Of the last file operation; 0 for success. !FileError
inline uint32_t g_WinError = 0;   // What Windows said about it.
inline uint32_t g_OleError = 0;   // !Error
inline uint64_t g_ErrorInfo = 0;  // !Error[2]: a number or the address of a text.

inline std::array<char, 512> g_StrResult{};     // !StrResult
inline std::array<char, 256> g_StrResult256{};  // !StrResult[256]: where FileDialog starts.
inline void SetStrResult(std::string_view text) { CopyStrSafe(g_StrResult, text); }

// How an error code reads in !Error and in status variables.
constexpr uint32_t ErrorStatus(Error error) {
    constexpr uint32_t kErrorMark = 0x8000;
    return Failed(error) ? kErrorMark | static_cast<uint8_t>(error) : 0;
}

// Leaves a 64-bit integer in result cells 0 and 1, where a macro can read all of its bits.
template <typename Int64>
void SetWideResult(Int64 value) {
    constexpr uint32_t kLowIsSigned = 1, kHighIsSigned = 2;
    g_ResultCells[0] = static_cast<int32_t>(value);
    g_ResultCells[1] = static_cast<int32_t>(value >> 32);
    g_SignedResultCells &= ~(kLowIsSigned | kHighIsSigned);
    if (std::is_signed_v<Int64>) g_SignedResultCells |= kHighIsSigned;
}
