/*
 * Decides which image shapes are allowed and turns pixels into 32-bit screen colours. Render
 * builds a table of 256 colours from the palette and looks up pixels of 8 or 16 bits in it; pixels
 * of 24 bits keep their own colours.
 */
#include "viewer/image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace {

// 268435456 pixels, which take 1 GiB once rendered at four bytes each.
constexpr int64_t kMaxPixels = 1 << 28;
constexpr int kLevels = 256;

// Each palette runs through its colours at equal distances. The ramp gets steadily brighter.
constexpr uint32_t kGrey[] = {0x000000, 0xFFFFFF};
constexpr uint32_t kRamp[] = {0x000000, 0x30107A, 0x9C1F80, 0xE8502A, 0xFFC020, 0xFFFFE0};
constexpr uint32_t kBlueWhiteRed[] = {0x0000FF, 0xFFFFFF, 0xFF0000};

std::span<const uint32_t> ColoursOf(Palette palette) {
    if (palette == Palette::Ramp) return kRamp;
    if (palette == Palette::BlueWhiteRed) return kBlueWhiteRed;
    return kGrey;
}

// Mixes the three channels separately. Adding 0.5 rounds to the nearest: half way from 0 to 255 is
// 127.5, which becomes 128.
uint32_t Blend(uint32_t from, uint32_t to, double share) {
    uint32_t blend = 0;
    for (const int shift : {0, 8, 16}) {
        const double channel = (from >> shift & 0xFF) * (1 - share) + (to >> shift & 0xFF) * share;
        blend |= static_cast<uint32_t>(channel + 0.5) << shift;
    }
    return blend;
}

std::array<uint32_t, kLevels> MakeColourTable(Palette palette) {
    const auto colours = ColoursOf(palette);
    std::array<uint32_t, kLevels> table;
    for (int level = 0; level < kLevels; ++level) {
        // The ramp has six colours and so five steps: level 100 lies at 100 * 5 / 255 = 1.96,
        // almost at colour 2.
        const double place = level * (colours.size() - 1.0) / (kLevels - 1);
        // Level 255 falls on the last colour. The limit keeps below + 1 inside the palette, and
        // the share becomes 1.
        const size_t below = std::min(static_cast<size_t>(place), colours.size() - 2);
        table[level] = Blend(colours[below], colours[below + 1], place - below);
    }
    return table;
}

void Render16(const Image& image, Colouring colouring, std::span<uint32_t> colours) {
    const std::span values(reinterpret_cast<const uint16_t*>(image.pixels.data()), colours.size());
    const auto table = MakeColourTable(colouring.palette);
    if (!colouring.stretch) {
        std::ranges::transform(values, colours.begin(),
                               [&](int value) { return table[value >> 8]; });
        return;
    }
    const auto range = std::ranges::minmax(values);
    // At least 1, as an image of a single value would otherwise divide by 0. With values from 1000
    // to 3000, 2000 gets level 1000 * 255 / 2000 = 127.
    const int span = std::max(range.max - range.min, 1);
    std::ranges::transform(values, colours.begin(), [&](int value) {
        return table[(value - range.min) * (kLevels - 1) / span];
    });
}

}  // namespace

bool Image::Reshape(int newWidth, int newHeight, int newBits) {
    if (newBits != 8 && newBits != 16 && newBits != 24) return false;
    // Multiplied in 64 bits, because 65536 by 65536 would overflow an int.
    if (newWidth < 1 || newHeight < 1 || int64_t{newWidth} * newHeight > kMaxPixels) return false;
    if (newWidth == width && newHeight == height && newBits == bits) return true;
    // Built aside, so that the old image stays whole if memory runs out.
    Image reshaped{newWidth, newHeight, newBits};
    reshaped.pixels.resize(reshaped.RowBytes() * newHeight);
    *this = std::move(reshaped);
    return true;
}

std::vector<uint32_t> Render(const Image& image, Colouring colouring) {
    std::vector<uint32_t> colours(static_cast<size_t>(image.width) * image.height);
    if (image.bits == 8) {
        const auto table = MakeColourTable(colouring.palette);
        std::ranges::transform(image.pixels, colours.begin(),
                               [&](int level) { return table[level]; });
    } else if (image.bits == 16) {
        Render16(image, colouring, colours);
    } else {
        // On a little-endian machine blue, green, red become 0x00RRGGBB; the top byte keeps its
        // initial 0.
        for (size_t i = 0; i < colours.size(); ++i)
            std::memcpy(&colours[i], &image.pixels[3 * i], 3);
    }
    return colours;
}
