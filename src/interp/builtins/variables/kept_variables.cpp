// Variables that outlive their run.
//
// A Permanent variable is saved in an ini file, under the macro's group name. A Global one is kept
// in a table for as long as the program runs. Either is fetched when it is declared and put back
// when its macro ends.

#include <algorithm>
#include <memory>
#include <string>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/scopes.h"
#include "interp/run/error_report.h"
#include "platform/config/ini_file.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"

namespace {

// Other programs hand texts to a macro through this file. It is never written.
constexpr char kGlobalTextFile[] = "mcvartmp.ini";

// A value is one line, so these stand for the characters of a line break.
constexpr char kStoredCr = '\x8D';
constexpr char kStoredLf = '\x8A';

std::shared_ptr<VarTable> g_GlobalTable;

std::optional<IniFile> OpenIni(std::string_view name) {
    const auto path = MakeFullPath(g_StartDir, name);
    return path ? std::optional(IniFile(*path)) : std::nullopt;
}

// Short where that is exact: 0.1, but 0.30000000000000004.
std::string StoredNumber(double x) {
    const std::string text = FormatDouble(x, {.digits = 20});
    return DoubleEquals(ParseNumber(text), x) ? text : Format("%.17g", x);
}

// Windows strips the blanks around a value, and then one pair of quotes.
std::string StoredText(std::string text) {
    std::ranges::replace(text, '\r', kStoredCr);
    std::ranges::replace(text, '\n', kStoredLf);
    const auto isAtRisk = [](uint8_t c) { return c <= ' ' || c == '"' || c == '\''; };
    const bool needsQuotes = !text.empty() && (isAtRisk(text.front()) || isAtRisk(text.back()));
    return needsQuotes ? '"' + text + '"' : text;
}

std::string StoredValue(VarRef variable) {
    if (variable.Kind() == VarKind::Number) return StoredNumber(variable.GetNumber());
    return StoredText(variable.Text());
}

// A variable of another kind is passed over, with an error that its statement goes on from.
Error TakeStoredValue(MacroContext& context, VarRef variable, std::string stored) {
    if (variable.HasText()) {
        std::ranges::replace(stored, kStoredCr, '\r');
        std::ranges::replace(stored, kStoredLf, '\n');
        RETURN_IF_FAILED(variable.SetText(stored));
    } else if (variable.Kind() == VarKind::Number) {
        variable.SetNumber(ParseNumber(stored));
    } else {
        PassError(context, Error::WrongParameterType);
        return Error::None;
    }
    DdeAdviseVariable(variable);
    return Error::None;
}

// Under the macro's group.
std::optional<std::string> ReadStoredValue(const MacroContext& macro, std::string_view file,
                                           std::string_view name) {
    constexpr char kMissing[] = "\xFF\xFE\xFF";
    const auto ini = OpenIni(file);
    const std::string value =
        ini ? ini->GetString(macro.groupName, std::string(name), kMissing) : kMissing;
    return value != kMissing ? std::optional(value) : std::nullopt;
}

// A variable that the file does not have keeps its value.
Error LoadFromFile(MacroContext& context, VarRef variable, std::string_view file) {
    const std::string_view name = variable.Name();
    auto stored = ReadStoredValue(context, file, name);
    if (!stored && variable.HasText() && name.ends_with(']')) {
        stored = ReadStoredValue(context, file, name.substr(0, name.size() - 1));
    }
    return stored ? TakeStoredValue(context, variable, *stored) : Error::None;
}

enum class Keeping { Global, Permanent };

std::vector<VarRef> KeptVariables(const MacroContext& context, Keeping keeping) {
    std::vector<VarRef> variables;
    if (!context.locals || !context.flags.Has(ContextFlag::HasKeptVariables)) return variables;
    for (EntryNumber number = 1; number <= context.locals->Count(); ++number) {
        const VarRef variable = (*context.locals)[number];
        const VarEntry* entry = variable.Entry();
        if (entry && entry->global && entry->permanent == (keeping == Keeping::Permanent)) {
            variables.push_back(variable);
        }
    }
    return variables;
}

void SavePermanentVars(const MacroContext& context) {
    const auto ini = OpenIni(context.permanentFile);
    if (!ini) return;
    for (const VarRef variable : KeptVariables(context, Keeping::Permanent)) {
        ini->WriteString(context.groupName, std::string(variable.Name()), StoredValue(variable));
    }
}

std::string GlobalName(const MacroContext& macro, VarRef variable) {
    return macro.groupName + "." + std::string(variable.Name());
}

bool FitsGlobalTable(VarRef variable) {
    return variable.Kind() == VarKind::Number || variable.Vector();
}

// The table and the macro each own their block, since the macro's goes with its run.
Error CopyValue(VarRef source, VarRef target) {
    if (source.Kind() == VarKind::Number) {
        target.SetNumber(source.GetNumber());
        return Error::None;
    }
    RETURN_IF_FAILED(target.ChangeVarKind(VarKind::Object));
    return VectCopy(*target.Holder(), *source.Vector());
}

// The run is over, so there is nobody to tell that memory ran out.
//
// Either thread may end a macro or take a Global up, so the table is made under the lock.
void ExportGlobalVars(const MacroContext& context) {
    const SharedGrowthLock exporting;
    for (const VarRef variable : KeptVariables(context, Keeping::Global)) {
        if (!g_GlobalTable)
            g_GlobalTable = VarTable::Create(TableRole::Globals, 0, kLocalTableSize);
        if (!g_GlobalTable || !FitsGlobalTable(variable)) continue;
        const std::string name = GlobalName(context, variable);
        VarRef global = g_GlobalTable->Find(name);
        if (!global) global = g_GlobalTable->Add(name, VarKind::Number);
        (void)CopyValue(variable, global);
    }
}

Error ImportGlobalVar(MacroContext& context, VarRef variable) {
    if (!FitsGlobalTable(variable)) return LoadFromFile(context, variable, kGlobalTextFile);
    const SharedGrowthLock importing;
    const VarRef global =
        g_GlobalTable ? g_GlobalTable->Find(GlobalName(context, variable)) : VarRef();
    if (global.Kind() == variable.Kind()) return CopyValue(global, variable);
    return global.Vector() ? global.ChangeVarKind(VarKind::Declared) : Error::None;
}

// Global variable, ...; the same for Permanent
template <Keeping kKeeping>
Error Declare(Invocation& invocation) {
    invocation.context.flags.Set(ContextFlag::HasKeptVariables);
    for (int k = 0; k < invocation.Count(); ++k) {
        const VarRef variable = invocation.Variable(k);
        if (!variable.Exists() || variable.Table()->Role() != TableRole::Locals) {
            return Error::WrongParameterType;
        }
        VarEntry& entry = *variable.Entry();
        if (entry.global) continue;
        entry.global = true;
        entry.permanent = kKeeping == Keeping::Permanent;
        RETURN_IF_FAILED(entry.permanent ? LoadFromFile(invocation.context, variable,
                                                        invocation.context.permanentFile)
                                         : ImportGlobalVar(invocation.context, variable));
    }
    return Error::None;
}

// GroupName group [, file]
Error GroupName(Invocation& invocation) {
    const std::string_view group = invocation.Text(0);
    const std::string_view file = invocation.Text(1);
    SavePermanentVars(invocation.context);
    if (!group.empty()) invocation.context.groupName = group.substr(0, kMaxSplitName);
    if (!file.empty()) invocation.context.permanentFile = file.substr(0, kMaxJoinedPath);
    return Error::None;
}

// PermanentSave
Error PermanentSave(Invocation& invocation) {
    SavePermanentVars(invocation.context);
    return Error::None;
}

// PermanentLoad
Error PermanentLoad(Invocation& invocation) {
    for (const VarRef variable : KeptVariables(invocation.context, Keeping::Permanent)) {
        const std::string stored =
            ReadStoredValue(invocation.context, invocation.context.permanentFile, variable.Name())
                .value_or("");
        if (stored.empty() && variable.Kind() == VarKind::Number) continue;
        RETURN_IF_FAILED(TakeStoredValue(invocation.context, variable, stored));
    }
    return Error::None;
}

constexpr Builtin kKeptVariableBuiltins[] = {
    {Command::Global, Declare<Keeping::Global>},
    {Command::Permanent, Declare<Keeping::Permanent>},
    {Command::GroupName, GroupName},
    {Command::PermanentSave, PermanentSave},
    {Command::PermanentLoad, PermanentLoad},
};

void SaveKeptVariables(MacroContext& context) {
    SavePermanentVars(context);
    ExportGlobalVars(context);
}

void FreeGlobalTable() {
    const SharedGrowthLock freeing;
    g_GlobalTable.reset();
}

}  // namespace

void RegisterKeptVariableBuiltins() {
    RegisterBuiltins(kKeptVariableBuiltins);
    g_Lifecycle.saveKeptVariables.Add(SaveKeptVariables);
    g_Lifecycle.shutDown.Add(FreeGlobalTable);
}
