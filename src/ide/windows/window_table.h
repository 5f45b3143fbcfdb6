// The open editor windows: the order in which they were used, and their numbers.
//
// A window keeps its number while it is open and gets it back at the next start. Macros name
// windows by it (!WndEdit, !EditName). The last three numbers are kept for the special windows.
#pragma once

#include <vector>

#include "base/scoped.h"

class EditWindow;

constexpr int kConsoleWindowNumber = 198;
constexpr int kConsoleFileWindowNumber = 199;
constexpr int kDataWindowNumber = 200;
constexpr int kLastWindowNumber = 200;

constexpr bool IsOrdinaryWindowNumber(int number) {
    return number >= 1 && number < kConsoleWindowNumber;
}

// The current one comes last.
const std::vector<EditWindow*>& EditWindows();

// These are null if there is no such window.
EditWindow* CurrentEditWindow();
EditWindow* PreviousEditWindow();
EditWindow* EditWindowOfNumber(int number);

// Also enters a new window.
void SetCurrentEditWindow(EditWindow& window);
void ForgetEditWindow(EditWindow& window);

// As long as the result lives, a new window gets this number if it is free.
[[nodiscard]] ScopedValue<int> ReserveWindowNumber(int number);

// The reserved number or the lowest ordinary one that is free; 0 if there is none.
int NextWindowNumber();

// Brings every title up to date, with the caret's place and the state of the run.
void UpdateEditStatus();
