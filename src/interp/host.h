// What the surroundings offer the interpreter.
//
// The IDE, Quodrex and the tests each implement this. The defaults are those of a program without
// an editor, so Quodrex overrides almost nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

// An editor window that shows a macro's source. Offsets count characters; lines count from 0.
class SourceEditor {
public:
    virtual ~SourceEditor() = default;

    struct Selection {
        int start = 0;
        int end = 0;
    };

    virtual std::string Path() const = 0;  // Its title, while it has no file.
    virtual std::string Text() const = 0;
    virtual std::string Line(int line) const = 0;
    virtual int LineOfOffset(int offset) const = 0;
    virtual int LineStart(int line) const = 0;
    virtual Selection GetSelection() const = 0;

    // Also scrolls the selection into view.
    virtual void Select(Selection selection) = 0;

    virtual bool HasFocus() const = 0;
    virtual void Activate(bool takeFocus) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Whether this is the IDE, where a run pauses at its end instead of ending.
    virtual bool IsIde() const { return false; }
    virtual HWND MainWindow() const { return GetDesktopWindow(); }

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

    // The run has started, paused, gone on or ended: titles and menus may want to show it.
    virtual void UpdateEditStatus() {}

    virtual void AppendConsoleText(std::string_view) {}
};

// Set before the interpreter is initialised.
inline Host* g_Host = nullptr;
