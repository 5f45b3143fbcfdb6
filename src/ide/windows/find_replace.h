// Find and Replace. All editor windows share one dialog and what was last searched for.
#pragma once

class CTextView;

enum class FindDialog { Find, Replace };
enum class Direction { Down, Up };

void OpenFindDialog(CTextView& view, FindDialog kind);

// The dialog works on the editor that last had the focus. Null closes it.
void RetargetFindDialog(CTextView* view);

// A button of the dialog has been pressed.
void OnFindReplaceCmd(CTextView& view);

// Searches for the selection, or without one for the last text.
void FindAgain(CTextView& view, Direction direction);
bool CanFindAgain(const CTextView& view);
