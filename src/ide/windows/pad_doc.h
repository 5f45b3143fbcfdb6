// The document of every editor window. Its text lives in the controls of its views.
#pragma once

#include <string_view>

#include "ide/framework/documents/document.h"

class EditWindow;

// The two scratch documents have these in place of a path.
constexpr char kConsoleName[] = "Console";
constexpr char kDataName[] = "Data";

constexpr char kConsoleFileName[] = "Console.txt";

class TextDocument : public EditedDocument {
public:
    // Any document can be made a console by its name.
    bool IsConsole() const { return GetTitle().starts_with(kConsoleName); }
    bool IsDataWindow() const { return GetTitle() == kDataName; }

    bool IsModified() const override;
    void SetModifiedFlag(bool modified) override;
    bool OnOpenDocument(const std::string& path) override;

    // A name ending in ".ipc" gets a protected copy, and the document stays what it was.
    bool DoSave(const std::string& path) override;
    bool SaveModified() override;

    // A macro can take the program down with it, so changes go to "<name>.tmp" before it runs.
    void AutoSave(std::string_view text);
    void NoteChange() { changedSinceAutoSave_ = true; }

protected:
    bool Serialize(FileContent& archive) override;

private:
    EditWindow& FirstView() const;

    bool changedSinceAutoSave_ = false;
    bool hasByteOrderMark_ = false;  // The file began with one, which the editor does not show.
};
