// The library's entry point. It offers the window class for as long as it is loaded.
#include <exception>

#include "editor/editor.h"

namespace {

// A message in progress shares the editor, so that it outlives a window closed meanwhile.
using EditorOwner = std::shared_ptr<Editor>;

LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* owner = new EditorOwner(std::make_shared<Editor>(window));
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(owner));
    } else if (message == WM_NCDESTROY) {
        delete reinterpret_cast<EditorOwner*>(SetWindowLongPtrA(window, 0, 0));
    } else if (const auto* owner = reinterpret_cast<EditorOwner*>(GetWindowLongPtrA(window, 0))) {
        return EditorOwner(*owner)->HandleMessage(message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return Dispatch(window, message, wParam, lParam);
    } catch (const std::exception&) {
        return 0;  // out of memory: the text is refused
    }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE library, DWORD reason, void*) {
    if (reason == DLL_PROCESS_DETACH) UnregisterClassA(kEditorWindowClass, library);
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    const WNDCLASSA windowClass{.style = CS_GLOBALCLASS | CS_DBLCLKS,
                                .lpfnWndProc = WindowProcedure,
                                .cbWndExtra = sizeof(EditorOwner*),
                                .hInstance = library,
                                .hCursor = LoadCursorA(nullptr, IDC_IBEAM),
                                .lpszClassName = kEditorWindowClass};
    return RegisterClassA(&windowClass) != 0;
}
