// Build > Compile: the dialog in which the user says what goes into a stand-alone program.
//
// It opens with the document's project file; without one, with what it held the last time if that
// was for this document; or else with the document and the macros that the last run has loaded.
#pragma once

#include "ide/builder/executable.h"
#include "ide/framework/dialog.h"

class CompileDialog : public Dialog {
public:
    explicit CompileDialog(EditedSource edited);

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnBuild(); }
    void OnCancel() override;

private:
    void ChooseSettings();
    bool ReadProject();
    void HideMissingRuntimes();
    void ShowSettings() const;
    void TakeSettings();

    void OnBuild();
    void OnBrowseIcon();
    void On64Bit();

    // Changes the output's name only while it is the one that was proposed.
    void RenameOutputFor(bool want64);

    EditedSource edited_;
    BuildSettings settings_;
    bool projectNames64Bit_ = false;
};
