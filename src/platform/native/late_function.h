// Functions of DLLs that only a few built-ins need, found when a macro first calls them.
//
// Every DLL of the import table is loaded at each start of the program, together with all that
// it imports in turn: the common dialogs alone bring six more modules, and a macro of one line
// would spend most of its time on loading them. The functions of such DLLs are declared in
// late_imports.h instead, and called like the functions themselves:
//
//     late::GetOpenFileNameW(&dialog)
//
// The first call loads the DLL from the system folder and looks the function up; later calls go
// straight to it. A DLL once loaded stays for the life of the process, as an imported one would.
// When the DLL or the function is missing, the call throws MissingFunction and calls nothing. The
// interpreter catches it around every built-in and reports it as a macro error that names it; the
// IDE's windows show its text.
#pragma once

#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "platform/win32.h"

class MissingFunction : public std::exception {
public:
    MissingFunction(const char* library, const char* function, bool isLibraryMissing);

    bool IsLibraryMissing() const { return isLibraryMissing_; }
    // What is missing, for the error report: the DLL, or the function and its DLL.
    const std::string& Name() const { return name_; }
    // In the words of the macro errors, for a window that reports exceptions by their text.
    const char* what() const noexcept override { return message_.c_str(); }

private:
    bool isLibraryMissing_;
    std::string name_;
    std::string message_;
};

// Null when the DLL or the function is not there.
void* FindLateFunction(const char* library, const char* function);

// Tells which of the two is missing.
[[noreturn]] void ThrowMissingFunction(const char* library, const char* function);

// Function is the type of the declaration in the Windows headers: decltype(::timeBeginPeriod).
template <typename Function>
class LateFunction {
public:
    constexpr LateFunction(const char* library, const char* name)
        : library_(library), name_(name) {}
    LateFunction(const LateFunction&) = delete;
    LateFunction& operator=(const LateFunction&) = delete;

    template <typename... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const {
        Function* const function = Find();
        if (!function) ThrowMissingFunction(library_, name_);
        return function(std::forward<Arguments>(arguments)...);
    }

    // Finds it now, before code that cannot let MissingFunction pass calls it.
    void Require() const {
        if (!Find()) ThrowMissingFunction(library_, name_);
    }

    // For a caller that can do without it: null when it is missing.
    Function* Find() const {
        Function* function = address_.load(std::memory_order_acquire);
        if (!function) {
            function = reinterpret_cast<Function*>(FindLateFunction(library_, name_));
            address_.store(function, std::memory_order_release);
        }
        return function;
    }

private:
    const char* library_;
    const char* name_;
    mutable std::atomic<Function*> address_ = nullptr;
};
