// Packs one source or data file for a stand-alone program: compressed first, then scrambled, with
// the trailer behind it. interp/run/source/ undoes all three.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// With this as the option of `TestSetParam 0`, equal sources give equal resources in every build.
constexpr uint32_t kRepeatableBuild = 0x2F4A1E87;

struct PackOptions {
    bool compress = false;  // Only where it saves something.
    bool scramble = false;
    bool repeatable = false;
};

std::string PrepareSourceBlob(std::string_view text, PackOptions options);
