// Build > Compile, and the programs that come out of it.
#include "driver.h"

#include "algorithms/crypto/protected_source.h"
#include "sample_icon.h"
#include "support/run_program.h"

namespace {

using namespace std::string_literals;

constexpr char kRuntime[] = "Quodrex64.exe";
constexpr char kCreated[] = "Output file was created:  \"";

std::string Prints(const std::string& text) { return "?\\C\\t \"" + text + "\"\r\n"; }

class Compile : public Ide {
protected:
    Compile() { Install(kRuntime); }

    void OpenDialog() {
        Choose(IDM_BUILD_COMPILE);
        dialog_ = Dialog("Compile");
        ASSERT_TRUE(dialog_) << Describe();
    }

    std::string Field(int id) const { return TextOf(GetDlgItem(dialog_, id)); }
    bool IsTicked(int id) const { return SendDlgItemMessageA(dialog_, id, BM_GETCHECK, 0, 0); }
    bool IsShown(int id) const { return IsWindowVisible(GetDlgItem(dialog_, id)); }

    void Tick(int id, bool ticked) const {
        SendDlgItemMessageA(dialog_, id, BM_SETCHECK, ticked, 0);
        SendMessageA(dialog_, WM_COMMAND, id, reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
    }

    void BuildAndRead(const Texts& boxes) const {
        Click(dialog_, IDC_COMPILE_BUILD);
        for (const std::string& text : boxes) ASSERT_BOX(text, IDOK);
    }

    // What the program prints when it has nothing beside it.
    std::string RunAlone(const std::string& name = "a64.exe") const {
        const TempFolder empty;
        return RunProgram(empty.Write("moved.exe", folder_.Read(name)), "", empty.Path()).output;
    }

    std::string Resource(const char* type, const char* name, const char* file = "a64.exe") const {
        const ModuleHandle program(
            LoadLibraryExA(folder_.Path(file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
        const HRSRC found = FindResourceExA(program.Get(), type, name, LANG_NEUTRAL);
        if (!found) return "none";
        return {static_cast<const char*>(LockResource(LoadResource(program.Get(), found))),
                SizeofResource(program.Get(), found)};
    }

    HWND dialog_ = nullptr;
};

TEST_F(Compile, BuildsSeveralSourcesIntoAProgramThatRunsAlone) {
    const std::string secret = "; Nobody is to read this. " + std::string(200, '-');
    folder_.Write("a name of more than 15 letters.mac", Prints("long,"));
    folder_.Write("lib/locked.ipc", ProtectSource(Prints("locked,"), 1) + '\0');
    folder_.Write("data.txt", "data");
    StartWith(secret + R"(
CallMacro "a name of more than 15 letters"
CallMacro "locked.ipc"
VectReadFile text, "data.txt", -1
?\t text
)");
    Type("?\\C\\t \"unsaved,\"\n");
    OpenDialog();
    Fill(dialog_, IDC_COMPILE_SOURCES,
         Field(IDC_COMPILE_SOURCES) + "\r\n\r\n a name of more than 15 letters.mac \r\n" +
             folder_.Path("lib\\locked.ipc") + "\r\ndata.txt\r\nA.MAC");

    for (const int form : {0, 1, 2, 3}) {
        Tick(IDC_COMPILE_COMPRESS, form & 1);
        Tick(IDC_COMPILE_ENCRYPT, form & 2);
        BuildAndRead({kCreated + folder_.Path("a64.exe") + '"'});
        EXPECT_EQ(RunAlone(), "unsaved,long,locked,data") << form;
        EXPECT_TRUE(Contains(Resource(RT_RCDATA, "A.MAC"), "\0Xtv"s + std::to_string(form)));
        EXPECT_EQ(Contains(folder_.Read("a64.exe"), secret), form == 0);
    }
    EXPECT_EQ(Resource(RT_RCDATA, "STARTMACRO"), "a.mac");
    Close(dialog_, IDCANCEL);
    EXPECT_FALSE(folder_.Has("a.xtp"));
}

TEST_F(Compile, AddsAnIconAndPassesOverADamagedOne) {
    folder_.Write("b.ico", IconHeader(2) + IconEntry(3, 38) + IconEntry(3, 41) + "onetwo");
    StartWith(Prints("ran"));
    OpenDialog();
    Click(dialog_, IDC_COMPILE_BROWSE);
    const HWND browser = Dialog("Icon");
    ASSERT_SOON(TextOf(FieldOf(browser)), "a.ico");
    FillAndConfirm(browser, "b.ico");
    ASSERT_SOON(Field(IDC_COMPILE_ICON), folder_.Path("b.ico"));

    BuildAndRead({kCreated});
    EXPECT_EQ(Resource(RT_ICON, MAKEINTRESOURCEA(2)), "two");
    const char* const group = MAKEINTRESOURCEA(128);
    EXPECT_EQ(Resource(RT_GROUP_ICON, group),
              IconHeader(2) + IconFormat(3) + "\1\0"s + IconFormat(3) + "\2\0"s);
    EXPECT_EQ(RunAlone(), "ran");

    folder_.Write("b.ico", "\0\0\1"s);
    BuildAndRead({kCreated});
    EXPECT_EQ(Resource(RT_GROUP_ICON, group), Resource(RT_GROUP_ICON, group, kRuntime));
    EXPECT_EQ(RunAlone(), "ran");
    Close(dialog_, IDCANCEL);
}

TEST_F(Compile, SaysWhyABuildFails) {
    folder_.Write("other/a.mac", "");
    StartWith("End");
    OpenDialog();
    const std::string counted = "1 Errors while creating output file  \"out.exe\"";
    const struct {
        const char* sources;
        const char* output;
        Texts boxes;
        bool leavesOutput;
    } cases[] = {
        {"\r\na.mac", "out.exe", {"must name the main macro"}, false},
        {"no.mac", "out.exe", {"Cannot load source file  \"no.mac\""}, false},
        {"a.mac", "no\\out.exe", {"Cannot create  \"no\\out.exe\""}, false},
        {"a.mac", "A.mac", {"Cannot create  \"A.mac\""}, false},
        {"a.mac\r\nno.mac", "out.exe", {"Cannot load source file  \"no.mac\"", counted}, true},
        {"a.mac\r\nother\\a.mac", "out.exe", {"Fehler beim Erstellen!", counted}, true},
    };
    for (const auto& [sources, output, boxes, leavesOutput] : cases) {
        Fill(dialog_, IDC_COMPILE_SOURCES, sources);
        Fill(dialog_, IDC_COMPILE_OUTPUT, output);
        BuildAndRead(boxes);
        EXPECT_EQ(folder_.Has("out.exe"), leavesOutput) << sources;
    }
    EXPECT_EQ(folder_.Read("a.mac"), "End");

    Fill(dialog_, IDC_COMPILE_SOURCES, "a.mac");
    folder_.Write(kRuntime, "This is no program.");
    Click(dialog_, IDC_COMPILE_BUILD);
    EXPECT_EQ(TextOf(Box(counted)), "Error");
    ASSERT_BOX(counted, IDOK);

    DeleteFileA(folder_.Path(kRuntime).c_str());
    BuildAndRead({"Cannot find  \"" + folder_.Path(kRuntime) + '"'});
    Close(dialog_, IDCANCEL);
    OpenDialog();
    EXPECT_FALSE(IsShown(IDC_COMPILE_64BIT));
    BuildAndRead({"Cannot find  \"" + folder_.Path("Quodrex.exe") + '"'});
    Close(dialog_, IDCANCEL);
}

TEST_F(Compile, ProposesTheMacrosOfTheLastRunAndKeepsItsSettings) {
    const std::string sources = folder_.Path("a.mac") + "\r\n" + folder_.Write("b.mac", "End");
    StartWith("CallMacro \"b\"\n");
    Choose(IDM_DEBUG_GO);
    ASSERT_SOON(Contains(Title(), "Stop"), true);
    OpenDialog();
    EXPECT_EQ(Field(IDC_COMPILE_SOURCES), sources);
    EXPECT_TRUE(IsTicked(IDC_COMPILE_ENCRYPT) && IsTicked(IDC_COMPILE_COMPRESS));
    EXPECT_FALSE(IsShown(IDC_COMPILE_CUSTOM));

    Tick(IDC_COMPILE_64BIT, false);
    EXPECT_EQ(Field(IDC_COMPILE_OUTPUT), folder_.Path("a.exe"));
    Fill(dialog_, IDC_COMPILE_OUTPUT, "mine.exe");
    Tick(IDC_COMPILE_64BIT, true);
    Tick(IDC_COMPILE_ENCRYPT, false);
    Close(dialog_, IDCANCEL);

    OpenDialog();
    Tick(IDC_COMPILE_SAVE, true);
    Close(dialog_, IDCANCEL);
    EXPECT_EQ(folder_.Read("a.xtp"),
              sources + "\r\n<ICON>\r\n<OUT>mine.exe\r\n<ENCRYPT>0\r\n<COMPRESS>1\r\n<64Bit>1\r\n");
}

TEST_F(Compile, OpensWithTheProjectFileAsFarAsItIsSound) {
    MoveFileA(folder_.Path(kRuntime).c_str(), folder_.Path("own.exe").c_str());
    folder_.Write("a.xtp", "a.mac\r\n<OUT>tool.exe\r\n<COMPRESS>0\r\n<HOST>own.exe\r\n");
    StartWith(Prints("ran"));
    OpenDialog();
    EXPECT_TRUE(IsTicked(IDC_COMPILE_CUSTOM) && !IsTicked(IDC_COMPILE_COMPRESS));
    BuildAndRead({kCreated});
    EXPECT_EQ(RunAlone("tool.exe"), "ran");
    Close(dialog_, IDCANCEL);

    folder_.Write("a.xtp", "a.mac\r\n<OUT>kept.exe\r\n<ICON x.ico");
    Choose(IDM_BUILD_COMPILE);
    ASSERT_BOX("The project file is damaged", IDOK);
    dialog_ = Dialog("Compile");
    EXPECT_EQ(Field(IDC_COMPILE_OUTPUT), "kept.exe");
    Close(dialog_, IDCANCEL);
}

}  // namespace
