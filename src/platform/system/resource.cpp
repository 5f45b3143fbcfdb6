#include "platform/system/resource.h"

std::optional<ByteView> FindRcData(const std::string& name, HMODULE module) {
    const HRSRC resource = FindResourceA(module, name.c_str(), RT_RCDATA);
    if (!resource) return std::nullopt;
    const void* data = LockResource(LoadResource(module, resource));
    if (!data) return std::nullopt;
    return ByteView(static_cast<const uint8_t*>(data), SizeofResource(module, resource));
}
