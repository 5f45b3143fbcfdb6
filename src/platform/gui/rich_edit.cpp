#include "platform/gui/rich_edit.h"

#include "platform/handle.h"

bool LoadRichEditLibrary() {
    static ModuleHandle library;
    if (!library) library.Reset(LoadLibraryA("RICHED32.DLL"));
    return static_cast<bool>(library);
}
