// What the dialog engine knows about one dialog.
//
// One dialog procedure runs all the dialogs of the interpreter. It keeps the values of the controls
// in the dialog's slot, by control id (control_ids.h), and tells the slot's owner about every
// message and every change. The slot outlives the window, so a dialog that is opened again has the
// values and the place that it was closed with.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/flags.h"
#include "platform/win32.h"

// Ends a modal dialog with wParam as its result, or destroys a modeless one.
constexpr UINT WM_CLOSE_DIALOG = 1200;

// Like WM_HSCROLL, from a scroll bar that is being dragged.
constexpr UINT WM_BAR_DRAGGED = 1211;

// Stands for all the WM_CTLCOLOR messages. wParam is the device context, lParam the control.
constexpr UINT WM_COLOR_QUERY = 25;

enum class Phase {
    Before,   // The engine has not handled the message yet.
    After,    // It has handled WM_INITDIALOG, OK, Cancel or the closing of the window.
    Changed,  // It has changed a value or seen a button pressed: see DialogValues::change.
};

struct DialogMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Phase phase = Phase::Before;
    UINT colorMessage = 0;  // Of WM_COLOR_QUERY: the one that it stands for.

    // Of WM_COMMAND.
    int Id() const { return LOWORD(wParam); }
    int Notification() const { return HIWORD(wParam); }
    bool IsCommand(int id) const { return message == WM_COMMAND && Id() == id; }
};

struct ValueChange {
    int id = 0;      // The control whose value has changed, or 0. Of a radio group: its first.
    int button = 0;  // The push button that was pressed, counted from 1, or 0.
};

struct RadioGroup {
    int first;  // Control ids.
    int last;
    int value = 0;  // The checked button, counted from 0.
};

// A combo box that the engine fills.
struct ListCombo {
    std::vector<std::string> items;
    bool takesOtherText = false;
    std::optional<int> selected = 0;
    std::string text;
};

struct DialogValues {
    std::vector<bool> checks;
    std::vector<int> pairs;  // The positions of the plain scroll bars.
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<RadioGroup> radios;
    std::vector<ListCombo> combos;  // The owner supplies these.
    std::optional<POINT> position;  // Empty until the dialog has been open.

    ValueChange change;
    int pendingEdit = 0;  // The id of the field whose text has not been read yet, or 0.
};

enum class DialogFlag : uint8_t {
    OkEnds = 0x01,  // Otherwise Enter first moves the focus to the OK button.
    Preset = 0x02,  // The opener has filled in the values.
    OwnColors = 0x04,
    Initialising = 0x08,
    SettingControls = 0x10,  // What the controls report now is the engine's own doing.
    Busy = 0x20,             // A message is being handled, and further ones are refused.
};
DECLARE_FLAGS(DialogFlag);

struct DialogSlot {
    // Answers 0 to let the engine go on, anything else if it has dealt with the message.
    using Owner = std::function<int(DialogSlot&, const DialogMessage&)>;

    int id = 0;
    Owner owner;
    HWND hwnd = nullptr;
    Flags<DialogFlag> flags;
    DialogValues values;

    HWND Control(int controlId) const { return GetDlgItem(hwnd, controlId); }
};

// Dialog ids. An input dialog has none: its slot belongs to whoever opens it.
constexpr int kWatchWindowId = 54;
constexpr int kFirstMacroDialogId = 64;

// The slot of an id, which lasts as long as the program.
DialogSlot& GetDialogSlot(int id);

// The slot of a live dialog window, or null.
DialogSlot* FindDialogSlot(HWND window);

void RegisterDialogWindow(HWND window, DialogSlot& slot);
void UnregisterDialogWindow(HWND window);

// For when an error may have left a handler by force.
void ClearDialogBusyFlags();

void AddModelessWindow(HWND window);
bool RemoveModelessWindow(HWND window);  // False if it was not listed.

// Offers a message to the modeless dialogs, newest first. True if one has taken it.
bool FilterDialogMessage(MSG& message);

// The owner's answer; 0 while the engine is setting controls.
int DispatchDialogCallback(DialogSlot& slot, const DialogMessage& message);
