// The Open and Save As dialogs start in g_LastFolder, the folder of the file last worked on.
#pragma once

#include <string_view>

// The Console is opened in passing, so its folder counts only while Shift and Ctrl are held.
void RememberFileFolder(std::string_view path);
