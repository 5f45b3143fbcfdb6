// A file while it is being edited: its name, its views, and loading, saving and closing.
//
// What the file holds is the derived class's business, in Serialize. A document closes with its
// last view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ide/framework/command_target.h"

class DocumentView;

// The whole content of a file: given to a loading document, or filled in by a storing one.
struct FileContent {
    bool storing;
    std::string content;
};

class EditedDocument : public CommandTarget {
public:
    EditedDocument();

    const std::vector<DocumentView*>& Views() const { return views_; }  // oldest first
    void Activate() const;

    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string title);

    // The title becomes the file name. A name without a folder only labels the document.
    const std::string& GetPathName() const { return path_; }
    void SetPathName(std::string path, bool addToRecent);

    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified) { modified_ = modified; }

    // The first view exists when these run. They report their own failures.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);

    // The old file stays as it is unless the new one has been written completely.
    bool OnSaveDocument(const std::string& path);

    // Saves under this name, and takes it. An empty one is asked for.
    virtual bool DoSave(const std::string& path);

    // Offers to save any changes. False: the document must stay open.
    virtual bool SaveModified();

    // Closes every window of the document without asking.
    void OnCloseDocument();

protected:
    // False refuses the content, or the saving.
    virtual bool Serialize(FileContent& archive) = 0;

    // The path itself, or for an empty one the user's choice. Nothing if the user cancels.
    std::optional<std::string> AskUnlessGiven(const std::string& path) const;

    // As safely as OnSaveDocument, and reports its failure.
    static bool WriteContent(const std::string& path, const std::string& content);

private:
    friend class DocumentView;
    friend class DocumentTemplate;

    std::string ProposedFileName() const;
    bool DoFileSave();
    void RemoveView(DocumentView& view);
    void UpdateFrameTitles() const;

    std::string title_;
    std::string path_;
    bool modified_ = false;
    std::vector<DocumentView*> views_;
};
