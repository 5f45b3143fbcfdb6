// Takes an icon file (*.ico) apart into what a program keeps as resources: the images, numbered
// from 1, and the group that lists them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"

struct IconResources {
    std::vector<ByteView> images;  // In the file's bytes.
    std::string group;
};

// Leaves out images that lie beyond the file's end. Nothing if none remains, or it is no icon.
std::optional<IconResources> ConvertIconFile(ByteView file);
