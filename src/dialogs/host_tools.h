// What the dialogs offer a program for its g_HostTools.
//
// The viewer library and the Data window are lent to the families beneath the dialogs in every
// program. The debugger's windows are only for a program in which the user gives run and editor
// commands.
#pragma once

#include "interp/host_tools.h"

enum class Debugger { Absent, Present };

HostTools DialogTools(Debugger debugger);
