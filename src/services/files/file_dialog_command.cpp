// FileDialog as macros call it.

#include "interp/dispatch.h"
#include "interp/host.h"
#include "interp/values/string_list.h"
#include "services/builtins.h"
#include "services/files/file_dialog.h"

namespace {

enum Parameter { kFlags, kPath, kFilter, kTitle, kOwner, kDialogFlags, kList };

enum class DialogOption : uint32_t {
    Choice = 0x07,
    EmptyOnCancel = 0x08,
    Hooked = 0x10,
    KeepMissingPath = 0x20,
    FilterSlot = 0x300,
    FirstFilter = 0xF000,
    OnlyInIde = 0x10000,
};

FileRequest RequestOf(const Invocation& invocation) {
    using enum DialogOption;
    const auto options = invocation.Options<DialogOption>(kFlags);
    const auto field = [&](Flags<DialogOption> mask) {
        return (options & mask).Bits() >> std::countr_zero(mask.Bits());
    };
    return {.choice = static_cast<FileChoice>(field(Choice)),
            .path = invocation.Text(kPath),
            .filter = invocation.Text(kFilter),
            .title = invocation.Text(kTitle),
            .owner = static_cast<HWND>(invocation.Address(kOwner)),
            .filterSlot = static_cast<int>(field(FilterSlot)),
            .firstFilter = field(FirstFilter),
            .dialogFlags = invocation.UInt32(kDialogFlags),
            .hooked = options.Has(Hooked),
            .keepsMissingPath = options.Has(KeepMissingPath),
            .takesSeveral = invocation.IsVariable(kList)};
}

// A choice of several files starts the list afresh; a single file is added to the list there is.
// One path is not lost for want of a list, because the path variable has it.
Error FillList(Invocation& invocation, const std::vector<std::string>& paths, bool startsAfresh) {
    double list = invocation.Number(kList);
    if (startsAfresh || !invocation.Lists().Table(list)) {
        const Error error = invocation.Lists().Init(list);
        invocation.SetNumber(kList, Failed(error) ? 0 : list);
        if (Failed(error)) return paths.size() > 1 ? error : Error::None;
    }
    for (const std::string& path : paths) RETURN_IF_FAILED(invocation.Lists().AddItem(list, path));
    return Error::None;
}

// FileDialog(flags, path variable [, filter, title, owner, dialog flags, list variable])
Error FileDialog(Invocation& invocation) {
    const auto options = invocation.Options<DialogOption>(kFlags);
    const bool isShown = g_Host->IsIde() || !options.Has(DialogOption::OnlyInIde);
    const FileRequest request = RequestOf(invocation);
    const auto paths =
        isShown ? ::FileDialog(request, invocation.Cells()) : std::vector<std::string>();
    if (invocation.IsVariable(kList)) {
        RETURN_IF_FAILED(FillList(invocation, paths, !paths.empty() && ChoosesSeveral(request)));
    }
    if (!paths.empty() || options.Has(DialogOption::EmptyOnCancel)) {
        RETURN_IF_FAILED(invocation.SetText(kPath, paths.empty() ? "" : paths.front()));
    }
    return invocation.Return(static_cast<double>(paths.size()));
}

constexpr Builtin kFileDialogBuiltins[] = {
    {Command::FileDialog, FileDialog},
};

}  // namespace

void RegisterFileDialogBuiltins() { RegisterBuiltins(kFileDialogBuiltins); }
