// The libraries that macros have loaded and the automation objects that they have created.
//
// Both are kept under the name that the macro gave, in any case, until FreeLib or the end of the
// run. What has been looked up in one is kept with it, so it is looked up once however many
// declarations there are, and cannot outlive it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/system/com.h"

struct Library {
    std::string name;
    ModuleHandle module;  // Empty once it has been freed.
    std::unordered_map<std::string, void*> functions;

    // Null if it has no such export.
    void* FindFunction(const std::string& function);
};

struct AutomationObject {
    std::string name;  // Its ProgID.
    ComPtr<IDispatch> dispatch;
    std::unordered_map<std::string, DISPID> members;
    bool isNew = false;  // Nothing has been looked up in it yet.

    std::optional<DISPID> FindMember(const std::string& member);
};

// What to do about a name that FreeLib has been given in this run.
enum class IfFreed { Fail, LoadAgain };

// These load or create what is not there yet, and give null if that fails. An entry stays at its
// address until the run ends.
Library* GetExternLibrary(std::string_view name, IfFreed ifFreed);
AutomationObject* GetAutomationObject(std::string_view progId, IfFreed ifFreed);

// By the number that a macro holds.
Library* FindLibraryByHandle(uint64_t handle);
AutomationObject* FindObjectByPointer(uint64_t pointer);

// The name of a library or a ProgID. With a ")" in front it is a ProgID in any case.
void FreeExternByName(std::string_view name);
void FreeAllExternLibraries();
