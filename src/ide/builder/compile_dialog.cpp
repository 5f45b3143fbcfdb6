#include "ide/builder/compile_dialog.h"

#include "ide/framework/common_dialogs.h"
#include "ide/resource_ids.h"
#include "interp/run/message_box.h"
#include "interp/run/source/macro_loader.h"
#include "platform/files/file_doc.h"
#include "platform/files/file_system.h"
#include "platform/text_case.h"

namespace {

BuildSettings g_LastSettings;

std::string WithoutExtension(const std::string& path) {
    const size_t last = path.find_last_of(".\\/:");
    return last != path.npos && path[last] == '.' ? path.substr(0, last) : path;
}

std::string ProjectPathOf(const std::string& source) { return WithoutExtension(source) + ".xtp"; }

std::string WithLoadedModules(const std::string& path) {
    std::string list = path;
    for (const auto& module : MacroModules()) {
        if (CompareNoCase(module->Path(), path) != 0) list += "\r\n" + module->Path();
    }
    return list;
}

bool RuntimeExists(const std::string& name, bool want64) {
    return FindFile(GetRuntimePath(name, want64)).has_value();
}

}  // namespace

CompileDialog::CompileDialog(EditedSource edited)
    : Dialog(IDD_COMPILE), edited_(std::move(edited)) {
    Map(this)
        .Command(IDC_COMPILE_BUILD, &CompileDialog::OnBuild)
        .Command(IDC_COMPILE_BROWSE, &CompileDialog::OnBrowseIcon)
        .Command(IDC_COMPILE_64BIT, &CompileDialog::On64Bit);
}

bool CompileDialog::OnInitDialog() {
    if (!edited_.path.empty()) ChooseSettings();
    HideMissingRuntimes();
    if (settings_.want64 && !projectNames64Bit_) RenameOutputFor(true);
    ShowSettings();

    // In the list, the focus would select all of it for the next key to delete.
    SetFocus(Item(IDC_COMPILE_BUILD));
    return false;
}

void CompileDialog::ChooseSettings() {
    if (!ReadProject() && CompareNoCase(g_LastSettings.MainMacro(), edited_.path) == 0) {
        settings_ = g_LastSettings;
        settings_.customRuntime = kCustomRuntime;
    }
    if (settings_.MainMacro().empty()) settings_.sources = WithLoadedModules(edited_.path);
    if (settings_.output.empty()) settings_.output = WithoutExtension(edited_.path) + ".exe";
}

bool CompileDialog::ReadProject() {
    const std::string path = ProjectPathOf(edited_.path);
    const GlobalBlock file = LoadFileToBuffer(path, {.quiet = true});
    if (!file) return false;
    const ParsedProject project = ParseProject(AsText(file.Bytes()));
    if (project.damaged) {
        ShowMessageBox("The project file is damaged, check the settings:  \"" + path + '"', "Error",
                       MB_ICONWARNING);
    }
    settings_ = project.settings;
    projectNames64Bit_ = project.names64Bit;
    return true;
}

void CompileDialog::HideMissingRuntimes() {
    const bool hasCustom64 = RuntimeExists(settings_.customRuntime, true);
    if (!hasCustom64 && !RuntimeExists(settings_.customRuntime, false)) {
        settings_.useCustomRuntime = false;
        ShowWindow(Item(IDC_COMPILE_CUSTOM), SW_HIDE);
    }
    if (!hasCustom64 && !RuntimeExists(kStandardRuntime, true)) {
        settings_.want64 = false;
        ShowWindow(Item(IDC_COMPILE_64BIT), SW_HIDE);
    }
}

void CompileDialog::ShowSettings() const {
    SetItemText(IDC_COMPILE_SOURCES, settings_.sources);
    SetItemText(IDC_COMPILE_ICON, settings_.icon);
    SetItemText(IDC_COMPILE_OUTPUT, settings_.output);
    SetChecked(IDC_COMPILE_ENCRYPT, settings_.scramble);
    SetChecked(IDC_COMPILE_COMPRESS, settings_.compress);
    SetChecked(IDC_COMPILE_CUSTOM, settings_.useCustomRuntime);
    SetChecked(IDC_COMPILE_64BIT, settings_.want64);
}

void CompileDialog::TakeSettings() {
    settings_.sources = ItemText(IDC_COMPILE_SOURCES);
    settings_.icon = ItemText(IDC_COMPILE_ICON);
    settings_.output = ItemText(IDC_COMPILE_OUTPUT);
    settings_.scramble = IsChecked(IDC_COMPILE_ENCRYPT);
    settings_.compress = IsChecked(IDC_COMPILE_COMPRESS);
    settings_.useCustomRuntime = IsChecked(IDC_COMPILE_CUSTOM);
    settings_.want64 = IsChecked(IDC_COMPILE_64BIT);
}

void CompileDialog::OnBuild() {
    TakeSettings();
    BuildExecutable(settings_, edited_);
}

// If the project cannot be saved, the dialog stays open with all that was entered.
void CompileDialog::OnCancel() {
    TakeSettings();
    g_LastSettings = settings_;
    const auto save = [this] {
        return RequireMainMacro(settings_) &&
               FileDocument().SaveFile(ProjectPathOf(settings_.MainMacro()),
                                       AsBytes(FormatProject(settings_)));
    };
    if (!IsChecked(IDC_COMPILE_SAVE) || save()) Dialog::OnCancel();
}

void CompileDialog::OnBrowseIcon() {
    std::string proposal = ItemText(IDC_COMPILE_ICON);
    if (proposal.empty() && EndsWithNoCase(edited_.path, ".mac")) {
        proposal = WithoutExtension(edited_.path) + ".ico";
    }
    const auto path =
        PromptForFile({.mode = FileDialogMode::Open,
                       .owner = Handle(),
                       .title = "Icon",
                       .proposal = proposal,
                       .extension = "ico",
                       .filter = "Icon-Dateien (*.ico)|*.ico|Alle Dateien (*.*)|*.*|"});
    if (path) SetItemText(IDC_COMPILE_ICON, *path);
}

void CompileDialog::On64Bit() {
    TakeSettings();
    RenameOutputFor(settings_.want64);
    SetItemText(IDC_COMPILE_OUTPUT, settings_.output);
}

void CompileDialog::RenameOutputFor(bool want64) {
    const std::string base = WithoutExtension(edited_.path);
    const std::string name32 = base + ".exe";
    const std::string name64 = base + "64.exe";
    if (CompareNoCase(settings_.output, want64 ? name32 : name64) != 0) return;
    settings_.output = want64 && !base.ends_with("64") ? name64 : name32;
}
