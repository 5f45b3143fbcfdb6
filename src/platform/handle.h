// Owners for the handles of Windows: each releases its handle when it goes out of scope.
//
//   KernelHandle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
//   if (!event) return false;
//   SetEvent(event.Get());
//
// Some functions report failure with null and others with INVALID_HANDLE_VALUE. Both make an empty
// owner, whose Get() is null.
#pragma once

#include "platform/win32.h"

#include <utility>

template <typename Handle, auto Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) { Reset(handle); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    explicit operator bool() const { return handle_ != nullptr; }
    Handle Get() const { return handle_; }

    void Reset(Handle handle = nullptr) {
        if (handle_) Close(handle_);
        handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

    // Gives the handle up without closing it.
    [[nodiscard]] Handle Release() { return std::exchange(handle_, nullptr); }

    // For functions that deliver a handle through a pointer. Closes the present one.
    Handle* Receive() {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = nullptr;
};

// Events, mappings, processes, threads: whatever CloseHandle closes.
using KernelHandle = UniqueHandle<HANDLE, CloseHandle>;
using FileHandle = KernelHandle;
using FindHandle = UniqueHandle<HANDLE, FindClose>;
using MappedView = UniqueHandle<void*, UnmapViewOfFile>;
using GlobalMemory = UniqueHandle<HGLOBAL, GlobalFree>;
using ModuleHandle = UniqueHandle<HMODULE, FreeLibrary>;
using RegistryKey = UniqueHandle<HKEY, RegCloseKey>;

using MenuHandle = UniqueHandle<HMENU, DestroyMenu>;

// GdiObject<HFONT>, GdiObject<HPEN>, GdiObject<HBRUSH>, GdiObject<HBITMAP>, GdiObject<HRGN>
template <typename Handle>
using GdiObject = UniqueHandle<Handle, DeleteObject>;
