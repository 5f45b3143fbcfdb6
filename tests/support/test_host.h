// The surroundings of the interpreter in a test: boxes that never block, keys that are held on
// request, and editors that are only texts.
//
//     TestHost host;
//     host.Run("x = (1");
//     EXPECT_EQ(host.boxes.at(0).caption, "Macro Error");
//
// While one exists it is g_Host, and all built-ins are registered.
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "interp/host.h"

class FakeEditor : public SourceEditor {
public:
    FakeEditor(std::string path, std::string text) : path(std::move(path)), text(std::move(text)) {}

    std::string Path() const override { return path; }
    std::string Text() const override { return text; }
    std::string Line(int line) const override;
    int LineOfOffset(int offset) const override;
    int LineStart(int line) const override;
    Selection GetSelection() const override { return selection; }
    void Select(Selection wanted) override { selection = wanted; }
    bool HasFocus() const override { return true; }
    void Activate(bool) override {}

    // Here lines count from 1, as the user sees them.
    int CaretLine() const { return LineOfOffset(selection.start) + 1; }
    void PutCaretOnLine(int line) { selection = {LineStart(line - 1), LineStart(line - 1)}; }

    std::string path;
    std::string text;
    Selection selection;
};

class TestHost : public Host {
public:
    enum class Kind { Runtime, Ide };

    struct Box {
        std::string text;
        std::string caption;
        UINT style;
    };

    explicit TestHost(Kind kind = Kind::Runtime);
    ~TestHost() override;

    // Runs a macro to its end. `path` is what the macro takes for its file.
    void Run(std::string_view source, std::string_view path = {});

    // Becomes the active editor.
    FakeEditor& AddEditor(std::string path, std::string text);

    // What the IDE's own message loop would do until it is idle.
    void DispatchMessages();

    std::vector<Box> boxes;
    std::deque<int> answers;  // For the next boxes. When there are none left, IDOK.
    std::set<int> keysDown;
    std::list<FakeEditor> editors;  // The last is the active one.
    std::string consoleText;
    std::string dataText;

    // The user at the IDE, who acts whenever the run waits. By default, stops it.
    std::function<void()> onPause;

    bool IsIde() const override { return window_ != nullptr; }
    HWND MainWindow() const override { return window_ ? window_ : Host::MainWindow(); }
    int ShowBox(HWND owner, const std::string& text, const std::string& caption,
                UINT style) override;
    bool IsKeyDown(int virtualKey) const override { return keysDown.contains(virtualKey); }
    bool PreTranslateMessage(MSG& message) override;
    SourceEditor* ActiveEditor() override { return editors.empty() ? nullptr : &editors.back(); }
    SourceEditor* FindEditor(std::string_view path) override;
    SourceEditor* OpenEditor(std::string_view path) override;
    void UpdateEditStatus() override;
    void AppendConsoleText(std::string_view text) override { consoleText += text; }
    void WriteDataWindow(std::string_view text, Flags<DataWrite> how) override {
        if (!how.Has(DataWrite::Append)) dataText.clear();
        dataText += text;
    }

private:
    HWND window_ = nullptr;
    bool pauseAnnounced_ = false;
};
