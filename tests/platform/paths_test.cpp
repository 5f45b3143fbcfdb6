#include "platform/files/paths.h"
#include "base/scoped.h"
#include "platform/config/config_flags.h"
#include "platform/files/program_folders.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(MakeFullPath, CompletesNames) {
    const struct {
        const char *expected, *base, *name, *extension = "";
        Flags<PathOption> options;
    } cases[] = {
        {R"(C:\Prog\a)", R"(  C:\Prog)", "a"},
        {"C:/Prog/a", "C:/Prog/", "a"},
        {R"(C:\data\x.txt)", R"(C:\Prog\)", R"(..\data\x.txt)"},
        {R"(C:\x)", R"(C:\a\b)", R"(../..\..\x)"},
        {R"(C:\a\...\x)", R"(C:\a)", R"(...\x)"},
        {R"(D:\tmp\a)", R"(D:\work)", R"(\tmp\a)"},
        {"//srv/share/a", R"(D:\work)", "//srv/share/a"},
        {"e:a", R"(D:\work)", "e:a"},
        {R"(D:\work\1:a)", R"(D:\work)", "1:a"},
        {"COM1", R"(D:\work)", "|COM1", "mac"},
        {R"(D:\work\)", R"(D:\work)", ""},
        {"", R"(D:\work)", "", "mac", PathOption::KeepEmpty},
        {R"(C:\my.dir\test.mac)", R"(C:\my.dir)", "test", "mac"},
        {R"(C:\a\test.txt)", R"(C:\a)", "test.txt", "mac"},
        {R"(C:\my.dir\test.mac)", "", R"(C:\my.dir\test.a.b)", "mac", PathOption::ForceExtension},
    };
    for (const auto& [expected, base, name, extension, options] : cases) {
        EXPECT_EQ(MakeFullPath(base, name, extension, options), expected);
    }
}

std::string PathOfLength(size_t length) { return "C:\\" + std::string(length - 3, 'n'); }

TEST(MakeFullPath, PrefixesLongPathsOnce) {
    const std::string prefix = R"(\\?\)";
    EXPECT_EQ(MakeFullPath("", PathOfLength(259)), PathOfLength(259));
    EXPECT_EQ(MakeFullPath("", PathOfLength(260)), prefix + PathOfLength(260));
    EXPECT_EQ(MakeFullPath("", PathOfLength(256), "mac"), prefix + PathOfLength(256) + ".mac");
    EXPECT_EQ(MakeFullPath("", prefix + PathOfLength(2000)), prefix + PathOfLength(2000));
    EXPECT_EQ(MakeFullPath("", PathOfLength(247), "", PathOption::Folder), PathOfLength(247));
    EXPECT_EQ(MakeFullPath("", PathOfLength(248), "", PathOption::Folder),
              prefix + PathOfLength(248));

    const std::string share(300, 's');
    EXPECT_EQ(MakeFullPath("", R"(\\)" + share), R"(\\?\UNC\)" + share);

    const ScopedValue flags(g_ConfigFlags, Config::NoLongPathPrefix);
    EXPECT_EQ(MakeFullPath("", PathOfLength(260)), PathOfLength(260));
}

TEST(MakeFullPath, FailsRatherThanAnswerTheBaseFolder) {
    EXPECT_TRUE(MakeFullPath("C:\\", std::string(520, 'n')));
    EXPECT_FALSE(MakeFullPath("C:\\", std::string(521, 'n')));
    EXPECT_FALSE(MakeFullPath(PathOfLength(600), "n"));
}

TEST(SplitPath, CutsNamesAlikeWithAndWithoutAFolder) {
    const std::string name(59, 'n');
    const struct {
        std::string path, folder, name;
    } cases[] = {
        {R"(C:\a\b.mac)", R"(C:\a\)", "b.mac"},
        {"C:b/c", "C:", "b/c"},
        {R"(a\)", R"(a\)", ""},
        {name + "cut", "", name},
        {"a\\" + name + "cut", "a\\", name},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(SplitPath(expected.path).folder, expected.folder);
        EXPECT_EQ(SplitPath(expected.path).name, expected.name);
    }
}

void SettleAgain() {
    g_ProgramDir.clear();
    SettleProgramFolders();
}

TEST(ProgramFolders, DescribeTheRunningProgram) {
    SettleAgain();
    EXPECT_EQ(g_ExeName, "test_platform.exe");
    EXPECT_TRUE(std::filesystem::exists(GetProgramPath(g_ExeName)));
    EXPECT_EQ(g_StartDir, std::filesystem::current_path().string() + '\\');
    EXPECT_GT(g_ProgramTime, 0);
    EXPECT_LE(g_ProgramTime, std::time(nullptr));
    EXPECT_EQ(CompletePath("a"), g_ProgramDir + "a");
    EXPECT_EQ(CompletePath(""), "");

    const std::string longest(254 - g_ProgramDir.size(), 'n');
    EXPECT_EQ(GetProgramPath(longest), g_ProgramDir + longest);
    EXPECT_EQ(GetProgramPath(longest + 'n'), g_ProgramDir + '?');
}

TEST(ProgramFolders, PreferMakrosToMacrosToTheProgramFolder) {
    SettleAgain();
    const std::string home = g_ProgramDir;
    const ScopeExit tidy([&] {
        for (const char* name : {"Macros", "Makros"}) std::filesystem::remove(home + name);
        SettleAgain();
    });
    EXPECT_EQ(g_MacroDir, home);
    for (const char* name : {"Macros", "Makros"}) {
        std::filesystem::create_directory(home + name);
        SettleAgain();
        EXPECT_EQ(g_LastFolder, home + name);
        EXPECT_EQ(g_MacroDir, home + name + '\\');
    }
}

}  // namespace
