// The commands that begin, open, update and close a macro dialog.

#include <algorithm>

#include "dialogs/builtins.h"
#include "dialogs/engine/dialog_proc.h"
#include "dialogs/macro/binding.h"
#include "dialogs/macro/definition.h"
#include "dialogs/macro/events.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/pump.h"

namespace {

// The modes of EndDialog. Any other is the close mask of a modal dialog.
constexpr uint32_t kModeless = 0;
constexpr uint32_t kDisplayOnly = 0x81FF0026;

HWND ParentFor(int64_t parent) {
    constexpr int64_t kDesktop = -1, kDefault = 0, kActiveWindow = 1;
    switch (parent) {
        case kDesktop: return nullptr;
        case kDefault: return g_Host->ParentWindow();
        case kActiveWindow: return GetActiveWindow();
        default: return reinterpret_cast<HWND>(parent);
    }
}

// BeginDialog x, y, cx, cy, title [, parent, style, colour, font, size]
Error BeginDialog(Invocation& invocation) {
    MacroDialog& dialog = ClaimMacroDialog(invocation.context);
    const DWORD style = invocation.UInt32(6);
    dialog.parent = ParentFor(invocation.Int64(5));
    dialog.color = invocation.Int(7);
    dialog.wide = style & DialogTemplate::kWideStyle;
    dialog.hasIcon = !(style & DialogTemplate::kNoIconStyle);
    const TemplateHeader header{PlaceAt(invocation, 0), invocation.Text(4), style,
                                invocation.Text(8), invocation.Int(9)};
    g_Definition.reset(new DialogDefinition{dialog, DialogTemplate(header)});
    return Error::None;
}

void CreateMacroDialog(MacroDialog& dialog, DLGTEMPLATE& layout, uint32_t mode) {
    const HINSTANCE program = GetModuleHandleA(nullptr);
    if (mode == kDisplayOnly) {
        layout.style |= WS_VISIBLE;
        dialog.shown = CreateDialogIndirectParamA(program, &layout, dialog.parent, nullptr, 0);
        return;
    }
    DialogSlot& slot = dialog.Slot();
    slot = {.id = slot.id, .owner = MacroDialogCallback, .flags = DialogFlag::OwnColors};
    const auto parameter = reinterpret_cast<LPARAM>(&slot);
    dialog.closeMask = static_cast<int32_t>(mode);
    if (mode != kModeless) {
        DialogBoxIndirectParamA(program, &layout, dialog.parent, DialogProc, parameter);
        return;
    }
    const auto create = dialog.wide ? CreateDialogIndirectParamW : CreateDialogIndirectParamA;
    if (const HWND window = create(program, &layout, dialog.parent, DialogProc, parameter)) {
        AddModelessWindow(window);
        dialog.shown = dialog.inUse;  // A callback may have closed it already.
    }
}

// EndDialog [mode]
Error EndDialog(Invocation& invocation) {
    constexpr int kMessagesAroundOpening = 100;
    PumpRunMessages(kMessagesAroundOpening);

    // The callbacks of a modal dialog may begin the next one.
    const auto definition = std::move(g_Definition);
    if (!definition || !definition->dialog.inUse || definition->dialog.Window()) return Error::None;
    if (!invocation.context.run->IsMacroRunning() && invocation.UInt32(0) != kModeless)
        return Error::None;
    CreateMacroDialog(definition->dialog, *definition->layout.Start(), invocation.UInt32(0));
    PumpRunMessages(kMessagesAroundOpening);
    return Error::None;
}

// CloseDialog [dialog]
Error CloseDialog(Invocation& invocation) {
    constexpr int64_t kCurrent = -1;
    const int64_t handle = invocation.Int64(0) == kCurrent ? 0 : invocation.Int64(0);
    if (MacroDialog* dialog = FindMacroDialog(handle, Unknown::Nothing)) {
        g_Definition.reset();
        CloseMacroDialog(*dialog);
    }
    return Error::None;
}

// SetDialog [dialog, mode]
Error SetDialog(Invocation& invocation) {
    constexpr int kRestore = 256, kStretch = 257;
    constexpr int64_t kCurrentCodes[] = {1, 2};  // When no mode follows.
    const int mode = invocation.Int(1);
    const bool meansCurrent =
        !invocation.Has(1) && std::ranges::count(kCurrentCodes, invocation.Int64(0)) > 0;
    MacroDialog* dialog = FindMacroDialog(meansCurrent ? 0 : invocation.Int64(0), Unknown::Nothing);
    if (dialog && (mode == kRestore || mode == kStretch)) {
        MaximizeMacroDialog(*dialog, mode == kStretch);
    } else if (dialog) {
        UpdateDialogControls(*dialog);
    }
    return Error::None;
}

// !DialogHandle
Error DialogHandle(Invocation& invocation) {
    return invocation.ReturnAddress(GetMacroDialogWindow());
}

// !DlgDefPtr[0 for the start, 1 for the end]
Error DlgDefPtr(Invocation& invocation) {
    const int which = LOWORD(invocation.Int(0));
    if (!g_Definition || which > 1) return invocation.Return(0);
    DialogTemplate& layout = g_Definition->layout;
    return invocation.ReturnAddress(which == 0 ? layout.Start() : layout.End());
}

// A macro that shares its caller's variables leaves its dialogs to the caller.
void OnCalleeEnded(MacroContext& callee) {
    if (!callee.flags.Has(ContextFlag::SharesLocals)) return CloseMacroDialogs(callee.macroDepth);
    for (int index = 0; index < kMacroDialogCount; ++index) {
        int& depth = MacroDialogAt(index).macroDepth;
        depth = std::min(depth, callee.caller->macroDepth);
    }
}

// A callback can refuse to let a dialog close, but not to let it outlive the run.
void OnRunEnding() {
    g_Definition.reset();
    CloseMacroDialogs(0);
    for (int index = 0; index < kMacroDialogCount; ++index) {
        if (const HWND window = MacroDialogAt(index).Window()) DestroyWindow(window);
    }
}

constexpr Builtin kDialogBuiltins[] = {
    {Command::BeginDialog, BeginDialog},
    {Command::CloseDialog, CloseDialog},
    {Command::EndDialog, EndDialog},
    {Command::SetDialog, SetDialog},
};

constexpr SystemVariable kDialogVariables[] = {
    {SysVar::DialogHandle, DialogHandle},
    {SysVar::DlgDefPtr, DlgDefPtr},
};

}  // namespace

void RegisterMacroDialogBuiltins() {
    RegisterBuiltins(kDialogBuiltins);
    RegisterSystemVariables(kDialogVariables);
    g_Lifecycle.calleeEnded.Add(OnCalleeEnded);
    g_Lifecycle.closeDialogs.Add(OnRunEnding);
}
