#include "base/scoped.h"
#include "platform/files/file.h"
#include "platform/files/file_doc.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_system.h"
#include "platform/wide_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <vector>

namespace {

using enum File::Access;
using enum File::Creation;
using enum File::Share;

TEST(File, KeepsOrTruncatesAsAsked) {
    const TempFolder folder;
    const std::string path = folder.Write("a", "abcdef");
    File file;
    EXPECT_FALSE(file.Open(folder.Path("missing"), Write, Exclusive));

    ASSERT_TRUE(file.Open(path, ReadWrite, DenyWrite, CreateOrKeep));
    EXPECT_FALSE(File().Open(path, Write, DenyNone));
    EXPECT_TRUE(file.Write(AsBytes("12")));
    EXPECT_EQ(file.GetLength(), 6u);
    uint8_t rest[10];
    EXPECT_EQ(file.Read(rest), 4u);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.Read("a"), "12cdef");

    ASSERT_TRUE(file.Open(path, Write, Exclusive, CreateOrTruncate));
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_FALSE(file.Read(rest));

    ASSERT_TRUE(file.Open(path, Read, Exclusive));
    EXPECT_FALSE(file.Write(AsBytes("x")));
}

// A file that another program reads and lets others write, but not delete, cannot be replaced
// by name: its new content is copied over it once complete, and nothing is left beside it.
TEST(FileReplacement, CopiesOverAFileThatOthersHoldWithoutLettingItGo) {
    const TempFolder folder;
    const std::string path = folder.Write("held", "old content");
    const HANDLE reader =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    FileReplacement replacement(path);
    ASSERT_TRUE(replacement.Create());
    EXPECT_TRUE(replacement.Output().Write(AsBytes("new")));
    EXPECT_TRUE(replacement.Complete());
    CloseHandle(reader);

    EXPECT_EQ(folder.Read("held"), "new");
    std::vector<std::string> names;
    for (FileSearch search(folder.Path("*")); const auto file = search.Next();) {
        if (file->name != "." && file->name != "..") names.push_back(file->name);
    }
    EXPECT_EQ(names, std::vector<std::string>{"held"});
}

class FileDoc : public testing::Test {
protected:
    FileDoc() {
        problems.clear();
        cursorChanges.clear();
        g_FileFeedback = {
            [](FileProblem problem, const std::string&) { problems.push_back(problem); },
            [](bool show) { cursorChanges.push_back(show); }};
    }
    ~FileDoc() override { g_FileFeedback = {}; }

    static inline std::vector<FileProblem> problems;
    static inline std::vector<bool> cursorChanges;
    TempFolder folder;
    FileDocument document;
};

TEST_F(FileDoc, LoadsAndSavesWithAWaitCursorForLargeFiles) {
    for (const size_t size : {0, 200'000, 200'001, 20'000'000}) {
        std::string content(size, 'x');
        if (size > 0) content.back() = 'y';
        cursorChanges.clear();
        document.SetModifiedFlag(true);
        ASSERT_TRUE(document.LoadFile(folder.Write("in", content)));
        EXPECT_TRUE(AsText(document.Buffer()) == content);
        EXPECT_TRUE(document.SaveFile(folder.Path("out"), document.Buffer()));
        EXPECT_FALSE(document.IsModified());
        EXPECT_TRUE(LoadFileToBuffer(folder.Path("out")).Text() == content);
        const std::vector<bool> thrice{true, false, true, false, true, false};
        EXPECT_EQ(cursorChanges, size > 200'000 ? thrice : std::vector<bool>());
    }
    EXPECT_TRUE(problems.empty());
}

TEST_F(FileDoc, StopsAtTheLimit) {
    ASSERT_TRUE(document.LoadFile(folder.Write("a", "abcdef"), {.limit = 2}));
    EXPECT_EQ(AsText(document.Buffer()), "ab");
}

TEST_F(FileDoc, ReportsFailuresAndLosesNothing) {
    using enum FileProblem;
    document.SetModifiedFlag(true);
    EXPECT_FALSE(LoadFileToBuffer(folder.Path("missing"), {.quiet = true}));
    EXPECT_FALSE(document.LoadFile(folder.Path("missing")));
    EXPECT_FALSE(document.SaveFile(folder.Path("no\\folder"), AsBytes("x")));
    EXPECT_EQ(problems, (std::vector{CannotLoad, CannotCreate}));
    EXPECT_TRUE(document.IsModified());
}

TEST_F(FileDoc, ReportsAWriteThatFailsAfterTheFileWasCreated) {
    const ByteView unreadable(reinterpret_cast<const uint8_t*>(0x10), 100);
    document.SetModifiedFlag(true);
    EXPECT_FALSE(document.SaveFile(folder.Path("a"), unreadable));
    EXPECT_EQ(problems, std::vector{FileProblem::CannotWrite});
    EXPECT_TRUE(document.IsModified());
}

TEST_F(FileDoc, AFailedSaveOverAFileLeavesItsOldContent) {
    const ByteView unreadable(reinterpret_cast<const uint8_t*>(0x10), 100);
    const std::string path = folder.Write("kept", "precious");
    EXPECT_FALSE(document.SaveFile(path, unreadable));
    {
        File other;
        ASSERT_TRUE(other.Open(path, Read, DenyWrite));
        EXPECT_FALSE(document.SaveFile(path, AsBytes("new")));
    }
    EXPECT_EQ(problems, (std::vector{FileProblem::CannotWrite, FileProblem::CannotCreate}));
    EXPECT_EQ(folder.Read("kept"), "precious");

    const std::wstring name = ToWideName(path);
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(document.SaveFile(path, AsBytes("new")));
    EXPECT_EQ(GetFileAttributesW(name.c_str()),
              DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
    EXPECT_TRUE(document.SaveFile(path, {}));
    EXPECT_TRUE(document.SaveFile(path, AsBytes("again")));
    EXPECT_EQ(folder.Read("kept"), "again");
    size_t files = 0;
    for (FileSearch search(folder.Path("*")); const auto file = search.Next();) {
        files += !file->IsDotEntry();
    }
    EXPECT_EQ(files, 1u);
}

TEST(FileSystem, ASearchDescribesEachMatch) {
    const TempFolder folder;
    for (const char* name : {"a.txt", "b.txt", "c.mac"}) folder.Write(name, "12345");
    std::set<std::string> names;
    for (FileSearch search(folder.Path("*.txt")); const auto file = search.Next();) {
        names.insert(file->name);
        EXPECT_EQ(file->size, 5u);
        EXPECT_NEAR(file->writeTime, std::time(nullptr), 600);
        EXPECT_FALSE(file->IsFolder());
    }
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(FindFile(folder.Path("*.exe")));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}

TEST(FileSystem, EscapedNamesReachWideFilesOnceAnEscapeWasMade) {
    const ScopedValue mode(g_Utf8Mode, false);
    const TempFolder folder;
    const std::string zhe = "\x1C\x88\x96";
    const std::string path = folder.Path() + zhe;
    std::ofstream(std::filesystem::path(folder.Path()) / L"\x416") << "content";

    EXPECT_FALSE(FindFile(path));
    std::set<std::string> names;
    for (FileSearch search(folder.Path("*"), true); const auto file = search.Next();) {
        names.insert(file->name);
    }
    EXPECT_TRUE(names.contains(zhe));
    EXPECT_EQ(LoadFileToBuffer(path, {.quiet = true}).Text(), "content");

    const std::string sub = path + "dir";
    EXPECT_TRUE(CreateNamedFolder(sub));
    EXPECT_FALSE(MoveNamedFile(folder.Write("plain", "old"), path));
    EXPECT_TRUE(MoveNamedFile(folder.Path("plain"), sub + "\\moved"));
    EXPECT_TRUE(DeleteNamedFile(sub + "\\moved"));
    EXPECT_TRUE(RemoveNamedFolder(sub));
}

}  // namespace
