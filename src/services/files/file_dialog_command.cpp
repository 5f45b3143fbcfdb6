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

FileRequest RequestOf(const Call& call) {
    using enum DialogOption;
    const auto options = call.Options<DialogOption>(kFlags);
    const auto field = [&](Flags<DialogOption> mask) {
        return (options & mask).Bits() >> std::countr_zero(mask.Bits());
    };
    return {.choice = static_cast<FileChoice>(field(Choice)),
            .path = call.Text(kPath),
            .filter = call.Text(kFilter),
            .title = call.Text(kTitle),
            .owner = static_cast<HWND>(call.Address(kOwner)),
            .filterSlot = static_cast<int>(field(FilterSlot)),
            .firstFilter = field(FirstFilter),
            .dialogFlags = call.UInt32(kDialogFlags),
            .hooked = options.Has(Hooked),
            .keepsMissingPath = options.Has(KeepMissingPath),
            .takesSeveral = call.IsVariable(kList)};
}

// A choice of several files starts the list afresh; a single file is added to the list there is.
// One path is not lost for want of a list, because the path variable has it.
Error FillList(Call& call, const std::vector<std::string>& paths, bool startsAfresh) {
    double list = call.Number(kList);
    if (startsAfresh || !call.Lists().Table(list)) {
        const Error error = call.Lists().Init(list);
        call.SetNumber(kList, Failed(error) ? 0 : list);
        if (Failed(error)) return paths.size() > 1 ? error : Error::None;
    }
    for (const std::string& path : paths) RETURN_IF_FAILED(call.Lists().AddItem(list, path));
    return Error::None;
}

// FileDialog(flags, path variable [, filter, title, owner, dialog flags, list variable])
Error FileDialog(Call& call) {
    const auto options = call.Options<DialogOption>(kFlags);
    const bool isShown = g_Host->IsIde() || !options.Has(DialogOption::OnlyInIde);
    const FileRequest request = RequestOf(call);
    const auto paths = isShown ? ::FileDialog(request, call.Cells()) : std::vector<std::string>();
    if (call.IsVariable(kList)) {
        RETURN_IF_FAILED(FillList(call, paths, !paths.empty() && ChoosesSeveral(request)));
    }
    if (!paths.empty() || options.Has(DialogOption::EmptyOnCancel)) {
        RETURN_IF_FAILED(call.SetText(kPath, paths.empty() ? "" : paths.front()));
    }
    return call.Return(static_cast<double>(paths.size()));
}

constexpr Builtin kFileDialogBuiltins[] = {
    {Command::FileDialog, FileDialog},
};

}  // namespace

void RegisterFileDialogBuiltins() { RegisterBuiltins(kFileDialogBuiltins); }
