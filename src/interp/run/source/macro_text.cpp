#include "interp/run/source/macro_text.h"

#include "algorithms/crypto/protected_source.h"
#include "algorithms/gzip/gzip.h"
#include "base/text.h"
#include "interp/cache/line_cache.h"
#include "platform/files/paths.h"

Unpacked Unpack(std::string_view stored) {
    auto text = IsProtectedSource(stored) ? OpenProtectedSource(stored) : std::string(stored);
    if (!text) return {.damaged = true};
    if (!HasGzipSignature(AsBytes(*text))) return {std::move(*text)};
    const GunzipResult inflated = GunzipBuffer(AsBytes(*text));
    return {std::string(AsText(inflated.bytes)), !inflated.Succeeded(), inflated.message};
}

namespace {

// The editor hides the mark too, so every position in the text stays where the editor has it.
void DropByteOrderMark(std::string& text) {
    if (text.starts_with(kUtf8ByteOrderMark)) text.erase(0, kUtf8ByteOrderMark.size());
}

}  // namespace

std::shared_ptr<MacroText> MacroText::Open(std::string_view stored, std::string_view path) {
    Unpacked text = Unpack(stored);
    if (text.damaged) return nullptr;
    DropByteOrderMark(text.bytes);
    return std::make_shared<MacroText>(std::move(text.bytes), path);
}

MacroText::MacroText(std::string text, std::string_view path)
    : text_(std::move(text)), path_(path) {
    text_.resize(std::string_view(text_.c_str()).size());
    PathParts parts = SplitPath(path);
    folder_ = std::move(parts.folder);
    name_ = std::move(parts.name);
    lines_ = std::make_unique<LineCache>(text_);
}

MacroText::~MacroText() = default;
