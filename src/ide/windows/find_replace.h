// Find and Replace. All editor windows share one dialog and what was last searched for.
#pragma once

class TextView;

enum class FindDialog { Find, Replace };
enum class Direction { Down, Up };

void OpenFindDialog(TextView& view, FindDialog kind);

// The dialog works on the editor that last had the focus. Null closes it.
void RetargetFindDialog(TextView* view);

// A button of the dialog has been pressed.
void OnFindReplaceCmd(TextView& view);

// Searches for the selection, or without one for the last text.
void FindAgain(TextView& view, Direction direction);
bool CanFindAgain(const TextView& view);
