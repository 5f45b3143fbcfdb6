// Editor windows by the names of their files.
//
// A relative name counts from the program folder, and one without an extension means a macro. The
// functions answer null where there is no window, and have then reported why.
#pragma once

#include <string>
#include <string_view>

class EditWindow;

// Only looks.
EditWindow* FindTextWindow(std::string_view name);
bool CanOpenTextWindow(std::string_view name);

// Activates the file's window, and opens one if need be.
EditWindow* OpenTextWindow(std::string_view name);

// The same, and an open window reads its file again. It asks before it gives up changes.
EditWindow* ReloadTextWindow(std::string_view name);

// A window that has a name and a fixed number, but no file. An open one is not activated.
EditWindow* FindOrOpenScratchWindow(const std::string& name, int number);
EditWindow* FindScratchWindow(const std::string& name);
