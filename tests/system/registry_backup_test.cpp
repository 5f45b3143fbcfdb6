#include <algorithm>
#include <span>

#include "platform/files/program_folders.h"
#include "system/system_fixture.h"

namespace {

// Whether the process has each of its privileges switched on.
std::vector<bool> PrivilegeStates() {
    KernelHandle token;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive());
    struct {
        DWORD count;
        LUID_AND_ATTRIBUTES entries[64];
    } privileges{};
    DWORD size;
    GetTokenInformation(token.Get(), TokenPrivileges, &privileges, sizeof privileges, &size);
    std::vector<bool> states;
    for (const auto& entry : std::span(privileges.entries, privileges.count)) {
        states.push_back(entry.Attributes & SE_PRIVILEGE_ENABLED);
    }
    return states;
}

class RegistryBackup : public SystemTest {
protected:
    RegistryBackup() { Check(R"(RegWrite key, "colour", "ultramarine")"); }
    ~RegistryBackup() override { RegDeleteKeyA(HKEY_CURRENT_USER, subkey.c_str()); }

    void Check(const std::string& source) {
        ExpectClean("key = \"HKCU\\" + subkey + "\"\n" + source);
    }

    auto FileCount() const {
        return std::ranges::distance(std::filesystem::directory_iterator(folder.Path()));
    }

    const std::string subkey = "Software\\QuodraBackup" + std::to_string(GetCurrentProcessId());
};

TEST_F(RegistryBackup, ReplacesTheFileAndLeavesThePrivilegesAsTheyWere) {
    const auto before = PrivilegeStates();
    ASSERT_GT(std::ranges::count(before, true), 0);
    folder.Write("key.bak", "old");
    Check("RegSave key, folder + \"key.bak\"\nAssert !Error = 0");
    EXPECT_NE(folder.Read("key.bak").find("colour"), std::string::npos);
    EXPECT_EQ(FileCount(), 1);
    EXPECT_EQ(PrivilegeStates(), before);
}

TEST_F(RegistryBackup, KeepsTheOldFileWithoutThePrivilege) {
    folder.Write("key.bak", "old");
    // The thread gets a token of its own, which the privileges of the process do not reach.
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    Check("RegSave key, folder + \"key.bak\"\nAssert !Error = 0x80070000 + 1314");
    RevertToSelf();
    EXPECT_EQ(folder.Read("key.bak"), "old");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(RegistryBackup, RelativeNamesMeanTheProgramFolder) {
    const std::string name = "key" + std::to_string(GetCurrentProcessId()) + ".bak";
    Check("file = \"" + name + R"("
RegRestore key + "\Sub", file
Assert !Error = 0xFFFFFFFF
RegSave key + "\Sub", file
Assert !Error = 0x80070002, "a restore without a file has made no key"
RegSave key, file
RegRestore key + "\Sub", file
Assert !Error = 0
RegDelete key, "Sub", 1
Assert !Error = 0)");
    EXPECT_TRUE(std::filesystem::remove(g_ProgramDir + name));
}

}  // namespace
