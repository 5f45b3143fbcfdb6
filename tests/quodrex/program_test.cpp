// Drives copies of the delivered Quodrex64.exe. The macros tell what they are by message boxes.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "algorithms/crypto/protected_source.h"
#include "algorithms/gzip/gzip.h"
#include "platform/handle.h"
#include "support/temp_folder.h"

namespace {

using namespace std::string_literals;
using Boxes = std::vector<std::string>;

std::string Says(const std::string& text) {
    return "MsgBox \"" + text + "\" + !StrResult\r\nEnd\r\n";
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

HWND FindBox(DWORD process) {
    for (HWND box = nullptr; (box = FindWindowExA(nullptr, box, "#32770", nullptr));) {
        DWORD owner = 0;
        GetWindowThreadProcessId(box, &owner);
        if (owner == process && IsWindowVisible(box)) return box;
    }
    return nullptr;
}

class Quodrex : public testing::Test {
protected:
    Quodrex() { Install("Quodrex64.exe"); }

    void Install(const char* name, const std::map<std::string, std::string>& resources = {}) {
        program = folder.Path(name);
        ASSERT_TRUE(CopyFileA(QUODREX_PATH, program.c_str(), FALSE));
        if (resources.empty()) return;
        const HANDLE update = BeginUpdateResourceA(program.c_str(), FALSE);
        for (auto [key, bytes] : resources) {
            UpdateResourceA(update, MAKEINTRESOURCEA(10), key.c_str(), 0, bytes.data(),
                            bytes.size());
        }
        ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
    }

    // Confirms every box and gives their texts.
    Boxes Run(const std::string& arguments = {}) {
        constexpr int kTextControl = 0xFFFF;
        constexpr int kPollMs = 10;
        constexpr int kMaxPolls = 3000;

        std::string line = '"' + program + "\" " + arguments;
        STARTUPINFOA startup{sizeof startup};
        PROCESS_INFORMATION started{};
        EXPECT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.Path().c_str(), &startup, &started));
        const KernelHandle process(started.hProcess), thread(started.hThread);

        Boxes boxes;
        for (int poll = 0; WaitForSingleObject(process.Get(), kPollMs) == WAIT_TIMEOUT; ++poll) {
            if (poll == kMaxPolls) TerminateProcess(process.Get(), 1);
            const HWND box = FindBox(started.dwProcessId);
            if (!box) continue;
            boxes.push_back(TextOf(GetDlgItem(box, kTextControl)));
            if (boxes.size() == 1 && atFirstBox) atFirstBox(process.Get(), boxes[0]);
            SendMessageA(box, WM_COMMAND, IDOK, 0);
            while (IsWindowVisible(box)) Sleep(1);
        }
        DWORD exitCode = 1;
        GetExitCodeProcess(process.Get(), &exitCode);
        EXPECT_EQ(exitCode, 0u);
        return boxes;
    }

    TempFolder folder;
    std::string program;
    std::function<void(HANDLE process, const std::string& text)> atFirstBox;
};

TEST_F(Quodrex, RunsWhatItsCommandLineNames) {
    folder.Write("my macro.mac", Says("top ") + "Label go\r\n" + Says("go "));
    EXPECT_EQ(Run("\"my macro|go|two words\""), Boxes{"go two words"});
    EXPECT_EQ(Run("my macro?" + std::string(600, 'x')), Boxes{"top " + std::string(511, 'x')});
    EXPECT_EQ(Run(":StartMacro \"my macro\", \"go\""), Boxes{"go "});
    EXPECT_EQ(Run(":MsgBox \"cut\"" + std::string(520, ' ') + "+ \"!\""), Boxes{});
    EXPECT_EQ(Run("missing"), Boxes{folder.Path("missing.mac")});
}

TEST_F(Quodrex, SearchesItsFolderForAStartMacro) {
    EXPECT_EQ(Run(), Boxes{});
    folder.Write("one.mac", Says("one"));
    EXPECT_EQ(Run(), Boxes{"one"});
    folder.Write("two.mac", Says("two"));
    EXPECT_EQ(Run(), Boxes{});
    folder.Write("Run.mac", Says("run"));
    EXPECT_EQ(Run("?!"), Boxes{"run!"});
    folder.Write("Quodra.ini", "[Path]\r\nRun=two\r\n");
    EXPECT_EQ(Run(), Boxes{"two"});
    folder.Write("Quodrex64.mac", Says("own"));
    EXPECT_EQ(Run(), Boxes{"own"});
    EXPECT_EQ(Run("one"), Boxes{"one"});

    Install("tool.exe");
    folder.Write("tool.mac", Says("tool "));
    EXPECT_EQ(Run("one"), Boxes{"tool one"});
    EXPECT_EQ(Run("*?one"), Boxes{"one"});
}

TEST_F(Quodrex, RunsTheMacrosThatItCarries) {
    const std::string trailer = "\0Xtv2\0\0\0\0"s;
    const std::string main = "CallMacro \"part\"\r\nEnd\r\nLabel Start\r\n" + Says("start ");
    Install("built.exe", {{"STARTMACRO", "MAIN.MAC"},
                          {"MAIN.MAC", ProtectSource(main, 1) + trailer},
                          {"PART.MAC", Says("part ") + trailer}});
    EXPECT_EQ(Run("plain text"), Boxes{"part plain text"});
    EXPECT_EQ(Run("|Start*two words"), Boxes{"start two words"});

    Install("single.exe", {{"MACRO", Says("macro")}, {"SINGLE.MAC", Says("named")}});
    EXPECT_EQ(Run(), Boxes{"macro"});
}

TEST_F(Quodrex, ReadsTheDataFilesThatItCarries) {
    const std::string trailer = "\0Xtv3\x0A\0\0\0"s;
    const std::string packed(AsText(GzipBuffer(AsBytes("0123456789"))));
    folder.Write("a name of some length.bin", "on disk");
    Install("built.exe", {{"A NAME OF SOME LENGTH.BIN", ProtectSource(packed, 1) + trailer},
                          {"DAMAGED", packed.substr(0, packed.size() - 3) + trailer},
                          {"MACRO", R"(
        name = "a name of some length.bin"
        VectReadFile text, name, -1
        Assert text = "on disk"
        VectReadFile text, name, 0, 0, -1
        Assert text = "0123456789"
        VectReadFile text, "C:\elsewhere\" + name, 4, 3
        Assert text = "3456" AND !FileError = 0
        VectReadFile text, name, 4, 11, -2
        Assert text = "" AND !FileError = 1
        VectReadFile text, "damaged", 0, 0, -3
        Assert !FileError = 2
        VectReadFile text, "damaged"
        Assert !StrResult = "unexpected end" AND text = "0123456789" AND !FileError = 1
        MsgBox "done")"}});
    EXPECT_EQ(Run(), Boxes{"done"});
}

TEST_F(Quodrex, ShowsAnErrorAndWritesItToTheProtocol) {
    folder.Write("Quodra.ini", "[Protocol]\r\nWriteProtocol=1\r\n");
    EXPECT_EQ(Run(":Bad %s | MsgBox \"not reached\""),
              Boxes{"Syntax Error: Unknown command\n\nBad %s"});
    EXPECT_TRUE(folder.Read("Quodra.lst").ends_with("Syntax Error: Unknown command\r\nBad %s\r\n"));
}

TEST_F(Quodrex, SurvivesAFatalExceptionLongEnoughToTell) {
    // The macro reveals where a page of its own memory is, which is then taken away from it.
    folder.Write("crash.mac",
                 "s = \"x\" | Loop 16 | s += s | EndLoop\r\n"
                 "MsgBox #(&s + 0x8000)\r\ncopy = s\r\nMsgBox \"not reached\"\r\n");
    atFirstBox = [](HANDLE process, const std::string& address) {
        DWORD before = 0;
        EXPECT_TRUE(VirtualProtectEx(process, reinterpret_cast<void*>(std::stoull(address)), 1,
                                     PAGE_NOACCESS, &before));
    };
    const Boxes boxes = Run("crash");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1],
              "Bei Ausf\xFChrung der Zeile\r\n>> copy = s <<\r\nist ein Ausnahmefehler aufgetreten "
              "!\r\nDie Anwendung muss daher beendet werden.");
}

// A macro thread posts Esc to the interpreter thread while both call functions that neither has
// seen yet, and then goes on calling while the run stops. Each run must end by itself, quietly.
TEST_F(Quodrex, EndsEveryRunThatAMacroThreadStops) {
    constexpr int kRuns = 200;
    constexpr int kAtOnce = 4;
    constexpr DWORD kWatchdogMs = 10000;
    constexpr DWORD kPollMs = 20;
    constexpr int kFunctionPairs = 400;

    std::string macro = R"mac(Decl GetCurrentThreadId, "u,kernel32"
Decl PostThreadMessageA, "l=ullp,user32"
tid_main = GetCurrentThreadId()
go = 0
w = 0
StrExecute "Stopper(20)", status, -2
Loop
    BreakLoop go
EndLoop
x = F400(1)
Loop
    x = Deep(50)
EndLoop
End

Function Stopper(ms)
    go = 1
    w = G400(1)
    Pause ms
    PostThreadMessageA(tid_main, 256, 27, 0)
    Loop
        w = Deep(20)
    EndLoop
    Return 0

Function Deep(k)
    Local v
    v = k
    If k <= 0
        Return 0
    EndIf
    Return Deep(k - 1) + 1
)mac";
    for (int k = 1; k <= kFunctionPairs; ++k) {
        for (const char* name : {"F", "G"}) {
            macro +=
                "Function " + (name + std::to_string(k)) + "(a)\nLocal b\nb = a + 1\nReturn b\n";
        }
    }
    folder.Write("stop.mac", macro);

    int quiet = 0;
    for (int started = 0; started < kRuns; started += kAtOnce) {
        std::vector<PROCESS_INFORMATION> runs(kAtOnce);
        for (PROCESS_INFORMATION& run : runs) {
            std::string line = '"' + program + "\" stop";
            STARTUPINFOA startup{sizeof startup};
            ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                       folder.Path().c_str(), &startup, &run));
        }
        for (PROCESS_INFORMATION& run : runs) {
            const KernelHandle process(run.hProcess), thread(run.hThread);
            bool showedBox = false;
            for (DWORD waited = 0; !showedBox && waited < kWatchdogMs; waited += kPollMs) {
                if (WaitForSingleObject(process.Get(), kPollMs) == WAIT_OBJECT_0) break;
                showedBox = FindBox(run.dwProcessId) != nullptr;
            }
            const bool ended = WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0;
            if (!ended) TerminateProcess(process.Get(), 1);
            WaitForSingleObject(process.Get(), INFINITE);
            DWORD exitCode = 1;
            GetExitCodeProcess(process.Get(), &exitCode);
            if (ended && !showedBox && exitCode == 0) ++quiet;
        }
    }
    EXPECT_EQ(quiet, kRuns);
}

}  // namespace
