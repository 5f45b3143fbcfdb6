#include "platform/system/registry.h"

#include <algorithm>

#include "base/ascii.h"
#include "platform/files/file_system.h"

namespace {

HKEY RootOfName(std::string_view name) {
    static const std::pair<std::string_view, HKEY> kRoots[] = {
        {"HKCU", HKEY_CURRENT_USER},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKCR", HKEY_CLASSES_ROOT},
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_USERS", HKEY_USERS},
        {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {"HKEY_DYN_DATA", HKEY_DYN_DATA},
    };
    for (const auto& [rootName, root] : kRoots) {
        if (EqualsNoCase(name, rootName)) return root;
    }
    return nullptr;
}

// A value can grow between two calls, and performance data never tell their size.
LSTATUS QueryWholeValue(HKEY key, const std::string& name, RegistryValue& value) {
    constexpr DWORD kFirstGuess = 256;
    for (DWORD room = kFirstGuess;;) {
        value.data.resize(room);
        DWORD size = room;
        const LSTATUS status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                                                reinterpret_cast<BYTE*>(value.data.data()), &size);
        if (status == ERROR_SUCCESS) value.data.resize(size);
        if (status != ERROR_MORE_DATA) return status;
        room = std::max(size, 2 * room);
    }
}

// Switches a privilege of the process on, and afterwards back to what it was. One that the user
// does not have shows as the failure of whatever needed it.
class ScopedPrivilege {
public:
    explicit ScopedPrivilege(const char* name) {
        TOKEN_PRIVILEGES wanted{1, {{.Attributes = SE_PRIVILEGE_ENABLED}}};
        DWORD size = 0;
        const bool adjusted =
            OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                             token_.Receive()) &&
            LookupPrivilegeValueA(nullptr, name, &wanted.Privileges[0].Luid) &&
            AdjustTokenPrivileges(token_.Get(), FALSE, &wanted, sizeof before_, &before_, &size);
        if (!adjusted) token_.Reset();
    }
    ~ScopedPrivilege() {
        if (token_) AdjustTokenPrivileges(token_.Get(), FALSE, &before_, 0, nullptr, nullptr);
    }

private:
    KernelHandle token_;
    TOKEN_PRIVILEGES before_{};
};

struct BackupPrivileges {
    ScopedPrivilege backup{"SeBackupPrivilege"};
    ScopedPrivilege restore{"SeRestorePrivilege"};
};

std::string UnusedNameBeside(const std::string& file) {
    for (DWORD number = GetCurrentProcessId();; ++number) {
        std::string name = file + "." + std::to_string(number) + ".tmp";
        if (!FindFile(name)) return name;
    }
}

}  // namespace

LSTATUS OpenRegKey(KeyUse use, std::string_view path, RegistryKey& key) {
    if (path.starts_with('\\')) path.remove_prefix(1);
    const size_t separator = path.find('\\');
    const HKEY root = RootOfName(path.substr(0, separator));
    if (!root) return ERROR_BADKEY;

    const std::string subkey(separator == path.npos ? "" : path.substr(separator + 1));
    if (use != KeyUse::Read &&
        RegOpenKeyExA(root, subkey.c_str(), 0, KEY_ALL_ACCESS, key.Receive()) == ERROR_SUCCESS) {
        return ERROR_SUCCESS;
    }
    // This asks for as many rights as the user has, which may still be enough.
    const LSTATUS status = RegOpenKeyA(root, subkey.c_str(), key.Receive());
    if (status == ERROR_SUCCESS || use != KeyUse::ChangeOrCreate) return status;
    return RegCreateKeyA(root, subkey.c_str(), key.Receive());
}

int32_t RegistryValue::AsInteger() const {
    int32_t number = 0;
    data.copy(reinterpret_cast<char*>(&number), sizeof number);
    return number;
}

LSTATUS ReadRegValue(std::string_view path, const std::string& name, RegistryValue& value) {
    RegistryKey key;
    LSTATUS status = OpenRegKey(KeyUse::Read, path, key);
    if (status == ERROR_SUCCESS) status = QueryWholeValue(key.Get(), name, value);
    if (status != ERROR_SUCCESS) value = {};
    return status;
}

LSTATUS SaveRegKey(HKEY key, const std::string& file) {
    const std::wstring draft = ToWideName(UnusedNameBeside(file)), target = ToWideName(file);
    const BackupPrivileges privileges;
    LSTATUS status = RegSaveKeyW(key, draft.c_str(), nullptr);
    if (status == ERROR_SUCCESS &&
        !MoveFileExW(draft.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        status = GetLastError();
    }
    if (status != ERROR_SUCCESS) DeleteFileW(draft.c_str());
    return status;
}

LSTATUS RestoreRegKey(HKEY key, const std::string& file) {
    const BackupPrivileges privileges;
    return RegRestoreKeyW(key, ToWideName(file).c_str(), REG_FORCE_RESTORE);
}
