// Whether a name exists, what it is and how large, without reading it.
//
// The functions here take complete paths, which may hold wildcards: the first match counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/flags.h"
#include "interp/run/status_cells.h"

enum class ExistOption : uint32_t {
    Details = 0x01,   // Fills result cells 0 to 4, where the caller gives them.
    TryOpen = 0x02,   // What the search misses is opened; without this, only a device path is.
    OnlyOpen = 0x04,  // TryOpen without the search.
    NoSearch = 0x08,
};
DECLARE_FLAGS(ExistOption);

bool FileExist(const std::string& path, Flags<ExistOption> options = {},
               ResultCells* cells = nullptr);

enum class SizeStatus { Found = 0, Missing = 1, InvalidName = 2, OtherFailure = 3 };

struct SizeAnswer {
    uint64_t size;
    SizeStatus status;
};

// Also spreads what the search has found over the result cells.
SizeAnswer FileSize(const std::optional<std::string>& path, ResultCells& cells);

// Macros know the failure of a search by the C library's number for it. Asks GetLastError.
int SearchErrorNumber();
