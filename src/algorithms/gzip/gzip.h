// gzip members (RFC 1952), from memory to memory.
//
// VectZip, VectUnzip, the builder and the loaders of compressed macros all come through here.
// Every result belongs to its caller, so a macro text stays valid while other data is unpacked.
#pragma once

#include <vector>

#include "base/bytes.h"

constexpr int kFastestGzipLevel = 1;
constexpr int kBestGzipLevel = 9;

// Modification times with a meaning of their own. Any other is seconds since 1970.
constexpr int64_t kGzipTimeNow = 0;
constexpr int64_t kGzipNoTime = -1;

struct GzipOptions {
    int level = kBestGzipLevel;  // Anything outside 1 to 9 means 9.
    std::string_view name;       // What follows its last '/' is stored; empty means "data.bin".
    int64_t time = kGzipTimeNow;
};

// One member that holds the data. No data gives no member.
std::vector<uint8_t> GzipBuffer(ByteView data, const GzipOptions& options = {});

// Whether the data begins like a member of GzipBuffer. Loaders tell compressed texts by this.
bool HasGzipSignature(ByteView data);

struct GunzipResult {
    std::vector<uint8_t> bytes;  // After a failure, whatever was decoded up to it.
    std::string_view message;    // A static text that macros see in StrResult; empty on success.

    bool Succeeded() const { return message.empty(); }
};

// The most that a vector can hold.
constexpr size_t kMaxGunzipSize = INT32_MAX;

// The contents of all members in the data, one after the other. A rest that is too short to be
// the header of a further member is ignored.
GunzipResult GunzipBuffer(ByteView data, size_t maxSize = kMaxGunzipSize);
