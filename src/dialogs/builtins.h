// The dialog, display, drawing and plot built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterDialogBuiltins();

void RegisterQuestionBuiltins();
void RegisterValueDisplay();
