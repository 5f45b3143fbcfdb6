/*
 * Wraps deflate data in the gzip format and unwraps it again. Packing writes one member: a header
 * with a file name, the compressed blocks, then the checksum and size of the contents. Unpacking
 * takes such members off the front of the data one after another and joins their contents. The
 * helpers that read throw a Fault, which GunzipBuffer turns into a message.
 */
#include "algorithms/gzip/gzip.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "algorithms/crc32.h"
#include "algorithms/gzip/deflate.h"
#include "algorithms/gzip/inflate.h"
#include "base/flags.h"

namespace {

using deflate::Fault;

enum class HeaderField : uint8_t { Checksum = 0x02, Extra = 0x04, Name = 0x08, Comment = 0x10 };

constexpr std::array<uint8_t, 3> kSignature = {0x1F, 0x8B, 8};  // The last byte means "deflate".
constexpr size_t kFieldsOffset = kSignature.size();
constexpr size_t kHeaderSize = 10;
constexpr size_t kTrailerSize = 8;
constexpr size_t kNameLimit = 4095;
constexpr size_t kCommentLimit = 65535;
constexpr uint8_t kHintBest = 2;
constexpr uint8_t kHintFastest = 4;
constexpr uint8_t kSystemFat = 0;
constexpr std::string_view kDefaultName = "data.bin";

void AppendWord(std::vector<uint8_t>& out, uint32_t word) {
    out.resize(out.size() + sizeof word);
    StoreUnaligned(&out[out.size() - sizeof word], word);
}

// A time that doesn't fit in 32 unsigned bits becomes 0, which in the format means that there is
// none.
uint32_t StoredTime(int64_t time) {
    if (time == kGzipTimeNow) time = std::time(nullptr);
    return time >= 0 && time <= UINT32_MAX ? static_cast<uint32_t>(time) : 0;
}

std::vector<uint8_t> Header(int level, std::string_view name, int64_t time) {
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    out.push_back(static_cast<uint8_t>(HeaderField::Name));
    AppendWord(out, StoredTime(time));
    out.push_back(level == kFastestGzipLevel ? kHintFastest
                  : level == kBestGzipLevel  ? kHintBest
                                             : 0);
    out.push_back(kSystemFat);

    // The flags above promise a name, so one has to be written even if none was given.
    if (name.empty()) name = kDefaultName;
    // Without a slash, `rfind` gives the largest value and adding 1 wraps to 0, so the whole name
    // stays. "a/b.txt" becomes "b.txt".
    name.remove_prefix(name.rfind('/') + 1);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    return out;
}

// Checks the size before it moves `data` on, so the readers built on it need no checks of their
// own for input that ends early.
ByteView Take(ByteView& data, size_t count) {
    if (data.size() < count) throw deflate::kUnexpectedEnd;
    const ByteView taken = data.first(count);
    data = data.subspan(count);
    return taken;
}

// The limit includes the terminating zero. If there is no zero, `length` is all that is left, and
// taking one byte more reports the unexpected end.
void SkipText(ByteView& data, size_t limit, Fault tooLong) {
    const size_t length = std::ranges::find(data, 0) - data.begin();
    if (length >= limit) throw tooLong;
    Take(data, length + 1);
}

void SkipHeader(ByteView& data) {
    const ByteView header = Take(data, kHeaderSize);
    if (!std::ranges::equal(header.first(kSignature.size()), kSignature)) {
        throw Fault{"not a deflated gzip file"};
    }
    // The optional fields have no positions of their own, so they must be passed over in just this
    // order.
    const auto fields = Flags<HeaderField>::FromBits(header[kFieldsOffset]);
    if (fields.Has(HeaderField::Extra)) {
        // The inner call runs first and moves `data` past the size, so the outer one starts at the
        // field itself.
        Take(data, LoadUnaligned<uint16_t>(Take(data, sizeof(uint16_t)).data()));
    }
    if (fields.Has(HeaderField::Name)) SkipText(data, kNameLimit, {"name too long"});
    if (fields.Has(HeaderField::Comment)) SkipText(data, kCommentLimit, {"comment too long"});
    if (fields.Has(HeaderField::Checksum)) Take(data, sizeof(uint16_t));
}

// `contents` must be the output of this member alone. Its size is compared modulo 2^32, as that is
// all the trailer holds.
void CheckTrailer(ByteView& data, ByteView contents) {
    const auto takeWord = [&] {
        return LoadUnaligned<uint32_t>(Take(data, sizeof(uint32_t)).data());
    };
    if (takeWord() != Crc32Update(0, contents)) throw Fault{"bad checksum"};
    if (takeWord() != static_cast<uint32_t>(contents.size())) throw Fault{"bad file length"};
}

}  // namespace

// Empty data gives an empty result rather than a member without contents, and GunzipBuffer accepts
// that in turn. A level out of range counts as the best one.
std::vector<uint8_t> GzipBuffer(ByteView data, const GzipOptions& options) {
    if (data.empty()) return {};
    const bool known = options.level >= kFastestGzipLevel && options.level <= kBestGzipLevel;
    const int level = known ? options.level : kBestGzipLevel;

    std::vector<uint8_t> member = Header(level, options.name, options.time);
    member.reserve(member.size() + data.size() / 2 + kTrailerSize);
    deflate::Compress(data, level, member);
    AppendWord(member, Crc32Update(0, data));
    AppendWord(member, static_cast<uint32_t>(data.size()));
    return member;
}

// Matches only headers with a name and no other field, as GzipBuffer writes them. GunzipBuffer
// itself also reads other combinations.
bool HasGzipSignature(ByteView data) {
    return data.size() > kFieldsOffset &&
           std::ranges::equal(data.first(kSignature.size()), kSignature) &&
           data[kFieldsOffset] == static_cast<uint8_t>(HeaderField::Name);
}

GunzipResult GunzipBuffer(ByteView data, size_t maxSize) {
    GunzipResult result;
    if (data.empty()) return result;
    try {
        do {
            // Members share one output buffer, so each checksum has to start where its own member
            // does.
            const size_t start = result.bytes.size();
            SkipHeader(data);
            data = deflate::Decompress(data, result.bytes, maxSize);
            CheckTrailer(data, ByteView(result.bytes).subspan(start));
        } while (data.size() >= kHeaderSize);
    } catch (const Fault& fault) {
        result.message = fault.message;
    } catch (const std::bad_alloc&) {
        result.message = deflate::kOutOfMemory.message;
    }
    return result;
}
