/*
 * Turns the steps of a test into window messages and reads the answers from the windows. Start
 * must come first: it puts the process into the job and sets main_, from which Frame and Editor
 * find the active document. Input is mostly posted and so handled in order, while reading and
 * selecting use sent messages, which overtake what is still queued; Settle or a wait has to stand
 * between the two. Waits for windows, titles and the program's own exit go through WaitUntil,
 * which polls.
 */
#include "driver.h"

#include <algorithm>

#include "platform/config/ini_file.h"
#include "platform/gui/edit_messages.h"

namespace {

constexpr DWORD kPatienceMs = 30'000;
constexpr char kDialogClass[] = "#32770";

std::string ClassOf(HWND window) {
    char name[MAX_PATH];
    return std::string(name, GetClassNameA(window, name, sizeof name));
}

// Serves both EnumWindows and EnumChildWindows. TRUE keeps the enumeration going to its end.
BOOL CALLBACK Collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    // Without a parent, EnumChildWindows would list the top-level windows of the whole desktop.
    // With one, it also goes down to grandchildren.
    if (parent) EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND ChildOfClass(HWND parent, const char* windowClass) {
    return parent ? FindWindowExA(parent, nullptr, windowClass, nullptr) : nullptr;
}

std::string LabelsOf(HWND dialog) {
    std::string labels;
    for (const HWND child : ChildrenOf(dialog)) {
        if (ClassOf(child) == "Static") labels += TextOf(child);
    }
    return labels;
}

// "a.mac *  2-01" gives "a.mac". A title without a space is kept whole, since substr takes npos as
// the rest; a name with a space would be cut.
std::string DocumentOf(const std::string& title) { return title.substr(0, title.find(' ')); }

}  // namespace

// One failure has cost its time already, and what follows it says little.
bool WaitUntil(const std::function<bool()>& condition) {
    const ULONGLONG deadline = GetTickCount64() + (testing::Test::HasFailure() ? 0 : kPatienceMs);
    // The condition is tested before the clock, so it gets one chance even when no patience is
    // left.
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(5);
    }
    return true;
}

std::string TextOf(HWND window) {
    // WM_GETTEXT, because GetWindowText does not fetch the text of a control in another process.
    // The text may change between the two messages, so the string is cut to what was really
    // copied.
    std::string text(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), '\0');
    text.resize(
        SendMessageA(window, WM_GETTEXT, text.size() + 1, reinterpret_cast<LPARAM>(text.data())));
    return text;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// Expects bare line feeds: a CR LF in the input would come out as CR CR LF.
std::string WithCrLf(std::string_view text) {
    std::string result;
    for (const char c : text) result += c == '\n' ? "\r\n" : std::string(1, c);
    return result;
}

// The constructor runs before SetUp, which lets IdeOnBothControls take the editor library away
// again.
Ide::Ide() : job_(CreateJobObjectA(nullptr, nullptr)) {
    Install("Quodra.exe");
    Install(kEditorLibrary);
}

void Ide::TearDown() {
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT && !HasFailure()) {
        // A modal box disables the window that owns it, so an enabled main window means that no
        // box is open.
        EXPECT_TRUE(IsWindowEnabled(main_)) << "a box has been left unanswered" << Describe();
    }
    TerminateJobObject(job_.Get(), EXIT_FAILURE);
    WaitForSingleObject(process_.Get(), kPatienceMs);
}

void Ide::Install(const std::string& name) {
    EXPECT_TRUE(CopyFileA((DIST_DIR "/" + name).c_str(), folder_.Path(name).c_str(), FALSE))
        << name;
}

void Ide::Start(const std::string& arguments) {
    std::string line = '"' + folder_.Path("Quodra.exe") + "\" " + arguments;
    STARTUPINFOA startup{.cb = sizeof startup};
    PROCESS_INFORMATION started;
    // Suspended until it is in the job, so that it cannot start a process of its own outside it.
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                               nullptr, folder_.Path().c_str(), &startup, &started));
    process_.Reset(started.hProcess);
    AssignProcessToJobObject(job_.Get(), process_.Get());
    ResumeThread(KernelHandle(started.hThread).Get());
    ASSERT_SOON(TopWindows("QuodraMainFrame").size(), 1u);
    main_ = TopWindows("QuodraMainFrame").front();
}

void Ide::WaitForExit() {
    ASSERT_SOON(WaitForSingleObject(process_.Get(), 0), WAIT_OBJECT_0);
    // Stays a failure if the code cannot be read.
    DWORD exitCode = EXIT_FAILURE;
    GetExitCodeProcess(process_.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

void Ide::Exit() {
    Choose(IDM_EXIT);
    WaitForExit();
}

void Ide::StartWith(std::string_view macro) {
    // Must be written before the start, or the program would run the macro that it is given on the
    // command line.
    IniFile(folder_.Path("Quodra.ini")).WriteInt("StartOptions", "ExecuteMacro", 0);
    Start(folder_.Write("a.mac", WithCrLf(macro)));
    ASSERT_SOON(Title(), "a.mac   1-01");
}

void Ide::Choose(UINT command) const { PostMessageA(main_, WM_COMMAND, command, 0); }

void Ide::Press(UINT key) const { PostMessageA(Editor() ? Editor() : main_, WM_KEYDOWN, key, 0); }

void Ide::ChooseFromContextMenu(std::string_view keys) const {
    const HWND editor = Editor();
    PostMessageA(editor, WM_RBUTTONUP, 0, MAKELPARAM(-1, -1));
    for (const char key : keys) PostMessageA(editor, WM_CHAR, key, 0);
}

// Twice, because a key that is taken from the queue puts its character at the end of it.
void Ide::Settle() const {
    const HWND bar = GetDlgItem(main_, IDM_VIEW_STATUS_BAR);
    // Expects a visible status bar. Hiding and showing it are two commands at the end of the
    // queue, and seeing each take effect proves that what was posted earlier has been handled. The
    // bar ends as it was.
    for (const bool shown : {false, true}) {
        Choose(IDM_VIEW_STATUS_BAR);
        ASSERT_SOON(IsWindowVisible(bar) != FALSE, shown);
    }
}

void Ide::Type(std::string_view text) const {
    for (const char c : text) {
        if (c == '\n') {
            Press(VK_RETURN);
            // Enter goes in as a key, whose character joins the queue later. Without this wait,
            // the letters that follow would overtake the line break.
            Settle();
        } else {
            // The cast keeps a character such as 0xFC from being extended to a negative number.
            PostMessageA(Editor(), WM_CHAR, static_cast<uint8_t>(c), 0);
        }
    }
    Settle();
}

void Ide::AnswerFileDialog(const std::string& name) const {
    // FieldOf serves as the condition here: any dialog that shows a text field will do, whatever
    // its caption.
    FillAndConfirm(FindDialog(FieldOf), name);
}

void Ide::Open(const std::string& name) const {
    Choose(IDM_FILE_OPEN);
    AnswerFileDialog(folder_.Path(name));
    Settle();
}

void Ide::SaveAs(const std::string& name) const {
    Choose(IDM_FILE_SAVE_AS);
    AnswerFileDialog(folder_.Path(name));
    Settle();
}

HWND Ide::Frame() const {
    return reinterpret_cast<HWND>(
        SendMessageA(ChildOfClass(main_, "MDIClient"), WM_MDIGETACTIVE, 0, 0));
}

HWND Ide::Editor() const { return GetWindow(Frame(), GW_CHILD); }

std::pair<int, int> Ide::Selection() const {
    // Both ends are packed into 16 bits each, so this holds for positions up to 65535.
    const LRESULT both = SendMessageA(Editor(), EM_GETSEL, 0, 0);
    return {LOWORD(both), HIWORD(both)};
}

void Ide::Select(int start, int end) const { SendMessageA(Editor(), EM_SETSEL, start, end); }

void Ide::GoToLine(int line) const {
    // The message counts lines from 0, the title from 1.
    const auto start = static_cast<int>(SendMessageA(Editor(), EM_LINEINDEX, line - 1, 0));
    Select(start, start);
}

std::string Ide::TitleOf(HWND frame) const {
    std::string title = TextOf(frame);
    std::ranges::replace(title, '\xA0', '~');
    return title;
}

std::vector<HWND> Ide::Frames() const {
    std::vector<HWND> frames = ChildrenOf(main_);
    std::erase_if(frames, [](HWND window) { return ClassOf(window) != "QuodraChildFrame"; });
    return frames;
}

Texts Ide::Documents() const {
    Texts names;
    for (const HWND frame : Frames()) names.push_back(DocumentOf(TextOf(frame)));
    std::ranges::sort(names);
    return names;
}

HWND Ide::FrameOf(std::string_view document) const {
    for (const HWND frame : Frames()) {
        if (DocumentOf(TextOf(frame)) == document) return frame;
    }
    return nullptr;
}

std::vector<HWND> Ide::TopWindows(std::string_view windowClass) const {
    std::vector<HWND> windows;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
    std::erase_if(windows, [&](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return owner != GetProcessId(process_.Get()) || !IsWindowVisible(window) ||
               ClassOf(window) != windowClass;
    });
    return windows;
}

HWND Ide::FindDialog(const std::function<bool(HWND)>& matches) const {
    HWND found = nullptr;
    WaitUntil([&] {
        for (const HWND dialog : TopWindows(kDialogClass)) {
            // If several dialogs match, the last one listed is taken.
            if (matches(dialog)) found = dialog;
        }
        return found != nullptr;
    });
    return found;
}

HWND Ide::Dialog(std::string_view caption) const {
    return FindDialog([&](HWND dialog) { return TextOf(dialog) == caption; });
}

HWND Ide::Box(std::string_view text) const {
    return FindDialog([&](HWND dialog) { return Contains(LabelsOf(dialog), text); });
}

bool Ide::AnswerBox(std::string_view text, int button) const {
    const HWND box = Box(text);
    if (box) Close(box, button);
    return box != nullptr;
}

void Ide::Click(HWND dialog, int button) const {
    // Posted, since a button may open a further box, and a sent message would not return until
    // that was answered.
    PostMessageA(dialog, WM_COMMAND, button, reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

void Ide::Close(HWND dialog, int button) const {
    ASSERT_TRUE(dialog) << Describe();
    Click(dialog, button);
    // Waiting for the window to go keeps the next search from finding the same box again, as when
    // one question comes twice.
    ASSERT_SOON(IsWindow(dialog), FALSE);
}

void Ide::Fill(HWND dialog, int control, const std::string& text) const {
    SendDlgItemMessageA(dialog, control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

HWND Ide::FieldOf(HWND dialog) {
    for (const HWND child : ChildrenOf(dialog)) {
        if (ClassOf(child) == "Edit" && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

void Ide::FillAndConfirm(HWND dialog, const std::string& text) const {
    // A null dialog has no field, so nothing is filled in, and Close reports the failure.
    SendMessageA(FieldOf(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Close(dialog, IDOK);
}

void Ide::Execute(const std::string& command) const {
    Choose(IDM_EXECUTE_COMMAND);
    FillAndConfirm(Dialog("Execute"), command);
}

std::string Ide::Describe() const {
    std::string text;
    for (const HWND frame : Frames()) text += "\nwindow: " + TitleOf(frame);
    for (const HWND dialog : TopWindows(kDialogClass)) {
        text += "\ndialog: " + TextOf(dialog) + ": " + LabelsOf(dialog);
    }
    return text;
}

std::string Ide::Setting(const char* section, const char* key) const {
    return IniFile(folder_.Path("Quodra.ini")).GetString(section, key);
}

void IdeOnBothControls::SetUp() {
    // Without the library beside it, the program falls back on EDIT. This has to happen before
    // Start.
    if (!OnOurControl()) DeleteFileA(folder_.Path(kEditorLibrary).c_str());
}

// The values are also window classes, by which OpensTypesAndSaves looks for the editor.
INSTANTIATE_TEST_SUITE_P(, IdeOnBothControls, testing::Values("Scintilla", "Edit"),
                         [](const auto& info) { return std::string(info.param); });
