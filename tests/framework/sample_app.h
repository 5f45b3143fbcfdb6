// A small text editor on the framework, whose user is the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>

#include "ide/framework/application.h"
#include "ide/framework/command_ids.h"
#include "ide/framework/documents/view.h"
#include "ide/framework/mdi_child.h"
#include "ide/framework/mdi_frame.h"
#include "support/temp_folder.h"

constexpr UINT kResources = 128;

using Texts = std::vector<std::string>;

// Opens the message map of a class to the test.
template <typename Base>
struct Mappable : Base {
    using Base::Base;
    auto Map() { return Base::Map(this); }
};

struct SampleView : Mappable<DocumentView> {
    static inline int alive = 0;
    static inline bool refuses = false;

    SampleView() : Mappable("EDIT", ES_MULTILINE | WS_VSCROLL) { ++alive; }
    ~SampleView() override { --alive; }
    bool OnCreate() override { return !refuses; }
    using DocumentView::Default;
};

struct SampleDocument : Mappable<EditedDocument> {
    bool Serialize(FileContent& archive) override {
        if (archive.storing) archive.content = Views().front()->Text();
        return archive.storing ||
               (archive.content != "refused" && Views().front()->SetText(archive.content));
    }
};

using SampleChild = Mappable<MdiChild>;

struct SampleFrame : Mappable<MdiFrame> {
    bool OnCreate() override {
        constexpr UINT kButtons[] = {IDM_FILE_NEW, IDM_FILE_SAVE, Toolbar::kSeparator,
                                     IDM_FILE_PRINT};
        return MdiFrame::OnCreate() && toolBar_.Create(*this, kResources, kButtons) &&
               statusBar_.Create(*this);
    }
    using MdiFrame::statusBar_;
    using MdiFrame::toolBar_;
};

// Each test has the application, started, with a folder of its own for the ini file.
class Framework : public testing::Test, public Application {
protected:
    Framework() : Application("Sample") {}
    void SetUp() override;
    void TearDown() override;

    bool InitInstance() override;
    int Run() override { return 0; }
    int DoMessageBox(const std::string& text, UINT) override;
    std::optional<std::string> DoPromptFileName(FileDialogMode,
                                                const std::string& proposal) override;

    // Runs the real message loop until it has been idle.
    void RunUntilIdle();
    bool OnIdle(int count) override;

    void Choose(UINT command) const { frame_->Send(WM_COMMAND, command); }
    SampleChild& Child() const { return *static_cast<SampleChild*>(frame_->MDIGetActive()); }
    SampleView& View() const { return *static_cast<SampleView*>(Child().GetActiveView()); }
    SampleDocument& Document() const { return *static_cast<SampleDocument*>(View().GetDocument()); }
    size_t DocumentCount() const { return DocTemplate().Documents().size(); }

    // The items of a popup as it opens: "-" marks a disabled one, "+" a checked one.
    std::vector<std::string> MenuItems(int popup) const;

    TempFolder folder_;
    SampleFrame* frame_ = nullptr;
    std::vector<std::string> asked_;  // message texts and proposed file names
    std::deque<int> answers_;
    std::optional<std::string> chosenFile_;
};
