// Runs one test macro as Quodrex would, and tells by its exit code whether the test has passed.
//
//     macro_host [--no-caches | --plan-at-once] topic/behaviour.mac
//
// A test passes if it reaches its end, or an End at its top level, without a message box. A comment
// can ask for a box on its line, by a part of the text and optionally with the answer:
//
//     YesNoBox answer, "Go on?"    ; box: Go on? -> 7
//
// The working folder is a fresh temporary one. Macros that the test calls by a relative name are
// looked for beside it: CallMacro "support\helper".
//
// The first line of output says that the host has started. tests/macros/every_way tells by it a
// run that Wine lost before it began, which it tries again, from one that crashed, which fails.

#include <cstdio>

#include "interp/cache/line_cache.h"
#include "interp/hooks.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "platform/files/file_doc.h"
#include "platform/files/paths.h"
#include "platform/native/exception_guard.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

constexpr const char* kStarted = "macro_host: started";  // As every_way expects it.
constexpr std::string_view kBoxMark = "; box: ";
constexpr std::string_view kAnswerMark = " -> ";

// Where the running macro is. Text without a file counts as the line that has called it.
struct Place {
    std::string path;
    int line = 0;  // From 1.
    std::string text;
};

Place CurrentPlace() {
    const MacroContext* context = g_Run.currentMacro;
    while (context && context->text->Name().empty()) context = context->caller;
    if (!context) return {};
    const FakeEditor source(context->text->Path(), std::string(context->text->View()));
    const int line = source.LineOfOffset(context->place.lineOffset);
    return {source.path, line + 1, source.Line(line)};
}

bool EndsWithEnd(std::string_view line) {
    constexpr std::string_view kEnd = "End";
    return EndsWithNoCase(line, kEnd) &&
           (line.size() == kEnd.size() || !IsIdentifierChar(line[line.size() - kEnd.size() - 1]));
}

class MacroTest : public TestHost {
public:
    explicit MacroTest(std::string path) : path_(std::move(path)) {
        g_MacroSearchDir = SplitPath(path_).folder;
        g_Lifecycle.stopRecording.Add([] { static_cast<MacroTest*>(g_Host)->NoteEndOfRun(); });
    }

    bool Passes() {
        QueueMacroStart({.name = path_});
        if (RunGuarded([] { DispatchRunCommand(RunCommand::Go, QUEUED_MACRO_START); })) {
            Fail(CurrentPlace(), "the interpreter crashed in: " + RunningLineText());
            ExitProcess(1);
        }
        if (passed_ && stoppedAt_) Fail(*stoppedAt_, "the macro stopped early");
        if (passed_) CheckThatAllBoxesCame();
        ShutdownInterpreter();
        return passed_;
    }

    int ShowBox(HWND, const std::string& text, const std::string& caption, UINT) override {
        const Place place = CurrentPlace();
        if (const size_t mark = place.text.find(kBoxMark); mark != place.text.npos) {
            const std::string wish = place.text.substr(mark + kBoxMark.size());
            const size_t arrow = wish.find(kAnswerMark);
            if ((caption + ": " + text).find(wish.substr(0, arrow)) != text.npos) {
                if (place.path == path_) linesWithBox_.insert(place.line);
                return arrow == wish.npos ? IDOK
                                          : std::stoi(wish.substr(arrow + kAnswerMark.size()));
            }
        }
        Fail(place, caption + ": " + text);
        g_Run.Stop();
        return IDCANCEL;
    }

private:
    // Only the last run counts, since StartMacro ends the ones before it.
    void NoteEndOfRun() {
        const std::string line = RunningLineText();
        const bool finished =
            g_Run.currentMacro->CallDepth() == 0 && (line.empty() || EndsWithEnd(line));
        stoppedAt_ = finished ? std::nullopt : std::optional(CurrentPlace());
    }

    void CheckThatAllBoxesCame() {
        const FakeEditor source(path_, std::string(AsText(LoadFileToBuffer(path_).Bytes())));
        for (size_t mark = 0; (mark = source.text.find(kBoxMark, mark)) != source.text.npos;
             ++mark) {
            const int line = source.LineOfOffset(static_cast<int>(mark)) + 1;
            if (!linesWithBox_.contains(line)) Fail({path_, line}, "the box did not appear");
        }
    }

    void Fail(const Place& place, const std::string& message) {
        const std::string& path = place.path.empty() ? path_ : place.path;
        std::printf("%s:%d: %s\n", path.c_str(), place.line, message.c_str());
        std::fflush(stdout);
        passed_ = false;
    }

    const std::string path_;
    bool passed_ = true;
    std::optional<Place> stoppedAt_;
    std::set<int> linesWithBox_;
};

}  // namespace

int main(int argc, char** argv) {
    std::puts(kStarted);
    std::fflush(stdout);
    const std::string_view option = argc == 3 ? argv[1] : "";
    if (option == "--no-caches") g_CacheUse = CacheUse::Off;
    if (option == "--plan-at-once") g_CacheUse = CacheUse::PlanAtOnce;
    if (argc != (g_CacheUse == CacheUse::Normal ? 2 : 3)) {
        std::puts("usage: macro_host [--no-caches | --plan-at-once] <test macro>");
        return 2;
    }
    const std::string path = std::filesystem::absolute(argv[argc - 1]).make_preferred().string();
    const auto startFolder = std::filesystem::current_path();
    const TempFolder workingFolder;
    std::filesystem::current_path(workingFolder.Path());
    const bool passed = MacroTest(path).Passes();
    std::filesystem::current_path(startFolder);
    return passed ? 0 : 1;
}
