// An image as the caller fills it, and the colours in which it is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/viewer_codes.h"

// Top row first, rows unpadded. A pixel of 24 bits is blue, green, red.
struct Image {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<uint8_t> pixels;

    size_t RowBytes() const { return static_cast<size_t>(width) * bits / 8; }

    // Keeps the pixels if nothing changes, else zeroes them. False for an impossible shape.
    bool Reshape(int newWidth, int newHeight, int newBits);
};

struct Colouring {
    Palette palette = Palette::Grey;
    bool stretch = true;  // 16 bits: the palette spans the values present, not all possible ones
};

// One 0x00RRGGBB for each pixel.
std::vector<uint32_t> Render(const Image& image, Colouring colouring);

// An empty image if the file cannot be read.
Image LoadImageFile(const char* path);
