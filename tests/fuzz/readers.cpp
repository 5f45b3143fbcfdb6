// The libFuzzer entry for the readers of outside data. The first byte picks the reader, the next
// two its options.

#include <algorithm>

#include "algorithms/crypto/aes/aes_crypt_stream.h"
#include "algorithms/gzip/gzip.h"
#include "algorithms/hn/text.h"
#include "algorithms/vectors/number_reader.h"

namespace {

enum class Reader { Gzip, AesCrypt, HnText, Numbers, Count };

constexpr size_t kChoiceBytes = 3;
constexpr size_t kMostUnpacked = 1 << 20;
// An exponent of many digits rightly takes long.
constexpr size_t kLongestHnText = 6;

void ReadAesCrypt(ByteView rest) {
    const auto source = [&](ByteSpan wanted) -> std::optional<size_t> {
        const size_t count = std::min(wanted.size(), rest.size());
        std::copy_n(rest.begin(), count, wanted.begin());
        rest = rest.subspan(count);
        return count;
    };
    AesCryptRead(
        source, [](ByteView) { return true; }, AesCryptRawKey{});
}

void ReadNumberList(std::string_view text, uint8_t options, uint8_t layout) {
    ReadRequest request;
    request.options = static_cast<ReadOption>(options * static_cast<uint32_t>(ReadOption::Rows));
    request.rowWidth = layout % 4;
    request.skipFirst = layout / 4 % 4;
    ReadNumbers(text, request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kChoiceBytes) return 0;
    const ByteView input(data + kChoiceBytes, size - kChoiceBytes);
    const std::string_view text = AsText(input);
    const auto reader = static_cast<Reader>(data[0] % static_cast<int>(Reader::Count));
    if (reader == Reader::Gzip) GunzipBuffer(input, kMostUnpacked);
    if (reader == Reader::AesCrypt) ReadAesCrypt(input);
    if (reader == Reader::Numbers) ReadNumberList(text, data[1], data[2]);
    if (reader == Reader::HnText) {
        HnLiteralLength(text);
        HnParseText(text.substr(0, kLongestHnText), data[1]);
    }
    return 0;
}
