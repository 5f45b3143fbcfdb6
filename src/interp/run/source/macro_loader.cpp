#include "interp/run/source/macro_loader.h"

#include <algorithm>
#include <vector>

#include "algorithms/crypto/protected_source.h"
#include "interp/run/run_state.h"
#include "platform/files/file_doc.h"
#include "platform/files/paths.h"
#include "platform/system/resource.h"
#include "platform/text_case.h"

namespace {

// A trailer is the mark, '0' plus four option bits, and the length.
constexpr std::string_view kTrailerMark("\0Xtv", 4);
constexpr size_t kTrailerSize = 9;
constexpr char kCompressedBit = 0x01, kScrambledBit = 0x02, kOptionBits = 0x0F;

std::vector<std::shared_ptr<MacroText>> g_Modules;

std::shared_ptr<MacroText> CannotLoad(std::string_view path) {
    g_FileFeedback.report(FileProblem::CannotLoad, std::string(path));
    return nullptr;
}

std::shared_ptr<MacroText> OpenOrReport(std::string_view stored, std::string_view path) {
    const auto text = MacroText::Open(stored, path);
    return text ? text : CannotLoad(path);
}

std::shared_ptr<MacroText> LoadResourceOrFile(const std::string& path) {
    if (const auto resource = FindRcData(SplitPath(path).name)) {
        return OpenOrReport(WithoutResourceTrailer(*resource), path);
    }
    const GlobalBlock file = LoadFileToBuffer(path);
    if (!file) return nullptr;
    return OpenOrReport(WithoutProtectedFileEnd(AsText(file.Bytes())), path);
}

}  // namespace

std::shared_ptr<MacroText> LoadMacroText(std::string_view name, ModuleUse use) {
    if (name.starts_with(':') || name.starts_with('>')) {
        return std::make_shared<MacroText>(std::string(name.substr(1)), "");
    }
    const auto path = MakeFullPath(g_MacroSearchDir, name, "mac");
    if (!path) return CannotLoad(name);
    if (use == ModuleUse::Bypass) return LoadResourceOrFile(*path);

    auto text = FindMacroModule(SplitPath(*path).name);
    if (text && CompareNoCase(text->Path(), *path) == 0) return text;
    text = LoadResourceOrFile(*path);
    if (text) AddMacroModule(text);
    return text;
}

std::string ResourceTrailer::Bytes() const {
    std::string bytes(kTrailerMark);
    bytes += '0' | (compressed ? kCompressedBit : 0) | (scrambled ? kScrambledBit : 0);
    return bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
}

std::string_view WithoutResourceTrailer(ByteView resource) {
    std::string_view stored = AsText(resource);
    if (stored.size() < kTrailerSize) return stored;
    const std::string_view trailer = stored.substr(stored.size() - kTrailerSize);
    if (trailer.starts_with(kTrailerMark) && (trailer[kTrailerMark.size()] & ~kOptionBits) == '0') {
        stored.remove_suffix(kTrailerSize);
    }
    return stored;
}

uint32_t UnpackedLength(ByteView resource) {
    if (WithoutResourceTrailer(resource).size() == resource.size()) return 0;
    return LoadUnaligned<uint32_t>(resource.last(sizeof(uint32_t)).data());
}

void AddMacroModule(std::shared_ptr<MacroText> text) {
    if (!FindMacroModule(text->Name())) g_Modules.push_back(std::move(text));
}

std::shared_ptr<MacroText> FindMacroModule(std::string_view name) {
    const auto found = std::ranges::find_if(
        g_Modules, [&](const auto& text) { return EqualsNoCase(text->Name(), name); });
    return found != g_Modules.end() ? *found : nullptr;
}

std::span<const std::shared_ptr<MacroText>> MacroModules() { return g_Modules; }

void ClearMacroModules() { g_Modules.clear(); }
