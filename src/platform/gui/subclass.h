// A window procedure that stands in front of the own procedures of any number of windows.
//
//     LRESULT CALLBACK NoKeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
//     constexpr Subclass kNoKeys("Quodra.NoKeys", NoKeysProc);
//
// Every window remembers its own former procedure, and keeps its character set.
#pragma once

#include "platform/win32.h"

class Subclass {
public:
    // `name` is that of the window property which holds the former procedure.
    constexpr Subclass(const char* name, WNDPROC procedure) : name_(name), procedure_(procedure) {}

    // Does nothing to a window that has it already, or that belongs to another program.
    void Install(HWND window) const;

    // Does nothing while another procedure has been put in front of this one.
    void Remove(HWND window) const;

    LRESULT Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    const char* name_;
    WNDPROC procedure_;
};
