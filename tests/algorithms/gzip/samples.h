// Inputs that lead the compressor down each of its paths.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes Noise(size_t size, unsigned seed = 1) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

inline Bytes Prose(size_t size) {
    const std::string_view words[] = {"Loop ", "EndLoop\r\n", "If ", "x = x + ", "Print ", "; "};
    std::mt19937 random(2);
    std::string text;
    while (text.size() < size) {
        text += words[random() % std::size(words)];
        text += std::to_string(random() % 300);
    }
    return Bytes(text.begin(), text.begin() + size);
}

// Noise between long runs: few matches that save much, so that blocks end early.
inline Bytes Patchwork() {
    Bytes bytes;
    for (unsigned patch = 0; patch < 40; ++patch) {
        const Bytes noise = Noise(900, patch);
        bytes.insert(bytes.end(), noise.begin(), noise.end());
        bytes.resize(bytes.size() + 3000, static_cast<uint8_t>(patch));
    }
    return bytes;
}

// Noise with a few bytes of Fibonacci frequencies, whose best code would be too deep.
inline Bytes Lopsided() {
    Bytes bytes = Noise(30000);
    for (uint8_t& byte : bytes) byte |= 0x80;
    size_t at = 0;
    for (size_t symbol = 0, count = 1, next = 2; symbol < 12; ++symbol) {
        for (size_t k = 0; k < count; ++k) bytes[at += 37] = static_cast<uint8_t>(symbol);
        count = std::exchange(next, count + next);
    }
    return bytes;
}

struct Sample {
    const char* name;
    Bytes bytes;
};

inline std::vector<Sample> Samples() {
    return {{"one byte", {42}},         {"short", Prose(40)},     {"one window", Prose(65536)},
            {"prose", Prose(150000)},   {"noise", Noise(100000)}, {"zeros", Bytes(200000)},
            {"patchwork", Patchwork()}, {"lopsided", Lopsided()}};
}
