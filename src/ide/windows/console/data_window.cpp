/*
 * Writes reports into the Data window and brings it forward on request. WriteDataWindow opens the
 * window if need be and replaces or extends its text, while ShowDataWindow either activates it or
 * raises it beside the window in use.
 */
#include "ide/windows/console/data_window.h"

#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/text_windows.h"
#include "ide/windows/window_table.h"
#include "interp/run/run_state.h"

namespace {

// A macro that prints in a loop would otherwise fill the memory with steps to undo.
constexpr int kMaxUndoneWrites = 100;
constexpr ULONGLONG kRaiseIntervalMs = 5000;

int g_WriteCount = 0;
std::optional<ULONGLONG> g_LastRaised;

EditWindow* DataWindow() { return FindOrOpenScratchWindow(kDataName, kDataWindowNumber); }

void RaiseBesideWork(EditWindow& data) {
    const ULONGLONG now = GetTickCount64();
    // A request within the interval only renews the time. After a raise at 0 s, requests at 3 s
    // and 6 s are both passed over, as the first moves the time on to 3 s.
    if (g_LastRaised && now - *g_LastRaised < kRaiseIntervalMs) {
        g_LastRaised = now;
        return;
    }
    EditWindow& before = *CurrentEditWindow();
    if (&before == &data) return;
    data.Activate(false);
    // Only the running macro's window or a console gets the front place back.
    if (&before == g_Run.editor.Get() || before.Document().IsConsole()) {
        before.Activate(false);
        g_LastRaised = now;
    }
}

}  // namespace

void WriteDataWindow(std::string_view text, Flags<DataWrite> how) {
    EditWindow* const window = DataWindow();
    if (!window) return;
    if (++g_WriteCount > kMaxUndoneWrites) {
        window->EmptyUndoBuffer();
        g_WriteCount = 0;
    }
    // Taken before the insertion, so that CaretAtStart leads to the beginning of the appended
    // text.
    const int start = how.Has(DataWrite::Append) ? window->Length() : 0;
    if (how.Has(DataWrite::Append)) {
        window->MoveCaret(start);
        window->ReplaceSelection(std::string(text));
    } else {
        window->ReplaceWholeText(std::string(text));
    }
    if (how.Has(DataWrite::CaretAtStart)) window->MoveCaret(start);
}

void ShowDataWindow(DataShow how) {
    EditWindow* const window = FindScratchWindow(kDataName);
    if (!window) {
        DataWindow();
    } else if (how == DataShow::Activate) {
        window->Activate(false);
    } else {
        RaiseBesideWork(*window);
    }
}
