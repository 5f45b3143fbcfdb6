// CreateSharedMemory: named blocks of memory that several processes see.

#include <array>

#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "platform/handle.h"
#include "services/builtins.h"

namespace {

struct SharedBlock {
    KernelHandle mapping;
    MappedView view;
    bool keep = false;  // Over one end of a run.
};

std::array<SharedBlock, 10> g_SharedMemory;

HANDLE OpenOrCreateMapping(const char* name, int64_t size) {
    if (size < 0) return OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, name);
    return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                              static_cast<DWORD>(size >> 32), static_cast<DWORD>(size), name);
}

// A probe would run on into whatever happens to lie behind the view.
uint64_t ViewSize(const void* view) {
    MEMORY_BASIC_INFORMATION region{};
    return view && VirtualQuery(view, &region, sizeof region) ? region.RegionSize : 0;
}

// CreateSharedMemory(slot, name, size [, keep])
Error CreateSharedMemory(Invocation& invocation) {
    if (invocation.UInt32(0) >= g_SharedMemory.size()) return invocation.Return(0);
    SharedBlock& slot = g_SharedMemory[invocation.UInt32(0)];
    const std::string name = invocation.Text(1);  // It may lie in the block that goes.
    const int64_t size = invocation.Int64(2);
    slot = {};
    if (size == 0) return invocation.Return(0);

    KernelHandle mapping(OpenOrCreateMapping(name.c_str(), size));
    MappedView view(mapping ? MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr);
    if (ViewSize(view.Get()) < static_cast<uint64_t>(size < 0 ? -size : size))
        return invocation.Return(0);
    constexpr int32_t kKeepAfterRun = 0x01;
    slot = {std::move(mapping), std::move(view), (invocation.Int(3) & kKeepAfterRun) != 0};
    return invocation.ReturnAddress(slot.view.Get());
}

void CloseUnkeptSharedMemory() {
    for (SharedBlock& slot : g_SharedMemory) {
        if (!std::exchange(slot.keep, false)) slot = {};
    }
}

constexpr Builtin kSharedMemoryBuiltins[] = {
    {Command::CreateSharedMemory, CreateSharedMemory},
};

}  // namespace

void RegisterSharedMemoryBuiltins() {
    RegisterBuiltins(kSharedMemoryBuiltins);
    g_Lifecycle.releaseResources.Add(CloseUnkeptSharedMemory);
}
