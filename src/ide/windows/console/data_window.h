// The Data window, which receives the reports on values. It opens when it is first needed.
#pragma once

#include <string_view>

#include "interp/host.h"

void WriteDataWindow(std::string_view text, Flags<DataWrite> how);
void ShowDataWindow(DataShow how);
