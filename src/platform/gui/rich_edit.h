// The window class "RICHEDIT" exists only while its library is loaded.
#pragma once

// Call before creating such a control. The library stays until the program ends.
bool LoadRichEditLibrary();
