// The text of a macro, ready to be read.
//
// It never changes, and whoever runs it holds a share in it, so positions in it stay good however
// the run loads, reloads and forgets other macros.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "interp/parse/lexical.h"

class LineCache;

// A source or an embedded data file with its protection and its compression undone.
struct Unpacked {
    std::string bytes;  // If it is damaged, as many as could be made out.
    bool damaged = false;
    std::string_view gzipMessage;
};

Unpacked Unpack(std::string_view stored);

class MacroText {
public:
    // From a source as it is stored: plain, protected, compressed, or both. Null if it is damaged.
    // A byte-order mark of UTF-8 at the start is passed over. Text that was typed or made at run
    // time has no path.
    static std::shared_ptr<MacroText> Open(std::string_view stored, std::string_view path = {});

    MacroText(std::string text, std::string_view path);
    ~MacroText();

    // The text ends in a NUL, at End().
    std::string_view View() const { return text_; }
    Cursor Begin() const { return text_.c_str(); }
    Cursor End() const { return Begin() + text_.size(); }
    bool Contains(Cursor position) const { return position >= Begin() && position <= End(); }
    int OffsetOf(Cursor position) const { return static_cast<int>(position - Begin()); }

    const std::string& Folder() const { return folder_; }
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }

    LineCache& Lines() { return *lines_; }

private:
    std::string text_;
    std::string path_;
    std::string folder_;
    std::string name_;
    std::unique_ptr<LineCache> lines_;
};
