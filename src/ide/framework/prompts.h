// The program's string table, and what the status bar and the tooltips say about a command.
//
// The string with a command's id reads "prompt\ntip". The standard commands need none.
#pragma once

#include <string>

#include "platform/win32.h"

constexpr char kIdlePrompt[] = "Ready";

// One of the fields, separated by line feeds, of a string resource. Empty if there is none.
std::string ResourceField(UINT id, size_t field);

std::string PromptOf(UINT command);
std::string TipOf(UINT command);
