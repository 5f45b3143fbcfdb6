/*
 * Finds and replaces text in a view, with one find dialog shared by the windows. OnFindReplaceCmd
 * copies the dialog's settings to g_Find, from which FindText, SameAsSelected and ReplaceAll work.
 * FindAgain uses the same settings and needs no open dialog. RetargetFindDialog gives the dialog a
 * new owner, or destroys it when there is no view.
 */
#include "ide/windows/find_replace.h"

#include "ide/framework/common_dialogs.h"
#include "ide/windows/text_view.h"
#include "platform/gui/edit_messages.h"

namespace {

enum class Found { No, Yes, AfterWrapping };

FindReplaceDialog g_FindDialog;
FindSettings g_Find;

// Lowering keeps the length, so an offset found in the lowered copy also fits the view's own text.
std::string Comparable(std::string text) {
    if (!g_Find.matchCase) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Where the last text occurs in a view. Our control can search; an EDIT control's text is copied.
class Search {
public:
    // For an EDIT control the text is copied once, here, so a Search must not be used after the
    // view has been changed.
    explicit Search(const TextView& view)
        : view_(view),
          text_(HasEditingControl() ? "" : Comparable(view.Text())),
          pattern_(Comparable(g_Find.text)) {}

    int Length() const { return static_cast<int>(pattern_.size()); }

    std::optional<int> After(int offset) const {
        if (HasEditingControl()) return AskControl(offset, TextView::kEndOfText);
        return Hit(text_.find(pattern_, offset));
    }

    std::optional<int> Before(int offset) const {
        // Nothing lies before the start, and an offset of -1 would become npos and let rfind
        // search the whole text.
        if (offset == 0) return std::nullopt;
        return HasEditingControl() ? AskControl(offset, 0) : Hit(text_.rfind(pattern_, offset - 1));
    }

private:
    // The control answers -1 for no hit, which turns into npos here, so one test serves both
    // searches. An empty pattern never hits, without which ReplaceAll would stay at one place for
    // ever.
    std::optional<int> Hit(size_t offset) const {
        return offset == text_.npos || pattern_.empty() ? std::nullopt : std::optional<int>(offset);
    }

    std::optional<int> AskControl(int from, int to) const {
        // If the end lies before the start, the control searches backwards, which is how Before
        // uses it.
        TextToFind request{from, to, g_Find.text.c_str()};
        return Hit(view_.Send(SCI_FINDTEXT, g_Find.matchCase ? kFindMatchCase : 0, &request));
    }

    const TextView& view_;
    const std::string text_;
    const std::string pattern_;
};

// Only our control goes on from the top when it has reached the end.
Found FindText(TextView& view, Direction direction) {
    const Search search(view);
    const SourceEditor::Selection selection = view.GetSelection();
    const bool down = direction == Direction::Down;
    auto hit = down ? search.After(selection.end) : search.Before(selection.start);
    const bool wraps = !hit && down && HasEditingControl();
    if (wraps) hit = search.After(0);
    // With 50 to 53 selected, a wrapped hit at 50 is the selection itself and counts as none,
    // while one at 10 is taken.
    if (!hit || (wraps && *hit >= selection.start)) return Found::No;
    view.Select({*hit, *hit + search.Length()});
    return wraps ? Found::AfterWrapping : Found::Yes;
}

bool SameAsSelected(const TextView& view) {
    const SourceEditor::Selection selection = view.GetSelection();
    return selection.end - selection.start == std::ssize(g_Find.text) &&
           Comparable(view.SelectedText()) == Comparable(g_Find.text);
}

// As one edit, so that one Undo takes it back.
void ReplaceAll(TextView& view) {
    const Search search(view);
    const auto first = search.After(0);
    if (!first) return;
    const std::string text = view.Text();
    std::string replaced;
    int end = *first;
    // Replacing "a" by "xy" in "a-a-b" collects "xy" and then "xy-xy", with end at 3. Offsets 0 to
    // 3 are then replaced at one go, and "-b" stays untouched. The view must not change before
    // that, as the hits are offsets into the old text.
    for (auto hit = first; hit; hit = search.After(end)) {
        replaced.append(text, end, *hit - end).append(g_Find.replacement);
        end = *hit + search.Length();
    }
    view.Select({*first, end});
    view.ReplaceSelection(replaced);
}

}  // namespace

void OpenFindDialog(TextView& view, FindDialog kind) {
    const bool findOnly = kind == FindDialog::Find;
    // A dialog of the other kind is created anew with the last settings, or with the selected
    // text. One of the same kind is only brought forward and keeps its entries.
    if (!g_FindDialog.Handle() || g_FindDialog.IsFindOnly() != findOnly) {
        FindSettings offered = g_Find;
        if (view.HasSelection()) offered.text = view.SelectedText();
        if (!g_FindDialog.Create(findOnly, offered, view.Handle())) return;
    }
    g_FindDialog.SetOwner(view.Handle());
    ShowWindow(g_FindDialog.Handle(), SW_SHOW);
    SetActiveWindow(g_FindDialog.Handle());
}

void RetargetFindDialog(TextView* view) {
    view ? g_FindDialog.SetOwner(view->Handle()) : g_FindDialog.Destroy();
}

// Nothing is replaced before the user has seen one occurrence selected.
void OnFindReplaceCmd(TextView& view) {
    const FindAction action = g_FindDialog.Action();
    if (action == FindAction::None) return;
    g_Find = g_FindDialog.Settings();
    const Direction direction = g_Find.down ? Direction::Down : Direction::Up;
    if (action == FindAction::FindNext || !SameAsSelected(view)) {
        if (FindText(view, direction) == Found::No) MessageBeep(MB_OK);
    } else if (action == FindAction::Replace) {
        view.ReplaceSelection(g_Find.replacement);
        // Selects the next occurrence, so that a further Replace can act on it at once.
        FindText(view, direction);
    } else {
        ReplaceAll(view);
    }
}

void FindAgain(TextView& view, Direction direction) {
    if (view.HasSelection()) g_Find.text = view.SelectedText();
    // Beeps after wrapping too, to tell the user that the search went on from the top.
    if (FindText(view, direction) != Found::Yes) MessageBeep(MB_OK);
}

bool CanFindAgain(const TextView& view) {
    return view.HasSelection() || (view.Length() > 0 && !g_Find.text.empty());
}
