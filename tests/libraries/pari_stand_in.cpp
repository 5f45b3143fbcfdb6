// Has the exports by which the interpreter hooks the PARI library, and a few that use the hooks.

#include <cstdint>

#define EXPORT __declspec(dllexport)

struct Output {
    void (*putch)(char);
    void (*puts)(const char*);
    void (*flush)();
};

static Output g_Out, g_Err;
static int64_t g_Initialised[2];

extern "C" {

EXPORT Output* pariOut = nullptr;
EXPORT Output* pariErr = nullptr;
EXPORT void (*cb_pari_err_recover)(long) = nullptr;

// The descriptors do not exist before this.
EXPORT void pari_init(int64_t stackSize, int64_t primeLimit) {
    g_Initialised[0] = stackSize;
    g_Initialised[1] = primeLimit;
    pariOut = &g_Out;
    pariErr = &g_Err;
}

EXPORT int64_t InitialisedWith(int k) { return g_Initialised[k]; }

EXPORT void Spell(const char* text) {
    while (*text) pariOut->putch(*text++);
}

EXPORT int Raise(const char* message, long error) {
    pariErr->puts(message);
    cb_pari_err_recover(error);
    return 0;
}
}
