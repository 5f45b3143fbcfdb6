// The libFuzzer entry for the readers of outside data. The first byte picks the reader, the next
// two its options.

#include <algorithm>

#include "algorithms/crypto/aes/aes_crypt_stream.h"
#include "algorithms/gzip/gzip.h"
#include "algorithms/hn/text.h"
#include "algorithms/vectors/number_reader.h"
#include "base/numbers/number_literal.h"
#include "base/numbers/number_text.h"

namespace {

enum class Reader { Gzip, AesCrypt, HnText, Numbers, AesCryptEdited, NumberText, Count };

constexpr size_t kChoiceBytes = 3;
constexpr size_t kMostUnpacked = 1 << 20;
// An exponent of many digits rightly takes long.
constexpr size_t kLongestHnText = 6;

ByteSource SourceOf(ByteView& rest) {
    return [&rest](ByteSpan wanted) -> std::optional<size_t> {
        const size_t count = std::min(wanted.size(), rest.size());
        std::copy_n(rest.begin(), count, wanted.begin());
        rest = rest.subspan(count);
        return count;
    };
}

void ReadAesCrypt(ByteView rest) {
    AesCryptRead(
        SourceOf(rest), [](ByteView) { return true; }, AesCryptRawKey{});
}

// Random bytes rarely pass the first HMAC. So a sound stream is written, with the first part of the
// input as its data and extension, and then edited by the rest: pairs of a position and a byte, and
// a length to cut it to. What no HMAC covers (the header, the size of the last block) is reached.
void ReadEditedAesCrypt(ByteView input, uint8_t dataLength, uint8_t extensionLength) {
    const ByteView data = input.first(std::min<size_t>(dataLength, input.size()));
    input = input.subspan(data.size());
    const ByteView extension = input.first(std::min<size_t>(extensionLength, input.size()));
    input = input.subspan(extension.size());

    std::vector<uint8_t> stream;
    ByteView unread = data;
    const auto keep = [&](ByteView bytes) {
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        return true;
    };
    if (!AesCryptWrite(SourceOf(unread), keep, AesCryptRawKey{}, extension)) return;

    constexpr size_t kEditBytes = 3;
    for (; input.size() >= kEditBytes; input = input.subspan(kEditBytes)) {
        const size_t position = (input[0] | input[1] << 8) % (stream.size() + 1);
        if (position == stream.size()) {
            stream.resize(input[2] * stream.size() / 255);
        } else {
            stream[position] = input[2];
        }
    }
    ByteView edited(stream);
    std::vector<uint8_t> output;
    const auto outcome = AesCryptRead(
        SourceOf(edited),
        [&](ByteView bytes) {
            output.insert(output.end(), bytes.begin(), bytes.end());
            return true;
        },
        AesCryptRawKey{});
    // Whatever was edited, a stream that reads as sound never gives more than was written.
    if (outcome.succeeded && output.size() > data.size() + 15) __builtin_trap();
}

void ReadNumberText(std::string_view text) {
    ParseLiteral(text);
    ParseDecimal(text);
    ParseNumber(text);
    ParseDouble(text);
    ParseInt(text);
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
    if (reader == Reader::AesCryptEdited) ReadEditedAesCrypt(input, data[1], data[2]);
    if (reader == Reader::NumberText) ReadNumberText(text);
    if (reader == Reader::Numbers) ReadNumberList(text, data[1], data[2]);
    if (reader == Reader::HnText) {
        HnLiteralLength(text);
        HnParseText(text.substr(0, kLongestHnText), data[1]);
    }
    return 0;
}
