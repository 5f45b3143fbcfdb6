// The built-ins that reach a control of an open dialog by its variable.

#include "base/ascii.h"
#include "base/numbers/convert.h"
#include "dialogs/builtins.h"
#include "dialogs/engine/bound_values.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/scroll_bars.h"
#include "dialogs/macro/macro_dialog.h"
#include "dialogs/macro/rich_text.h"
#include "dialogs/macro/text_controls.h"
#include "interp/dispatch.h"
#include "interp/run/error_report.h"
#include "platform/gui/painting.h"

namespace {

// Several controls can belong to one variable. A positive offset picks among them.
int ControlIdAtOffset(int id, int offset) {
    if (offset <= 0) return id;
    if (kNumberEdits.Has(id)) return kNumberBars[kNumberEdits.IndexOf(id)];
    return kPushButtons.Has(id) ? kPushButtons[offset - 1] : id + offset;
}

// The control that the parameters variable, offset and dialog name, from k on; null if none. Where
// the variable is not bound, the offset or the variable's value may be a window handle.
HWND FindControl(const Invocation& invocation, int k) {
    constexpr int64_t kHighestOffset = 255;
    MacroDialog* dialog = FindMacroDialog(invocation.Int64(k + 2));
    if (!dialog) return nullptr;
    if (const DialogControl* record = dialog->FindControlByVarRef(invocation.Variable(k))) {
        return dialog->Slot().Control(ControlIdAtOffset(record->id, invocation.Int(k + 1)));
    }
    const double number = invocation.IsNumber(k) ? invocation.Number(k) : 0;
    const int64_t asInteger = TruncToInt64(number);
    const bool isHandle = static_cast<double>(asInteger) == number && asInteger != -1;
    const auto window =
        reinterpret_cast<HWND>(invocation.Int64(k + 1) > kHighestOffset ? invocation.Int64(k + 1)
                               : isHandle                               ? asInteger
                                                                        : 0);
    return IsWindow(window) ? window : nullptr;
}

// ControlHandle(variable [, offset, dialog])
Error ControlHandle(Invocation& invocation) {
    const HWND control = FindControl(invocation, 0);
    return control ? invocation.ReturnAddress(control) : Error::NotADialogControl;
}

// ShowControl mode, variable [, offset, dialog]
Error ShowControl(Invocation& invocation) {
    constexpr int kHide = 0, kDisable = 2, kTypeoverOn = 4, kTypeoverOff = 5;
    const HWND control = FindControl(invocation, 1);
    const int mode = invocation.Int(0);
    if (mode == kTypeoverOn || mode == kTypeoverOff) {
        const LONG style = GetWindowLongA(control, GWL_STYLE) & ~kTypeoverStyle;
        SetWindowLongA(control, GWL_STYLE, mode == kTypeoverOn ? style | kTypeoverStyle : style);
    } else {
        ShowWindow(control, mode == kHide ? SW_HIDE : SW_SHOWNORMAL);
        if (mode != kHide) EnableWindow(control, mode != kDisable);
    }
    return Error::None;
}

// SetScrollBar variable, min, max, scale [, dialog, page]
Error SetScrollBar(Invocation& invocation) {
    MacroDialog* dialog = FindMacroDialog(invocation.Int64(4));
    if (!dialog) return Error::None;
    const DialogControl* record = dialog->FindControlByVarRef(invocation.Variable(0));
    if (!record || !kNumberEdits.Has(record->id))
        return EndsStatementOnly(invocation.context, Error::NotADialogControl);
    const bool fullPrecision = record->flags.Has(ControlFlag::FullPrecision);
    const auto field = NumberField::OfEdit(dialog->Slot(), record->id);
    if (!field || !field->Bar()) return Error::None;

    ScrollParams params =
        ScaleScrollRange(invocation.Number(1), invocation.Number(2), invocation.Number(3));
    if (invocation.Int(5) != 0) params.page = invocation.Int(5);
    SetScrollControl(field->Bar(), params);
    field->ShowInEdit(fullPrecision);
    field->ShowInBar();
    return Error::None;
}

// One byte each, from the lowest: left, right, top, bottom.
void SetMargins(HWND edit, uint32_t margins) {
    RECT area = ClientRect(edit);
    area.left += LOBYTE(margins);
    area.right -= LOBYTE(margins >> 8);
    area.top += LOBYTE(margins >> 16);
    area.bottom -= LOBYTE(margins >> 24);
    SendMessageA(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&area));
}

void SetColor(HWND control, int32_t& color, int32_t wanted) {
    if (std::exchange(color, wanted) != wanted) InvalidateRect(control, nullptr, FALSE);
}

// SetControl property, value, variable [, offset, dialog]
Error SetControl(Invocation& invocation) {
    const HWND control = FindControl(invocation, 2);
    DialogControl* record = FindControlRecord(control);
    if (!record) return Error::None;
    const auto is = [&](std::string_view property) {
        return EqualsNoCase(invocation.Text(0), property);
    };
    const int32_t value = invocation.Int(1);
    const bool isRichText = record->flags.Has(ControlFlag::RichText);

    if (is("Color")) {
        SetColor(control, record->textColor, value);
    } else if (is("BkColor")) {
        SetColor(control, record->backColor, value);
    } else if (is("Changed")) {
        record->flags.Set(ControlFlag::Changed, value != 0);
        if (isRichText && value != 0) record->flags.Set(ControlFlag::ReadBackPending);
    } else if (is("LinkColor") && isRichText && value > 0) {
        record->textColor = value;
        record->flags.Set(ControlFlag::HasLinks);
        g_LinkWord.clear();
    } else if (is("Margins")) {
        SetMargins(control, value);
    }
    return Error::None;
}

// GetControl(property, variable [, offset, dialog])
Error GetControl(Invocation& invocation) {
    static std::string richText;  // The macro gets its address.
    const HWND control = FindControl(invocation, 1);
    const std::string property = invocation.Text(0);
    const auto is = [&](std::string_view name) { return EqualsNoCase(property, name); };

    DialogControl* record = FindControlRecord(control);
    const bool isRichText = record && record->flags.Has(ControlFlag::RichText);
    if (isRichText && (is("Changed") || is("Update"))) {
        ReadRichTextControl(control, is("Update") ? ReadBack::Always : ReadBack::IfPending);
        record = FindControlRecord(control);
    }
    if (!record) return invocation.Return(0);

    const bool changed = record->flags.Has(ControlFlag::Changed);
    if (is("Changed")) record->flags.Clear(ControlFlag::Changed);
    if (is("Changed") || is("TestChanged")) return invocation.Return(changed);
    if (is("Color")) return invocation.Return(record->textColor);
    if (is("BkColor")) return invocation.Return(record->backColor);
    if (is("Flags")) return invocation.Return(record->flags.Bits());
    if (!is("RichText")) return invocation.Return(0);
    richText = isRichText ? GetRichText(control) : "";
    return invocation.ReturnAddress(richText.c_str());
}

constexpr Builtin kPropertyBuiltins[] = {
    {Command::ControlHandle, ControlHandle}, {Command::GetControl, GetControl},
    {Command::SetControl, SetControl},       {Command::SetScrollBar, SetScrollBar},
    {Command::ShowControl, ShowControl},
};

}  // namespace

void RegisterControlPropertyBuiltins() { RegisterBuiltins(kPropertyBuiltins); }
