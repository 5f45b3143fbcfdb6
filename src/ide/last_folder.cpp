#include "ide/last_folder.h"

#include "base/ascii.h"
#include "ide/windows/pad_doc.h"
#include "interp/host.h"
#include "platform/files/program_folders.h"

void RememberFileFolder(std::string_view path) {
    const size_t separator = path.rfind('\\');
    if (separator == path.npos || separator == 0) return;
    const std::string_view name = path.substr(separator + 1);
    if (EqualsNoCase(name, kConsoleName) || EqualsNoCase(name, kDataName)) return;
    if (EqualsNoCase(name, kConsoleFileName) &&
        !(g_Host->IsKeyDown(VK_SHIFT) && g_Host->IsKeyDown(VK_CONTROL))) {
        return;
    }
    g_LastFolder = path.substr(0, separator);
}
