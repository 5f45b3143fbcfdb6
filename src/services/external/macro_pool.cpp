#include "services/external/macro_pool.h"

#include <algorithm>
#include <vector>

#include "interp/run/run_state.h"
#include "interp/run/source/macro_loader.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/text_case.h"
#include "services/external/path_setting.h"
#include "services/files/folders/folders.h"

namespace {

struct PoolFolder {
    std::string folder;
    TreeDepth depth;
    bool isFromSetting;
};

std::vector<PoolFolder> g_PoolDirs;

// With `usesSetting` the folder only stands in for the one of the setting.
Error PlaceFolder(std::string_view folder, Flags<PoolOption> options, bool usesSetting) {
    const std::string setting = usesSetting ? PoolSetting() : "";
    if (!setting.empty()) folder = setting;
    const std::string& base =
        options.Has(PoolOption::FromProgramFolder) ? g_MacroSearchDir : g_MacroDir;
    const auto path = MakeFullPath(base, folder);
    if (!path || folder.size() >= kMaxJoinedPath) return Error::BadParameters;

    const PoolFolder entry{
        .folder = WithTrailingSeparator(*path),
        .depth = options.Has(PoolOption::NoSubfolders) ? TreeDepth::Flat : TreeDepth::Subfolders,
        .isFromSetting = usesSetting && folder == setting};
    std::erase_if(g_PoolDirs, [&](const PoolFolder& other) {
        return CompareNoCase(other.folder, entry.folder) == 0 ||
               (other.isFromSetting && options.Has(PoolOption::ReplaceSetting));
    });
    if (!options.Has(PoolOption::OnlyRemove)) {
        g_PoolDirs.insert(options.Has(PoolOption::AtEnd) ? g_PoolDirs.end() : g_PoolDirs.begin(),
                          entry);
    }
    return Error::None;
}

// A setting that is too long leaves the pool empty.
void FillEmptyPool() {
    if (g_PoolDirs.empty()) (void)PlaceFolder("", PoolOption::NoSubfolders, true);
}

}  // namespace

Error AddPool(std::string_view folder, Flags<PoolOption> options) {
    if (options.Has(PoolOption::ClearFirst)) ClearPool();
    const bool hasFolder = !folder.empty();
    if (hasFolder && !options.Has(PoolOption::KeepLoadedTexts)) ClearMacroModules();
    if (hasFolder && !options.Any(PoolOption::UseSetting | PoolOption::ReplaceSetting)) {
        FillEmptyPool();
    }
    // Without a folder of its own, a call is about the one of the setting.
    const bool usesSetting = !hasFolder || options.Has(PoolOption::UseSetting);
    if (usesSetting && options.Has(PoolOption::ChangeNothing)) return Error::None;
    return PlaceFolder(folder, options, usesSetting);
}

void ClearPool() { g_PoolDirs.clear(); }

std::optional<std::string> FindInPool(const std::string& fileName) {
    FillEmptyPool();
    for (const PoolFolder& entry : g_PoolDirs) {
        if (auto path = FindFileInTree(fileName, entry.folder, entry.depth)) return path;
    }
    return {};
}

std::string PoolSetting() { return GetPathSetting("Pool", "Pool").value_or(""); }
