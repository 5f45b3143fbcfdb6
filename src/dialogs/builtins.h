// The dialog, display, drawing and plot built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterDialogBuiltins();

void RegisterCallbackBuiltins();
void RegisterControlBuiltins();
void RegisterControlPropertyBuiltins();
void RegisterCursorBuiltins();
void RegisterDialogEventVariables();
void RegisterDialogMessageBuiltins();
void RegisterDrawingBuiltins();
void RegisterMacroDialogBuiltins();
void RegisterMenuVariables();
void RegisterPlotBuiltins();
void RegisterQuestionBuiltins();
void RegisterValueDisplay();
