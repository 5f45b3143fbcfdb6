#include "services/external/pari_hook.h"

#include "base/ascii.h"
#include "interp/host_tools.h"
#include "interp/run/run_state.h"
#include "platform/native/exception_guard.h"
#include "platform/native/native_call.h"

namespace {

constexpr uint64_t kStackBytes = 8000000;
constexpr uint64_t kLargestTabulatedPrime = 500000;

// How the library's output descriptors begin.
struct PariOutput {
    void (*writeCharacter)(char);
    void (*writeText)(const char*);
};

char g_LastCharacter = '\0';

void PariPuts(const char* text) {
    if (!text || !*text) return;
    g_LastCharacter = std::string_view(text).back();
    if (g_HostTools.printToDataWindow) g_HostTools.printToDataWindow(text);
}

void PariPutc(char c) {
    const char text[] = {c, '\0'};
    PariPuts(c == '\n' && g_LastCharacter != '\r' ? "\r\n" : text);
}

// Must not return. The exception ends at the guard around the macro's call. The library tells no
// context, so the code goes to the cells of the run, which its macro threads share.
void PariErrorHandler(int error) {
    g_Run.cells.errorInfo = static_cast<uint32_t>(error);
    throw error;
}

template <typename T>
T* FindExport(HMODULE library, const char* name) {
    return static_cast<T*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

void Install(HMODULE library) {
    if (const void* initialise = FindExport<void>(library, "pari_init")) {
        const uint64_t arguments[] = {kStackBytes, kLargestTabulatedPrime};
        NativeCallArgs(initialise, arguments);
    }
    if (auto* recover = FindExport<void (*)(int)>(library, "cb_pari_err_recover")) {
        *recover = PariErrorHandler;
    }
    for (const char* name : {"pariOut", "pariErr"}) {
        PariOutput** output = FindExport<PariOutput*>(library, name);
        if (output && *output) **output = {PariPutc, PariPuts};
    }
}

}  // namespace

bool IsPariLibrary(std::string_view name) {
    return EndsWithNoCase(name, "libpari.dll") || EndsWithNoCase(name, "libpari64.dll");
}

void HookPari(HMODULE library) {
    RunGuarded([=] { Install(library); });
}
