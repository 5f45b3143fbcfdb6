#include "services/external/path_setting.h"

#include "base/ascii.h"
#include "platform/config/ini_file.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/win32.h"
#include "services/files/file_information.h"

namespace {

constexpr std::string_view kDllExtension = ".dll";

bool HasDllExtension(std::string_view name) {
    return name.size() > kDllExtension.size() && EndsWithNoCase(name, kDllExtension);
}

std::string RegistrySetting(HKEY root, const std::string& key) {
    char value[kMaxJoinedPath + 1];
    DWORD size = sizeof value;
    const LSTATUS status =
        RegGetValueA(root, "SOFTWARE\\Quodra", key.c_str(), RRF_RT_REG_SZ, nullptr, value, &size);
    return status == ERROR_SUCCESS ? value : "";
}

}  // namespace

std::optional<std::string> GetPathSetting(const std::string& key, const std::string& defaultName,
                                          Flags<PathSearch> search) {
    const bool startFolderFirst = search.Has(PathSearch::StartFolderFirst);
    for (const std::string& path :
         {ProgramIni().GetString("Path", key), RegistrySetting(HKEY_CURRENT_USER, key),
          RegistrySetting(HKEY_LOCAL_MACHINE, key),
          (startFolderFirst ? g_StartDir : g_ProgramDir) + defaultName,
          (startFolderFirst ? g_ProgramDir : g_StartDir) + defaultName}) {
        if (search.Has(PathSearch::Prefer64BitDll) && HasDllExtension(path)) {
            if (const auto wide = NameOf64BitDll(path); wide && FileExist(*wide)) return wide;
        }
        if (!path.empty() && FileExist(path)) return path;
    }
    return {};
}

std::optional<std::string> NameOf64BitDll(std::string name) {
    constexpr std::string_view kMark = "64";
    const size_t stemLength = name.size() - (HasDllExtension(name) ? kDllExtension.size() : 0);
    if (std::string_view(name).substr(0, stemLength).ends_with(kMark)) return {};
    return name.insert(stemLength, kMark);
}
