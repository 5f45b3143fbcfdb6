// The number in a function name such as "E12Q" or "Theta01".
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/ascii.h"

constexpr bool StartsWithDigit(std::string_view text) { return !text.empty() && IsDigit(text[0]); }

// Takes the leading digits off the text and returns their value, 0 when there are none.
constexpr int32_t TakeNumber(std::string_view& text) {
    int64_t number = 0;
    for (; StartsWithDigit(text); text.remove_prefix(1)) {
        number = std::min<int64_t>(number * 10 + (text[0] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(number);
}
