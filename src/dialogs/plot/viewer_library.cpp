#include "dialogs/plot/viewer_library.h"

#include "platform/files/program_folders.h"
#include "platform/handle.h"

namespace {

constexpr char kOwnViewer[] = "PixolaQ64.dll";
constexpr char kOtherViewer[] = "Pixola.dll";
constexpr char kViewerIniFile[] = "PixolaQ.ini";
constexpr char kParameterFunction[] = "pxSetDiagramParameter";

enum class Stay { WholeProgram, OneRun };

struct Viewer {
    ModuleHandle module;
    std::string path;
    Stay stay = Stay::WholeProgram;

    void* Find(const char* name) const {
        return module ? reinterpret_cast<void*>(GetProcAddress(module.Get(), name)) : nullptr;
    }
};

Viewer g_Viewer;

// An empty folder leaves the search to Windows.
Viewer LoadFirst(const char* name, std::initializer_list<std::string> folders, Stay stay) {
    for (const std::string& folder : folders) {
        const std::string path = folder + name;
        if (ModuleHandle module{LoadLibraryA(path.c_str())}) return {std::move(module), path, stay};
    }
    return {};
}

Viewer SearchViewer() {
    Viewer own =
        LoadFirst(kOwnViewer, {g_ProgramDir, g_StartDir, "", g_MacroDir}, Stay::WholeProgram);
    if (own.module) return own;
    return LoadFirst(kOtherViewer, {g_ProgramDir, g_StartDir, g_MacroDir, ""}, Stay::OneRun);
}

std::optional<std::string> Bind(Viewer viewer) {
    if (!viewer.Find("pxDisplayDiagram") || !viewer.Find("pxDiagramWnd")) return std::nullopt;
    g_Viewer = std::move(viewer);
    if (g_Viewer.stay == Stay::WholeProgram) {
        constexpr int kValueLimit = 513;
        constexpr double kNoLimit = 1e300;
        CallPixola("pxSetIniFile", kViewerIniFile);
        SetDiagramParameter(kAllViewerWindows, kValueLimit, kNoLimit);
    }
    return g_Viewer.path;
}

}  // namespace

std::optional<std::string> LoadPixola() {
    return g_Viewer.module ? g_Viewer.path : Bind(SearchViewer());
}

// With a reference of our own, the module stays when the macro's libraries are freed.
std::optional<std::string> AdoptPixola(HMODULE module) {
    Viewer viewer{.path = g_Viewer.path.empty() ? kOwnViewer : g_Viewer.path};
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(module),
                       viewer.module.Receive());
    return Bind(std::move(viewer));
}

void FreePixola() { g_Viewer = {}; }

void FreePixolaOfRun() {
    if (g_Viewer.stay == Stay::OneRun) FreePixola();
}

NativeResult CallLoadedPixola(const char* name, std::span<const uint64_t> arguments) {
    const void* function = g_Viewer.Find(name);
    return function ? NativeCallArgs(function, arguments) : NativeResult{};
}

bool HasDiagramParameters() { return g_Viewer.Find(kParameterFunction); }

double SetDiagramParameter(int window, int parameter, double value) {
    const uint64_t bits[] = {ArgumentBits(window), ArgumentBits(parameter), ArgumentBits(value)};
    return CallLoadedPixola(kParameterFunction, bits).AsDouble();
}
