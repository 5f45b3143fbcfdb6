// String lists: up to 32 name tables that macros reach through handles.
#pragma once

#include <optional>
#include <string_view>

#include "base/error.h"
#include "interp/values/name_table.h"

// The list that a number stands for; null if it stands for none, or for one that was deleted.
sthashlist* ListTable(double handle);

// What `list[number]` reads. The text ends in a NUL and is good until the list changes.
Error GetListItem(double handle, int32_t number, std::string_view& item);

// Makes the list of a handle an empty one. Any other number is replaced by the handle of a new
// list.
Error ListInit(double& handle, int32_t flags = 0);

Error AddListItem(double handle, std::string_view text);

void DeleteAllLists();
