#include "dialogs/watch/watch_output.h"

#include <ranges>

#include "dialogs/engine/bound_values.h"
#include "interp/run/lifecycle.h"
#include "interp/run/run_state.h"

namespace {

// The line below comes into view as well.
void ShowInEditor(SourceEditor& editor, int line, SourceEditor::Selection range) {
    editor.ScrollToLine(line + 1);
    editor.Select(range);
    g_Host->UpdateEditStatus();
}

void GoToLine(int line) {
    SourceEditor* const editor = g_Host->ActiveEditor();
    if (!editor) return;
    const int start = editor->LineStart(line);
    ShowInEditor(*editor, line, {start, start + static_cast<int>(editor->Line(line).size())});
}

}  // namespace

bool WatchOutput::IsSet(WatchOption option) const {
    return GetDialogValue(slot_, static_cast<int>(option)).value_or(0) != 0;
}

Flags<Display> WatchOutput::CurrentFlags() const {
    Flags<Display> flags = PrecisionFlags();
    flags.Set(Display::Hex, IsSet(WatchOption::Hex));
    flags.Set(Display::ClearData, IsSet(WatchOption::Clear));
    return flags;
}

void WatchOutput::FollowSwitches(Flags<Display> flags) {
    g_HexDisplay = flags.Has(Display::Hex);
    SetDialogValue(slot_, static_cast<int>(WatchOption::Hex), g_HexDisplay);
    SetDialogValue(slot_, static_cast<int>(WatchOption::Clear), !flags.Has(Display::ShortReport));
}

Flags<Display> WatchOutput::PrecisionFlags() const {
    if (!IsSet(WatchOption::Precision)) return {};
    if (g_Host->IsKeyDown(VK_CONTROL)) return Display::ShortHn;
    const bool showsAll = IsSet(WatchOption::Unhide) && !IsSet(WatchOption::Extra);
    return showsAll ? Display::MoreDigits | Display::HnOption : Display::MoreDigits;
}

Flags<Display> WatchOutput::ValueFlags() const {
    Flags<Display> flags = CurrentFlags().Without(Display::ClearData);
    flags.Set(Display::Report, g_Host->IsKeyDown(VK_SHIFT));
    flags.Set(Display::ShortReport, !g_Host->IsKeyDown(VK_LSHIFT) || !g_Host->IsKeyDown(VK_RSHIFT));
    return flags;
}

Flags<Display> WatchOutput::ReportFlags() const {
    Flags<Display> flags = CurrentFlags() | Display::Report;
    flags.Set(Display::ShortReport, !g_Host->IsKeyDown(VK_LSHIFT));
    if (IsSet(WatchOption::Extra) || g_Host->IsKeyDown(VK_MBUTTON) || g_Host->IsKeyDown(VK_F12)) {
        const bool asElements = IsSet(WatchOption::Unhide) && !g_Host->IsKeyDown(VK_SHIFT);
        flags.Set(asElements ? Display::Elements | Display::Hex
                             : Display::WideDump | Display::ShortReport);
    }
    return flags;
}

void WatchOutput::ShowItems(std::span<const std::string> items, Flags<Display> flags) {
    Show(Content::Items, EntriesOf(items), flags);
}

void WatchOutput::ShowMembers(double object, std::span<const std::string> members,
                              Flags<Display> flags) {
    const auto names = g_Run.objects.Names(object);
    owner_ = names.empty() ? "" : names.front() + '.';
    ListEntries entries = EntriesOf(members);
    SortEntries(entries);
    Show(Content::Variables, std::move(entries), flags);
}

void WatchOutput::ShowCallStack() {
    const std::vector<CallPlace> places = CallStack();
    ListEntries entries;
    for (const CallPlace& place : places | std::views::reverse) entries.push_back(place.entry);
    if (!entries.empty()) Show(Content::CallStack, std::move(entries));
}

void WatchOutput::ShowLabelList(bool withJumps) {
    if (const SourceEditor* editor = g_Host->ActiveEditor()) {
        Show(Content::Labels, LabelList(editor->Text(), {withJumps, IsSet(WatchOption::Sort)}));
    }
}

void WatchOutput::ShowVariables() {
    if (!g_Host->IsIde()) return;
    const VariableListStyle style{IsSet(WatchOption::Hex), IsSet(WatchOption::Unhide)};
    owner_.clear();
    Show(Content::Variables,
         HasMacroVariables() ? VariableEntries(*g_Run.currentMacro, style) : ListEntries());
}

// Whoever lists labels or variables again and again finds the same one selected.
void WatchOutput::Show(Content content, ListEntries entries, Flags<Display> flags) {
    const ComboBox box = Output();
    const bool keepsSelection = content == Content::Labels || content == Content::Variables;
    const size_t selection = box.Selection().value_or(SIZE_MAX);
    content_ = content;
    entries_ = std::move(entries);
    box.Fill(entries_);
    if (entries_.empty() || flags.Has(Display::NoDropDown)) return;

    if (!flags.Has(Display::KeepFocus) && !g_Host->IsKeyDown(VK_SHIFT)) SetFocus(box.Window());
    if (keepsSelection && selection < entries_.size()) box.Select(selection);
    box.DropDown();
}

void WatchOutput::OnSelection() {
    const auto index = Output().Selection();
    if (!index || *index >= entries_.size()) return;
    const ListEntry entry = entries_[*index];
    switch (content_) {
        case Content::Items: return;
        case Content::CallStack: return GoToCall(*index);
        case Content::Labels: return GoToLine(entry.line);
        case Content::Variables:
            return Input().SetText(owner_ + entry.text.substr(0, entry.text.find_first_of(" (")));
    }
}

// The macro may have run on since the list was filled. The call must still be open, with all those
// around it.
void WatchOutput::GoToCall(size_t index) const {
    SourceEditor* const editor = g_Run.editor.Get();
    const std::vector<CallPlace> places = CallStack();
    if (!editor || places.empty()) return;
    const size_t wanted = entries_.size() - 1 - index;
    for (size_t level = 0; level <= wanted; ++level) {
        if (level < places.size() && places[level].entry == entries_.rbegin()[level]) continue;
        if (level > 0) MessageBeep(MB_OK);
        return;
    }
    ShowInEditor(*editor, places[wanted].entry.line, places[wanted].range);
}
