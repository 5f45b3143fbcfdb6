#include "platform/text_case.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/win32.h"

namespace {

std::array<uint8_t, 256> MakeLowerCaseTable() {
    std::array<uint8_t, 256> table;
    for (size_t code = 0; code < table.size(); ++code) {
        char character = static_cast<char>(code);
        CharLowerBuffA(&character, 1);
        table[code] = character;
    }
    return table;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b, size_t maxLength) {
    static const auto lowerCase = MakeLowerCaseTable();
    a = a.substr(0, maxLength);
    b = b.substr(0, maxLength);
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(),
        [](uint8_t left, uint8_t right) { return lowerCase[left] <=> lowerCase[right]; });
    return (order > 0) - (order < 0);
}

int CompareByLocale(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return b.empty() - a.empty();
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | LOCALE_USE_CP_ACP, a.data(),
                          static_cast<int>(a.size()), b.data(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}
