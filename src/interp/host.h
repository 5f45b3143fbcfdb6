// What the surroundings offer the interpreter.
//
// The IDE, Quodrex and the tests each implement this. The defaults are those of a program without
// an editor, so Quodrex overrides almost nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/flags.h"
#include "platform/win32.h"

// An editor window that shows a macro's source. Offsets count characters; lines count from 0.
class SourceEditor {
public:
    SourceEditor() = default;
    SourceEditor(const SourceEditor&) = delete;
    SourceEditor& operator=(const SourceEditor&) = delete;
    virtual ~SourceEditor() = default;

    struct Selection {
        int start = 0;
        int end = 0;
    };

    virtual std::string Path() const = 0;  // Its title, while it has no file.
    virtual std::string Text() const = 0;
    virtual std::string Line(int line) const = 0;  // Without its line break.
    virtual int LineOfOffset(int offset) const = 0;
    virtual int LineStart(int line) const = 0;
    virtual Selection GetSelection() const = 0;

    // Also scrolls the selection into view.
    virtual void Select(Selection selection) = 0;

    virtual void ScrollToLine(int /*line*/) {}

    virtual bool HasFocus() const = 0;
    virtual void Activate(bool takeFocus) = 0;

    // This text of the editor is about to be run.
    virtual void AutoSaveMacro(std::string_view /*text*/) {}

protected:
    // For an editor that outlives its window.
    void ExpireReferences() { self_.reset(); }

private:
    friend class EditorRef;

    // Owns nothing: it is only there to expire with the editor.
    std::shared_ptr<SourceEditor> self_{this, [](SourceEditor*) {}};
};

// Remembers an editor, and turns null when that is closed.
class EditorRef {
public:
    EditorRef(SourceEditor* editor = nullptr) {
        if (editor) editor_ = editor->self_;
    }

    SourceEditor* Get() const { return editor_.lock().get(); }

private:
    std::weak_ptr<SourceEditor> editor_;
};

enum class DataWrite {
    Append = 0x1,        // Otherwise the text replaces all that is there.
    CaretAtStart = 0x2,  // Of the new text, which is scrolled into view.
};
DECLARE_FLAGS(DataWrite);

enum class DataShow {
    Activate,

    // Raises the window without taking the keyboard from the running macro's editor or a console,
    // and does nothing while such calls follow each other closely.
    BesideWork,
};

class Host {
public:
    virtual ~Host() = default;

    // Whether this is the IDE, where a run pauses at its end instead of ending.
    virtual bool IsIde() const { return false; }
    virtual HWND MainWindow() const { return GetDesktopWindow(); }

    // The owner of a macro's dialogs and plot windows. Null for the desktop.
    virtual HWND ParentWindow() const { return nullptr; }

    // Whether run commands are posted to this window: the main one, or the active editor's frame.
    virtual bool IsCommandWindow(HWND window) const { return window == MainWindow(); }

    // Every message box of the interpreter and the built-ins ends here. The texts may hold wide
    // escapes. Answers IDOK, IDCANCEL and so on.
    virtual int ShowBox(HWND owner, const std::string& text, const std::string& caption,
                        UINT style);

    virtual bool IsKeyDown(int virtualKey) const;

    // The first look at every message that a running macro pumps. True if it was consumed.
    virtual bool PreTranslateMessage(MSG&) { return false; }

    // Editors. A pointer is good until messages are pumped, in which the window may be closed.
    virtual SourceEditor* ActiveEditor() { return nullptr; }
    virtual SourceEditor* FindEditor(std::string_view /*path*/) { return nullptr; }
    virtual SourceEditor* OpenEditor(std::string_view /*path*/) { return nullptr; }

    // Like OpenEditor, but an open editor reads its file again.
    virtual SourceEditor* LoadEditor(std::string_view path) { return OpenEditor(path); }

    // Editor windows are numbered from 1, and 0 means the current one.
    virtual int CurrentEditWindowNumber() { return 0; }
    virtual HWND GetEditWindowHandle(int /*number*/) { return nullptr; }
    virtual std::string GetEditWindowName(int /*number*/, bool /*fullPath*/, bool /*activate*/) {
        return {};
    }

    // The run has started, paused, gone on or ended: titles may want to show it.
    virtual void UpdateEditStatus() {}

    // Shows the help on a word, or its start for the empty one. False if there is no help.
    virtual bool OpenHelpOnWord(std::string_view) { return false; }

    virtual void OpenConsoleWindow() {}
    virtual void AppendConsoleText(std::string_view) {}

    // Both open the Data window if need be.
    virtual void WriteDataWindow(std::string_view, Flags<DataWrite>) {}
    virtual void ShowDataWindow(DataShow) {}
};

// Set before the interpreter is initialised.
inline Host* g_Host = nullptr;
