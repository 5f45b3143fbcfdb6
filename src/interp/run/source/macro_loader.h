// Finds the text of a macro by its name.
//
// A text that has been loaded stays in the module table until the next run starts, so a macro that
// is called in a loop is read once, and does not change under a run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "interp/run/source/macro_text.h"

enum class ModuleUse { Shared, Bypass };

// A name that begins with ':' or '>' is itself the text. Any other is looked for in the module
// table, the program's resources and on disk. Null after a failure, which the user has been shown.
std::shared_ptr<MacroText> LoadMacroText(std::string_view name, ModuleUse use = ModuleUse::Shared);

// What the builder puts behind each source that it stores in a program.
struct ResourceTrailer {
    uint32_t length = 0;  // Of the text before it was packed.
    bool compressed = false;
    bool scrambled = false;

    std::string Bytes() const;
};

// A source that the builder has stored in a program, without the trailer behind it.
std::string_view WithoutResourceTrailer(ByteView resource);

// The length before packing, as the trailer gives it; 0 without a trailer.
uint32_t UnpackedLength(ByteView resource);

// The module table is keyed by a macro's name without its folder, in any case. The first text of a
// name stays.
void AddMacroModule(std::shared_ptr<MacroText> text);
std::shared_ptr<MacroText> FindMacroModule(std::string_view name);
std::span<const std::shared_ptr<MacroText>> MacroModules();
void ClearMacroModules();
