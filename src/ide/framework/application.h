// The program as an object: its start, its message loop and its open documents.
//
// The framework is a small one for programs with one main frame and a child frame for each view
// of a document. A program derives from Application, creates its template and its main frame in
// InitInstance, and hands WinMain over to Main.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "ide/framework/command_target.h"
#include "ide/framework/common_dialogs.h"
#include "ide/framework/documents/doc_template.h"
#include "ide/framework/documents/recent_files.h"

class MdiFrame;

// Without the quotes around it, if it has any, and counted from the current folder.
std::string FullPathOf(std::string_view name);

class Application : public CommandTarget {
public:
    // The name is the caption of message boxes.
    explicit Application(std::string name);
    static Application& Instance();

    int Main(std::string commandLine, int showCommand);
    const std::string& CommandLine() const { return commandLine_; }
    int ShowCommand() const { return showCommand_; }

    // Null before LoadFrame and once the frame has been closed.
    MdiFrame* MainFrame() const { return mainFrame_; }
    HWND MainWindow() const;

    // Offers a message to its window and to those around it, and last to the main frame's
    // accelerators. Every message pump of the program should call it. True: do not dispatch.
    virtual bool PreTranslateMessage(MSG& message);

    // Opens a file, or activates the window that shows it. The name may be quoted or relative.
    EditedDocument* OpenDocumentFile(std::string_view name);
    DocumentTemplate& DocTemplate() const { return *template_; }
    RecentFiles& Recent() { return recent_; }

    // The dialog of Open and of Save As.
    virtual std::optional<std::string> DoPromptFileName(FileDialogMode mode,
                                                        const std::string& proposal);

    virtual int DoMessageBox(const std::string& text, UINT style = MB_ICONEXCLAMATION);
    virtual void ProcessWndProcException(const std::exception& exception);

    // A handler has crashed, and has been dropped without its destructors.
    virtual void ProcessFault();

    // Calls nest.
    void DoWaitCursor(bool show);

protected:
    virtual bool InitInstance() = 0;

    // The message loop. It keeps no state, so it can be entered again after a crash.
    virtual int Run();

    // Called with 0, 1, ... while no message waits and the answer is true. Refreshes the bars.
    virtual bool OnIdle(int count);

    void AddDocTemplate(std::unique_ptr<DocumentTemplate> documents);

    // Reads the recent files from the program's ini file.
    void LoadStdProfileSettings(size_t recentFileCount);

private:
    friend class MdiFrame;

    void OnFileOpen();
    void OnRecentFile(UINT id);

    std::string name_;
    std::string commandLine_;
    int showCommand_ = SW_SHOW;
    MdiFrame* mainFrame_ = nullptr;
    std::unique_ptr<DocumentTemplate> template_;
    RecentFiles recent_;
    int waitDepth_ = 0;
    HCURSOR cursorBeforeWait_ = nullptr;
};
