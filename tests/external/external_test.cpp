// What a macro cannot see of libraries and automation: the end of its run, the IDE's boxes, the
// Data window, the protocol and the settings.

#include <gtest/gtest.h>

#include "base/scoped.h"
#include "interp/hooks.h"
#include "interp/host_tools.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/status_cells.h"
#include "platform/config/protocol.h"
#include "platform/files/program_folders.h"
#include "services/external/path_setting.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

constexpr char kProbe[] = R"(probe = .sample.ProbeObject()
    Decl Fail, "l=ls,()."
    Decl Refuse, "l=l,()."
    Decl Missing, "l,()."
)";

class External : public testing::Test {
protected:
    void Run(const std::string& source) {
        host.Run(source, folder.Path("test.mac"));
        for (const auto& box : host.boxes) ADD_FAILURE() << box.text;
    }

    TestHost host;
    TempFolder folder;
    ScopedValue<std::string> startFolder{g_StartDir, folder.Path()};
};

TEST_F(External, TheEndOfARunLetsALibraryTidyUpAndFreesIt) {
    SetEnvironmentVariableA("SampleCleanedUp", nullptr);
    host.Run(".sample.CountCalls\nAssert 0");
    EXPECT_NE(GetEnvironmentVariableA("SampleCleanedUp", nullptr, 0), 0u);
    EXPECT_EQ(GetModuleHandleA("sample64.dll"), nullptr);
}

TEST_F(External, PariWritesToTheDataWindowAndItsErrorsEndTheCall) {
    Run(R"(Decl pari, "libpari.dll"
        pari.Spell("a"10"b"/)
        Assert pari.Raise("domain error", 21) = -1 AND !Error[1] = 68 AND !Error[2] = 21)");
    EXPECT_EQ(host.dataText, "a\r\nb\r\ndomain error");
}

TEST_F(External, TheDotLibraryOfTheStartFolderNeedNotBePari) {
    std::filesystem::copy_file(g_ProgramDir + "sample64.dll", folder.Path("libpari64.dll"));
    Run(R"(SetDotLib ""
        Assert !DotLib = ")" +
        folder.Path("libpari64.dll") + R"("
        Assert .Same(3) = 3)");
    std::filesystem::remove(folder.Path("libpari64.dll"));
    Run(R"(SetDotLib "")");
}

TEST_F(External, TheViewerIsAskedForItsPath) {
    const ScopedValue hook(g_HostTools.loadViewerLibrary,
                           [] { return g_ProgramDir + "sample64.dll"; });
    Run("Assert .pq.Same(3) = 3");
}

TEST_F(External, ADotSpaceCommandKeepsItsSemicolons) {
    EXPECT_EQ(ExecCommandString(R"([SetDotSpace "text = ""@"""][. a; b][Assert text = "a; b"])"),
              Error::None);
}

TEST_F(External, APathComesFromTheIniFileTheRegistryOrTheDefault) {
    constexpr char kRegistryKey[] = "SOFTWARE\\Quodra";
    const auto setting = [] { return GetPathSetting("TestTool", "tool.txt"); };
    EXPECT_EQ(setting(), std::nullopt);

    folder.Write("Quodra.ini", "[Path]\nTestTool=" + folder.Path("by ini"));
    const std::string byRegistry = folder.Path("by registry");
    RegSetKeyValueA(HKEY_CURRENT_USER, kRegistryKey, "TestTool", REG_SZ, byRegistry.c_str(),
                    byRegistry.size() + 1);
    for (const char* name : {"tool.txt", "by registry", "by ini"}) {
        const std::string path = folder.Write(name, "");
        EXPECT_EQ(setting(), path);
    }
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kRegistryKey, "TestTool");
}

TEST_F(External, ThePoolStartsFromItsSettingInEveryRun) {
    folder.Write("Pool/Answer.mac", "Function Answer()\nReturn 42");
    const std::string source = R"x(Assert Answer() = 42
        AddPool "elsewhere", 0x10
        Assert TryStr("x = Answer()") = 47)x";
    Run(source);
    Run(source);
    EXPECT_EQ(g_Hooks.macroPoolFolder(), folder.Path("Pool"));
}

TEST_F(External, AClassIsFoundAmongTheResources) { Run("Assert Embedded.Answer() = 42"); }

TEST_F(External, AutomationFailuresGoToTheProtocol) {
    folder.Write("Quodra.ini", "[Protocol]\nWriteProtocol=1");
    InitProtocol();
    Run(std::string(kProbe) + R"x(SetBreak 0x20, 0
        probe.Fail(1, "100%s")
        x = TryStr("probe.Missing()"))x");
    folder.Write("Quodra.ini", "");
    InitProtocol();

    const std::string protocol = folder.Read("Quodra.lst");
    for (const char* part :
         {"OleDispatchException von Probe\r\n100%s\r\nprobe.Fail(1, ",
          "OLE-Error 3: GetIDsOfNames(Missing) -> 0x80020006\r\nprobe.Missing()"}) {
        EXPECT_NE(protocol.find(part), protocol.npos) << protocol;
    }
}

TEST(ExternalInIde, CancelInTheBoxOfAFailureStopsTheRun) {
    TestHost host(TestHost::Kind::Ide);
    host.answers = {IDOK, IDCANCEL};
    host.Run(std::string(kProbe) + R"(probe.Refuse(0x80004005)
        probe.Fail(1, "broken")
        Assert 0)");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "OleException 0x80004005\r\n");
    EXPECT_EQ(host.boxes[1].text, "OleDispatchException von Probe\r\nbroken");
    EXPECT_EQ(host.boxes[1].style, UINT{MB_OKCANCEL});
}

}  // namespace
