#include "ide/builder/source_blob.h"

#include "algorithms/crypto/protected_source.h"
#include "algorithms/gzip/gzip.h"
#include "interp/run/source/macro_loader.h"
#include "platform/win32.h"

namespace {

// Replaces the text if that makes it no longer.
bool Compress(std::string& text, int64_t time) {
    const auto member = GzipBuffer(AsBytes(text), {.name = "~BldTmp1~.ipc", .time = time});
    if (member.empty() || member.size() > text.size()) return false;
    text = AsText(member);
    return true;
}

}  // namespace

std::string PrepareSourceBlob(std::string_view text, PackOptions options) {
    std::string body(text);
    ResourceTrailer trailer{.length = static_cast<uint32_t>(text.size())};

    // A loader unscrambles once and then inflates once, so neither may be applied a second time.
    const bool isProtected = IsProtectedSource(text);
    if (options.compress && !isProtected && !HasGzipSignature(AsBytes(text))) {
        if (options.repeatable) {
            body += '\0';
            ++trailer.length;
        }
        trailer.compressed = Compress(body, options.repeatable ? kRepeatableBuild : kGzipTimeNow);
    }
    if (options.scramble && !isProtected) {
        if (options.repeatable) return ProtectSource(body, kRepeatableBuild);
        body = ProtectSource(body, GetTickCount());
        trailer.scrambled = true;
    }
    return body + trailer.Bytes();
}
