#include "ide/builder/icon_file.h"

#include <algorithm>

namespace {

constexpr uint16_t kIconType = 1;

struct Header {
    uint16_t reserved;
    uint16_t type;
    uint16_t count;
};

struct ImageFormat {
    uint8_t width, height, colours, reserved;
    uint16_t planes, bitCount;
    uint32_t size;
};

struct FileEntry {
    ImageFormat format;
    uint32_t offset;
};

template <typename Record>
std::string BytesOf(const Record& record) {
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

}  // namespace

std::optional<IconResources> ConvertIconFile(ByteView file) {
    if (file.size() < sizeof(Header)) return std::nullopt;
    auto header = LoadUnaligned<Header>(file.data());
    const ByteView directory = file.subspan(sizeof header);
    if (header.reserved != 0 || header.type != kIconType ||
        header.count > directory.size() / sizeof(FileEntry)) {
        return std::nullopt;
    }

    IconResources icon;
    std::string entries;
    for (size_t i = 0; i < header.count; ++i) {
        auto [format, offset] = LoadUnaligned<FileEntry>(&directory[i * sizeof(FileEntry)]);
        if (offset >= file.size() || format.size == 0) continue;
        format.size = std::min<size_t>(format.size, file.size() - offset);
        icon.images.push_back(file.subspan(offset, format.size));
        entries += BytesOf(format) + BytesOf(static_cast<uint16_t>(icon.images.size()));
    }
    if (icon.images.empty()) return std::nullopt;
    header.count = icon.images.size();
    icon.group = BytesOf(header) + entries;
    return icon;
}
