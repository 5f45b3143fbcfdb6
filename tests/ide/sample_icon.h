// The pieces of an icon file, for sizes and offsets below 128.
#pragma once

#include <string>

inline std::string IconHeader(char count) { return {0, 0, 1, 0, count, 0}; }

inline std::string IconFormat(char size) { return {16, 16, 0, 0, 1, 0, 32, 0, size, 0, 0, 0}; }

inline std::string IconEntry(char size, char offset) {
    return IconFormat(size) + std::string{offset, 0, 0, 0};
}
