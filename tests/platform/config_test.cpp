#include "platform/config/ini_file.h"
#include "platform/config/protocol.h"
#include "platform/config/settings.h"
#include "platform/files/program_folders.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Makes a folder of its own the one in which the program was started.
class Configuration : public testing::Test {
protected:
    Configuration() {
        SettleProgramFolders();
        realStartDir = std::exchange(g_StartDir, folder.Path());
    }
    ~Configuration() override {
        g_StartDir = realStartDir;
        InitProtocol();
    }

    Settings SettingsWith(const std::string& key, const std::string& value) {
        ProgramIni().WriteString("Settings", key, value);
        return ReadSettings();
    }

    TempFolder folder;
    std::string realStartDir;
};

TEST_F(Configuration, TheIniFileLiesInTheStartFolderOrElseBesideTheProgram) {
    EXPECT_EQ(MakeIniPath(), folder.Path("Quodra.ini"));
    g_StartDir.clear();
    EXPECT_EQ(MakeIniPath(), g_ProgramDir + "Quodra.ini");
}

TEST_F(Configuration, IniValuesHaveAnyLength) {
    const IniFile ini(folder.Path("other.ini"));
    for (const size_t length : {0, 254, 255, 256, 20000}) {
        const std::string value(length, 'v');
        ASSERT_TRUE(ini.WriteString("S", "key", value));
        EXPECT_EQ(ini.GetString("S", "KEY", "fallback"), value);
    }
    ini.WriteInt("S", "number", -7);
    ini.DeleteKey("S", "key");
    EXPECT_EQ(ini.GetString("S", "key", "fallback"), "fallback");
    EXPECT_EQ(ini.GetInt("S", "number", 0), -7);
}

TEST_F(Configuration, IniNumbersAreDecimalOrHexadecimal) {
    const std::pair<const char*, int32_t> cases[] = {
        {"32768", 0x8000}, {"0x8000", 0x8000}, {"0XFFFFFFFE", -2}, {"010", 10}, {"word", 0}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(SettingsWith("ConfigFlags", text).configFlags.Bits(), uint32_t(value)) << text;
    }
}

TEST_F(Configuration, TheCallStackSizeIsClamped) {
    EXPECT_EQ(ReadSettings().callStackSize, 65);
    const std::pair<const char*, int> cases[] = {
        {"0", 32}, {"-5", 32}, {"999", 1000}, {"5000", 1001}, {"2147483647", 1001}};
    for (const auto& [text, size] : cases) {
        EXPECT_EQ(SettingsWith("CallStack", text).callStackSize, size) << text;
    }
}

TEST_F(Configuration, TheDialogColourIsNeverTooDark) {
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    const COLORREF builtIn = RGB(236, 233, 216);
    EXPECT_EQ(ReadSettings().dialogColor, system);
    const std::pair<const char*, COLORREF> cases[] = {{"1", builtIn},
                                                      {"-2", builtIn},
                                                      {"-1", system},
                                                      {"0x3F3F3F", system},
                                                      {"0x404040", 0x404040}};
    for (const auto& [text, color] : cases) {
        EXPECT_EQ(SettingsWith("DialogColor", text).dialogColor, color) << text;
    }
}

TEST_F(Configuration, TheProtocolIsOffByDefault) {
    InitProtocol();
    ProtocolWrite("lost");
    EXPECT_FALSE(folder.Has("Quodra.lst"));
}

TEST_F(Configuration, TheProtocolOnlyGrows) {
    folder.Write("Quodra.ini", "[Protocol]\r\nWriteProtocol=1\r\nDeleteOnStart=1\r\n");
    folder.Write("Quodra.lst", "earlier\r\n");
    InitProtocol();
    SetLastError(ERROR_ACCESS_DENIED);
    ProtocolWrite("%s%n");
    ProtocolWriteRaw("plain");
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});

    std::string log = folder.Read("Quodra.lst");
    std::ranges::replace_if(
        log, [](char c) { return c >= '0' && c <= '9'; }, '#');
    EXPECT_EQ(log, "earlier\r\n##.##.####, ##:##:##.###: %s%n\r\nplain\r\n");
}

}  // namespace
