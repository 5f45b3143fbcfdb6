#include "platform/native/late_function.h"

namespace {

// Only the system's own copy: a DLL of the same name in the program's or the working folder is
// never taken for it.
HMODULE LoadSystemLibrary(const char* library) {
    return LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

MissingFunction::MissingFunction(const char* library, const char* function, bool isLibraryMissing)
    : isLibraryMissing_(isLibraryMissing),
      name_(isLibraryMissing ? std::string(library) : std::string(function) + " in " + library),
      message_((isLibraryMissing ? "Library not found: " : "Function in library not found: ") +
               name_) {}

void* FindLateFunction(const char* library, const char* function) {
    const HMODULE module = LoadSystemLibrary(library);
    return module ? reinterpret_cast<void*>(GetProcAddress(module, function)) : nullptr;
}

void ThrowMissingFunction(const char* library, const char* function) {
    throw MissingFunction(library, function, LoadSystemLibrary(library) == nullptr);
}
