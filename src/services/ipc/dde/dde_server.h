// The DDE server, through which other programs execute command strings and read, write and watch
// variables. Until a macro renames it, its service is "Quodra" and its topic "System".
#pragma once

// For the start and the end of the program. The client built-ins work only in between. False if
// DDE cannot be had.
bool DdeServerInit();
void DdeServerUninit();
