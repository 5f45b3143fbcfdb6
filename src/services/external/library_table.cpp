#include "services/external/library_table.h"

#include <algorithm>
#include <deque>

#include "base/ascii.h"
#include "platform/native/exception_guard.h"
#include "platform/native/native_call.h"
#include "services/external/dispatch_driver.h"
#include "services/external/pari_hook.h"
#include "services/external/path_setting.h"

namespace {

std::deque<Library> g_Libraries;
std::deque<AutomationObject> g_Objects;

template <typename Entry, typename Test>
Entry* FindEntry(std::deque<Entry>& table, Test test) {
    const auto found = std::ranges::find_if(table, test);
    return found != table.end() ? &*found : nullptr;
}

template <typename Entry>
Entry* FindByName(std::deque<Entry>& table, std::string_view name) {
    return FindEntry(table, [&](const Entry& entry) { return EqualsNoCase(entry.name, name); });
}

// A macro that was written for 32 bits finds the library's 64-bit edition beside the other.
ModuleHandle LoadExternLibrary(const std::string& name) {
    ModuleHandle module(LoadLibraryA(name.c_str()));
    if (const auto other = module ? std::nullopt : NameOf64BitDll(name)) {
        module.Reset(LoadLibraryA(other->c_str()));
    }
    if (module && IsPariLibrary(name)) HookPari(module.Get());
    return module;
}

void Free(Library& library) {
    const ModuleHandle module = std::move(library.module);
    library.functions.clear();
    if (const FARPROC cleanUp = module ? GetProcAddress(module.Get(), "CleanUp") : nullptr) {
        RunGuarded([&] { NativeCallArgs(reinterpret_cast<void*>(cleanUp), {}); });
    }
}

void Free(AutomationObject& object) {
    object.members.clear();
    if (IDispatch* dispatch = object.dispatch.Release()) RunGuarded([&] { dispatch->Release(); });
}

// By number, because tidying up can call back into the macro, which may load some more.
template <typename Entry>
void FreeAll(std::deque<Entry>& table) {
    for (size_t k = 0; k < table.size(); ++k) Free(table[k]);
    table.clear();
}

}  // namespace

void* Library::FindFunction(const std::string& function) {
    void*& address = functions[function];
    if (!address) address = reinterpret_cast<void*>(GetProcAddress(module.Get(), function.c_str()));
    return address;
}

std::optional<DISPID> AutomationObject::FindMember(const std::string& member) {
    if (const auto known = members.find(member); known != members.end()) return known->second;

    // A server that has just been started may need a moment before it knows its members.
    constexpr int kStartUpPatienceMs = 500;
    const auto id =
        GetDispatchId(dispatch.Get(), member, std::exchange(isNew, false) ? kStartUpPatienceMs : 0);
    if (id) members.emplace(member, *id);
    return id;
}

Library* GetExternLibrary(std::string_view name, IfFreed ifFreed) {
    Library* library = FindByName(g_Libraries, name);
    if (library && library->module) return library;
    if (library && ifFreed == IfFreed::Fail) return nullptr;

    ModuleHandle module = LoadExternLibrary(std::string(name));
    if (!module) return nullptr;
    if (!library) library = &g_Libraries.emplace_back(Library{std::string(name)});
    library->module = std::move(module);
    return library;
}

AutomationObject* GetAutomationObject(std::string_view progId, IfFreed ifFreed) {
    AutomationObject* object = FindByName(g_Objects, progId);
    if (object && object->dispatch) return object;
    if (object && ifFreed == IfFreed::Fail) return nullptr;

    ComPtr<IDispatch> dispatch = CreateDispatchObject(progId);
    if (!dispatch) return nullptr;
    if (!object) object = &g_Objects.emplace_back(AutomationObject{std::string(progId)});
    object->dispatch = std::move(dispatch);
    object->isNew = true;
    return object;
}

Library* FindLibraryByHandle(uint64_t handle) {
    return FindEntry(g_Libraries, [=](const Library& library) {
        return handle != 0 && reinterpret_cast<uint64_t>(library.module.Get()) == handle;
    });
}

AutomationObject* FindObjectByPointer(uint64_t pointer) {
    return FindEntry(g_Objects, [=](const AutomationObject& object) {
        return pointer != 0 && reinterpret_cast<uint64_t>(object.dispatch.Get()) == pointer;
    });
}

void FreeExternByName(std::string_view name) {
    if (name.starts_with(')')) {
        name.remove_prefix(1);
    } else if (Library* library = FindByName(g_Libraries, name)) {
        return Free(*library);
    }
    if (AutomationObject* object = FindByName(g_Objects, name)) Free(*object);
}

void FreeAllExternLibraries() {
    FreeAll(g_Objects);
    FreeAll(g_Libraries);
}
