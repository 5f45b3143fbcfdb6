// The dialogs that macros define: 32 places, each with the controls that are bound to variables.
//
// One of them is the current dialog. It is the one being defined, and the one that a built-in means
// when it is given no dialog handle.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/engine/dialog_slot.h"
#include "interp/values/variable.h"

struct MacroContext;

constexpr int kMacroDialogCount = 32;

// Macros know dialog n by this number plus n, or by its window.
constexpr int DIALOG_HANDLE_BASE = 31696;

// Macros read these through GetControl.
enum class ControlFlag : uint32_t {
    Changed = 0x0001,  // By the user, since the macro last asked.
    FullPrecision = 0x0002,
    ReadBackPending = 0x0010,
    RichText = 0x1000,
    ReadOnly = 0x2000,
    HasLinks = 0x4000,  // The words in the text colour.
};
DECLARE_FLAGS(ControlFlag);

struct DialogControl {
    int id;
    VarRef variable;  // Empty if the macro gave an element of a vector: nothing is bound then.
    Flags<ControlFlag> flags;
    int32_t textColor = 0;  // Colour codes, as in engine/colors.h.
    int32_t backColor = 0;
    bool takesArrowKeys = false;  // Of a list box.
};

struct MacroDialog {
    bool inUse = false;
    bool shown = false;  // EndDialog has left a window behind.
    bool wide = false;
    bool hasIcon = true;
    bool stretched = false;
    int macroDepth = 0;  // Of the macro that has begun it.
    int32_t color = 0;
    int32_t closeMask = 0;  // Bit k: push button k + 1 ends it. Negative: every one does.
    HWND parent = nullptr;

    // A pointer into these is good until messages are sent or dispatched.
    std::vector<DialogControl> controls;

    int Index() const;
    DialogSlot& Slot() const { return GetDialogSlot(kFirstMacroDialogId + Index()); }
    HWND Window() const { return Slot().hwnd; }

    void AddControlRecord(const DialogControl& control);
    DialogControl* FindControlRecord(int id);
    DialogControl* FindControlByVarRef(VarRef variable);
    void MarkChanged(int id);
};

MacroDialog& CurrentMacroDialog();
MacroDialog& MacroDialogAt(int index);

// Null unless it is the window of a macro dialog.
MacroDialog* MacroDialogOf(HWND window);

// The record of a control of any macro dialog, or null.
DialogControl* FindControlRecord(HWND control);

// What a handle that names no dialog, such as the window of a closed one, stands for.
enum class Unknown { CurrentDialog, Nothing };

// The dialog of a handle from a macro; 0 is the current one. A dialog that is not a macro's is
// reported as an error.
MacroDialog* FindMacroDialog(int64_t handle, Unknown unknown = Unknown::CurrentDialog);

// Null if that dialog has no window.
HWND GetMacroDialogWindow(int64_t handle = 0);

// Empties a free place and makes it current. With none left, the current dialog gives way, and its
// statement goes on with an error.
MacroDialog& ClaimMacroDialog(MacroContext& context);

// Gives the place up; the window is the caller's business.
void FreeMacroDialogSlot(MacroDialog& dialog);

void CloseMacroDialog(MacroDialog& dialog);

// Those begun by a macro of this depth or a greater one.
void CloseMacroDialogs(int macroDepth);

// The macro that has begun the dialog, in which its callbacks run. For a free place the running
// one; null if there is none.
MacroContext* GetDialogContext(const MacroDialog& dialog);

// Lets the dialog cover the desktop with its frame outside, or puts it back. Only one can at a
// time.
void MaximizeMacroDialog(MacroDialog& dialog, bool stretch);
RECT StretchedFrame(HWND window);
