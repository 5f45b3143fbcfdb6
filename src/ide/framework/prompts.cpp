#include "ide/framework/prompts.h"

#include <algorithm>

#include "ide/framework/command_ids.h"

namespace {

struct StandardPrompt {
    UINT command;
    const char* prompt;
    const char* tip = "";
};

constexpr StandardPrompt kStandardPrompts[] = {
    {IDM_FILE_NEW, "Start a new document", "New (Ctrl+N)"},
    {IDM_FILE_OPEN, "Open a file", "Open (Ctrl+O)"},
    {IDM_FILE_CLOSE, "Close this document"},
    {IDM_FILE_SAVE, "Save this document", "Save (Ctrl+S)"},
    {IDM_FILE_SAVE_AS, "Save this document under another name"},
    {IDM_FILE_PRINT, "Printing is not available", "Print"},
    {IDM_RECENT_FIRST, "Open this file again"},
    {IDM_EXIT, "Leave the program, after asking about unsaved changes"},
    {IDM_EDIT_UNDO, "Take back the last change"},
    {IDM_EDIT_REDO, "Make the change again that was taken back"},
    {IDM_EDIT_CUT, "Move the selection to the clipboard", "Cut (Ctrl+X)"},
    {IDM_EDIT_COPY, "Copy the selection to the clipboard", "Copy (Ctrl+C)"},
    {IDM_EDIT_PASTE, "Insert the text from the clipboard", "Paste (Ctrl+V)"},
    {IDM_EDIT_FIND, "Search for a text"},
    {IDM_EDIT_FIND_NEXT, "Search for the same text again"},
    {IDM_EDIT_REPLACE, "Replace one text by another"},
    {IDM_VIEW_TOOLBAR, "Show or hide the toolbar"},
    {IDM_VIEW_STATUS_BAR, "Show or hide the status bar"},
    {IDM_WINDOW_NEW, "Show this document in one more window"},
    {IDM_WINDOW_ARRANGE, "Line up the minimised windows"},
    {IDM_WINDOW_CASCADE, "Stack the windows so that their titles show"},
    {IDM_WINDOW_TILE, "Share the room among the windows"},
    {IDM_WINDOW_SELECT, "Choose among all open windows"},
    {IDM_FIRST_CHILD, "Go to this window"},
    {IDM_ABOUT, "Show the program's version"},
};

// The entries of a list in a menu share the prompt of the first.
StandardPrompt StandardPromptOf(UINT command) {
    if (command >= IDM_RECENT_FIRST && command <= IDM_RECENT_LAST) command = IDM_RECENT_FIRST;
    if (command >= IDM_FIRST_CHILD && command < IDM_WINDOW_SELECT) command = IDM_FIRST_CHILD;
    const auto found = std::ranges::find(kStandardPrompts, command, &StandardPrompt::command);
    return found == std::end(kStandardPrompts) ? StandardPrompt{command, ""} : *found;
}

}  // namespace

std::string ResourceField(UINT id, size_t field) {
    char buffer[1024];
    std::string_view rest(buffer,
                          LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer));
    for (; field > 0; --field) {
        const size_t end = rest.find('\n');
        if (end == rest.npos) return {};
        rest.remove_prefix(end + 1);
    }
    return std::string(rest.substr(0, rest.find('\n')));
}

std::string PromptOf(UINT command) {
    const std::string own = ResourceField(command, 0);
    return own.empty() ? StandardPromptOf(command).prompt : own;
}

std::string TipOf(UINT command) {
    const std::string own = ResourceField(command, 1);
    return own.empty() ? StandardPromptOf(command).tip : own;
}
