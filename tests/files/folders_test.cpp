#include "services/files/folders/folders.h"

#include <gtest/gtest.h>

#include "services/files/folders/network_shares.h"
#include "support/temp_folder.h"

namespace {

// The guard is tested by itself: were it broken, a real call would empty a drive.
TEST(DeleteDirectory, RefusesRootsHoweverTheyAreSpelled) {
    for (const char* path : {"", "C:", R"(C:\)", R"(C:\.)", R"(C:\\)", R"(C:\x\..)", R"(C:\..\..)",
                             R"(C:\x\..\)", R"(C:\ )", R"(C:\...)", R"(C:\NUL)", "C:/x", "x",
                             R"(\x)", R"(\\server\share\x)", R"(\\?\C:\x)"}) {
        EXPECT_EQ(DeletablePath(path), std::nullopt) << path;
    }
    EXPECT_EQ(DeletablePath(R"(C:\x\..\y\)"), LR"(\\?\C:\y)");
}

TEST(DeleteDirectory, NeverEntersALink) {
    const auto links = std::filesystem::absolute(LINKS_PATH).make_preferred();
    ASSERT_TRUE(std::filesystem::exists(links / "tree/inner/kept"));
    for (const char* name : {"tree", "outer"}) {
        // Whether the link itself goes is not asked: Wine tries to remove its target instead.
        DeleteDirectory((links / name).string(), DeleteOption::Contents);
        EXPECT_TRUE(std::filesystem::exists(links / "target/kept")) << name;
    }
}

TEST(FindFileInTree, LooksIntoTheFolderBeforeThoseBelow) {
    const TempFolder folder;
    folder.Write("a\\both", "");
    const std::string top = folder.Write("both", ""), deep = folder.Write("b\\c\\deep", "");
    EXPECT_EQ(FindFileInTree("both", folder.Path(), TreeDepth::Subfolders), top);
    EXPECT_EQ(FindFileInTree("deep", folder.Path("b"), TreeDepth::Subfolders), deep);
    EXPECT_EQ(FindFileInTree("deep", folder.Path(), TreeDepth::Subfolders), deep);
    EXPECT_EQ(FindFileInTree("deep", folder.Path(), TreeDepth::Flat), std::nullopt);
    EXPECT_EQ(FindFileInTree("both", folder.Path("b"), TreeDepth::Subfolders), std::nullopt);
}

// There is no network to ask here, so these test the question and the use of the answer.
TEST(NetworkShares, AreAskedForByAServerWithoutAShare) {
    for (const char* pattern : {R"(\\srv)", R"(\\srv\)", R"(\\srv/*)", R"(\\srv\*.*)"}) {
        EXPECT_EQ(ServerOfPattern(pattern), R"(\\srv)") << pattern;
    }
    for (const char* pattern : {R"(\\srv\share\*)", R"(\\srv*)", R"(\\?\C:\*)", R"(\srv)"}) {
        EXPECT_EQ(ServerOfPattern(pattern), std::nullopt) << pattern;
    }
    EXPECT_TRUE(ParseNetworkPlace(R"(\\@)").isTop);
    EXPECT_EQ(ParseNetworkPlace(R"(\\srv)").name, R"(\\srv)");
    EXPECT_EQ(ParseNetworkPlace(R"(\\@p@)").scope, DWORD{RESOURCE_CONNECTED});

    const NetworkPlace domain = ParseNetworkPlace(R"(\\@Q@OFFICE)");
    EXPECT_EQ(domain.displayType, DWORD{RESOURCEDISPLAYTYPE_DOMAIN});
    EXPECT_EQ(domain.provider, "Microsoft Windows Network");
    EXPECT_EQ(domain.name, "OFFICE");
}

TEST(NetworkShares, ListDisksAndContainersOnly) {
    char name[] = R"(\\SRV\data)";
    const auto listed = [&](DWORD type, DWORD usage) {
        return NetworkEntryName({.dwType = type, .dwUsage = usage, .lpRemoteName = name},
                                R"(\\srv)", "\\");
    };
    EXPECT_EQ(listed(RESOURCETYPE_DISK, RESOURCEUSAGE_CONNECTABLE), "data\\");
    EXPECT_EQ(listed(RESOURCETYPE_ANY, RESOURCEUSAGE_CONTAINER), name);
    EXPECT_EQ(listed(RESOURCETYPE_PRINT, RESOURCEUSAGE_CONNECTABLE), std::nullopt);
}

}  // namespace
