#include "ide/windows/session.h"

#include "base/numbers/number_text.h"
#include "ide/framework/application.h"
#include "ide/options.h"
#include "ide/windows/child_frame.h"
#include "ide/windows/console/console.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/window_table.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/text_case.h"

namespace {

constexpr char kSection[] = "Files";
constexpr char kCountKey[] = "Number";

// A longer list outlives a session that ends without any window.
constexpr int kLongestListForgotten = 3;

std::string KeyOf(int index) { return "Pathname" + std::to_string(index); }

int WindowNumberFor(const std::string& path, int stored) {
    if (CompareNoCase(path, ConsoleFilePath()) == 0) return kConsoleFileWindowNumber;
    return IsOrdinaryWindowNumber(stored) ? stored : 0;
}

void ReopenWindow(const std::string& key) {
    const std::string value = ProgramIni().GetString(kSection, key);
    const size_t bar = value.find('|');
    const std::string path = value.substr(0, bar);
    const int number = bar == value.npos ? 0 : ParseDecimalInt(value.substr(bar + 1)).value;
    if (bar != value.npos && (number < 1 || number > kLastWindowNumber)) {
        NoteDamagedSetting(kSection, key);
    }
    // Untitled and scratch windows have no folder, and no file to come back from.
    if (SplitPath(path).folder.empty() || !FindFile(path)) return;
    const auto reservation = ReserveWindowNumber(WindowNumberFor(path, number));
    Application::Instance().OpenDocumentFile(path);
}

}  // namespace

void SaveOpenWindowList() {
    const IniFile ini = ProgramIni();
    int count = 0;
    for (const EditWindow* window : EditWindows()) {
        ini.WriteString(
            kSection, KeyOf(++count),
            window->Document().GetPathName() + '|' + std::to_string(window->Frame().Number()));
    }
    if (count > 0 || ini.GetInt(kSection, kCountKey, 0) <= kLongestListForgotten) {
        ini.WriteInt(kSection, kCountKey, count);
    }
}

void ReopenWindowList() {
    const int count = ProgramIni().GetInt(kSection, kCountKey, 0);
    if (count < 0 || count > kLastWindowNumber) NoteDamagedSetting(kSection, kCountKey);
    for (int index = 1; index <= std::min(count, kLastWindowNumber); ++index) {
        ReopenWindow(KeyOf(index));
    }
}
