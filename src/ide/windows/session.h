// The files that are open when the program ends are opened again at its next start.
//
// The section [Files] of Quodra.ini lists them as "path|window number", the current one last.
#pragma once

void SaveOpenWindowList();
void ReopenWindowList();
