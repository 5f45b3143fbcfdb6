// The Open and Save dialogs of Windows, for one file, several, or a folder.
//
// The dialog starts on the filter that the user chose last time, if it is given the same filters
// again. Four such choices are remembered side by side for as long as the program runs.
#pragma once

#include <string>
#include <vector>

#include "interp/run/status_cells.h"
#include "platform/win32.h"

// The odd ones show the Open dialog, the even ones the Save dialog.
enum class FileChoice {
    Save = 0,
    Open = 1,
    SaveUntested = 2,  // Does not try whether the file can be made.
    OpenAnyName = 3,   // Only the folder has to exist.
    FolderBySave = 4,
    FolderByOpen = 5,
    NewFolder = 6,  // Offers to create it.
    OpenSeveral = 7,
};

constexpr int kFilterSlots = 4;

struct FileRequest {
    FileChoice choice = FileChoice::Open;
    std::string path;    // The folder, name and extension to suggest.
    std::string filter;  // "Icons|*.ico|All Files|*.*|"; by default made from the extension.
    std::string title;
    HWND owner = nullptr;
    int filterSlot = 0;
    DWORD firstFilter = 0;  // From 1. With slot 0 it leaves the remembered choice alone.

    // The OFN_ flags in 24 bits. None at all mean those that suit the choice; bit 30 adds to those,
    // and bit 31 inverts some. Bit 28 puts the whole suggested path into the name field.
    DWORD dialogFlags = 0;

    bool hooked = false;            // Gives the dialog its older look.
    bool keepsMissingPath = false;  // A typed folder that does not exist is not cut to its parent.
    bool takesSeveral = false;      // Without this, OFN_ALLOWMULTISELECT is ignored.
};

// Whether the dialog lets the user pick several files at once.
bool ChoosesSeveral(const FileRequest& request);

// The full paths that were chosen; none if the user has cancelled. The folder that the dialog
// starts in goes to !StrResult[256], and the outcome of creating a new folder to !FileError.
std::vector<std::string> FileDialog(const FileRequest& request, ResultCells& cells);

// Lets the user pick a type library, and only tells whether one was picked.
bool ChooseTypeLibrary();
