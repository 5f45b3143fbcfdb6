// Makes a stand-alone program: a copy of Quodrex with the macros and an icon in its resources.
//
//     RCDATA "STARTMACRO"    the file name of the main macro
//     RCDATA "NAME.MAC"      each source, packed, under its file name in upper case
//     GROUP_ICON 128, ICON   the icon
#pragma once

#include "ide/builder/project.h"

// The document that Compile was chosen for. It is built as it stands, saved or not.
struct EditedSource {
    std::string path;  // Empty while it has no file.
    std::string text;
};

// Tells the user how it went.
void BuildExecutable(const BuildSettings& settings, const EditedSource& edited);

// False, with a message, if the list of sources does not begin with a name.
bool RequireMainMacro(const BuildSettings& settings);
