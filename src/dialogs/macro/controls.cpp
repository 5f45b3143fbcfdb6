// The commands that add a control to the dialog that is being defined.
//
// A style that a macro gives is combined with the control's usual one by exclusive or, so it can
// take bits away as well as add them.

#include "base/numbers/convert.h"
#include "dialogs/builtins.h"
#include "dialogs/engine/scroll_bars.h"
#include "dialogs/macro/definition.h"
#include "dialogs/macro/text_controls.h"
#include "interp/dispatch.h"

namespace {

constexpr int kNoId = 0xFFFF;
constexpr int16_t kLineHeight = 8;
constexpr int16_t kBoxSize = 10;  // Of a check box or radio button, without its text.
constexpr DWORD kMultiLine = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN;

using Definer = void (*)(Invocation&, DialogDefinition&);

// The handler of every control command (CheckBox, Text and the others of the table below): its
// definer of the same name adds the control, while a dialog is being defined.
template <Definer define>
Error InDefinition(Invocation& invocation) {
    if (g_Definition) define(invocation, *g_Definition);
    return Error::None;
}

void AddBound(DialogDefinition& definition, const TemplateItem& item, VarRef variable,
              Flags<ControlFlag> flags = {}) {
    definition.layout.AddTemplateItem(item);
    definition.dialog.AddControlRecord({item.id, variable, flags});
}

// For the parameters x, y, text, style, width, height from k on.
Place MeasuredPlace(const Invocation& invocation, int k, const DialogTemplate& layout,
                    int16_t boxSize) {
    const Place corner = PlaceAt(invocation, k);
    const auto width = static_cast<int16_t>(invocation.Int(k + 4));
    const auto height = static_cast<int16_t>(invocation.Int(k + 5));
    return {corner.x, corner.y,
            width ? width : layout.TextWidthToDlgUnits(invocation.Text(k + 2), boxSize),
            height ? height : std::max(boxSize, kLineHeight)};
}

// The codes 1 to 3 stand for the most common styles.
DWORD EditStyle(DWORD code) {
    constexpr DWORD kShortCodes[] = {0, ES_AUTOHSCROLL, kMultiLine,
                                     kMultiLine | WS_HSCROLL | WS_VSCROLL};
    DWORD style = code & ~kTypeoverStyle;
    if (style < std::size(kShortCodes)) style = kShortCodes[style];
    return (style ^ (WS_BORDER | WS_TABSTOP)) | (code & kTypeoverStyle);
}

// A string that cannot grow here is tried again when a text needs the room.
void MakeRoom(VarRef variable) {
    constexpr size_t kUsualRoom = 260;
    if (variable.HasText()) (void)variable.GrowStringVar(kUsualRoom);
}

// A macro that has made a string small on purpose keeps it so.
void MakeRoomForTyping(VarRef variable) {
    constexpr size_t kSmallString = 20;
    if (variable.HasText() && variable.Capacity() >= kSmallString) MakeRoom(variable);
}

// Text x, y, text [, style, width, height]
void Text(Invocation& invocation, DialogDefinition& definition) {
    definition.layout.AddTemplateItem({ControlClass::Static,
                                       MeasuredPlace(invocation, 0, definition.layout, 0), kNoId,
                                       invocation.UInt32(3), invocation.Text(2)});
}

// GroupBox x, y, cx, cy, text [, style]
void GroupBox(Invocation& invocation, DialogDefinition& definition) {
    definition.layout.AddTemplateItem({ControlClass::Button, PlaceAt(invocation, 0), kNoId,
                                       invocation.UInt32(5) ^ BS_GROUPBOX, invocation.Text(4)});
}

// VarText string, x, y, cx, cy [, style]
void VarText(Invocation& invocation, DialogDefinition& definition) {
    MakeRoom(invocation.Variable(0));
    AddBound(
        definition,
        {ControlClass::Static, PlaceAt(invocation, 1), definition.text++, invocation.UInt32(5)},
        invocation.Variable(0));
}

// EditText string, x, y, cx, cy [, style]
void EditText(Invocation& invocation, DialogDefinition& definition) {
    MakeRoomForTyping(invocation.Variable(0));
    AddBound(definition,
             {ControlClass::Edit, PlaceAt(invocation, 1), definition.text++,
              EditStyle(invocation.UInt32(5))},
             invocation.Variable(0));
}

// RichText string, x, y, cx, cy [, style]
void RichText(Invocation& invocation, DialogDefinition& definition) {
    constexpr DWORD kKeepsSelection = 0x8000;
    constexpr DWORD kUsualStyle = kMultiLine | WS_HSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    const VarRef variable = invocation.Variable(0);
    if (variable && !variable.HasText() &&
        (!invocation.IsVector(0) || invocation.Vector(0)->IsPlaceholder())) {
        // Otherwise it stays what it is, which the first update reports.
        (void)variable.ChangeVarKind(VarKind::String);
        MakeRoom(variable);
    }
    MakeRoomForTyping(variable);

    const DWORD style = (invocation.UInt32(5) ^ kUsualStyle) | kKeepsSelection;
    Flags<ControlFlag> flags = ControlFlag::RichText;
    flags.Set(ControlFlag::ReadOnly, style & ES_READONLY);
    AddBound(definition, {ControlClass::RichEdit, PlaceAt(invocation, 1), definition.text++, style},
             variable, flags);
}

// EditNumber number, x, y, cx, cy [, style]
void EditNumber(Invocation& invocation, DialogDefinition& definition) {
    constexpr int kWidestShortField = 50;
    constexpr int32_t kFullPrecisionStyle = 1;
    const Place place = PlaceAt(invocation, 1);
    Flags<ControlFlag> flags;
    flags.Set(ControlFlag::FullPrecision,
              invocation.Int(5) == kFullPrecisionStyle || place.cx > kWidestShortField);
    AddBound(definition,
             {ControlClass::Edit, place, definition.numberEdit++, EditStyle(invocation.UInt32(5))},
             invocation.Variable(0), flags);
}

// ScrollBar x, y, cx, cy, min, max, scale
void ScrollBar(Invocation& invocation, DialogDefinition& definition) {
    const int edit = definition.numberEdit - 1;
    const int id = kNumberEdits.Has(edit) ? kNumberBars[kNumberEdits.IndexOf(edit)] : kNoId;
    const ScrollParams params =
        ScaleScrollRange(invocation.Number(4), invocation.Number(5), invocation.Number(6));
    definition.layout.AddTemplateItem({ControlClass::ScrollBar, PlaceAt(invocation, 0), id,
                                       SBS_HORZ | WS_TABSTOP, params.Text()});
}

// ScrollCross x variable, y variable, x, y, min, max, scale [, y min, y max]
void ScrollCross(Invocation& invocation, DialogDefinition& definition) {
    constexpr int16_t kThickness = 8, kLength = 3 * kThickness;
    const auto addBar = [&](int k, Place place, DWORD direction, int range) {
        const int min = RoundSaturated<int>(invocation.Number(range));
        const int max = RoundSaturated<int>(invocation.Number(range + 1));
        const ScrollParams params{
            min, max,
            BarFlag::Draggable | BarFlag::PostsSteps | BarFlag::PostsClicks | BarFlag::Paired,
            invocation.Number(6), DefaultPageStep(min, max)};
        AddBound(definition,
                 {ControlClass::ScrollBar, place, definition.plainBar++, direction | WS_TABSTOP,
                  params.Text()},
                 invocation.Variable(k));
    };
    const Place corner = PlaceAt(invocation, 2);
    const auto inward = [](int16_t edge) { return static_cast<int16_t>(edge + kThickness); };
    addBar(0, {corner.x, inward(corner.y), kLength, kThickness}, SBS_HORZ, 4);
    addBar(1, {inward(corner.x), corner.y, kThickness, kLength}, SBS_VERT,
           invocation.Number(7) != invocation.Number(8) ? 7 : 4);
}

// CheckBox number, x, y, text [, style, width, height]
void CheckBox(Invocation& invocation, DialogDefinition& definition) {
    AddBound(definition,
             {ControlClass::Button, MeasuredPlace(invocation, 1, definition.layout, kBoxSize),
              definition.checkBox++, invocation.UInt32(4) ^ (BS_CHECKBOX | WS_TABSTOP),
              invocation.Text(3)},
             invocation.Variable(0));
}

// RadioButton number, x, y, text [, style, width, height]
void RadioButton(Invocation& invocation, DialogDefinition& definition) {
    const std::vector<DialogControl>& controls = definition.dialog.controls;
    const bool joinsGroup = !controls.empty() && kRadioButtons.Has(controls.back().id) &&
                            controls.back().variable == invocation.Variable(0);
    if (!joinsGroup && definition.radioButton != kRadioButtons.first) ++definition.radioButton;

    TemplateItem item{
        ControlClass::Button, MeasuredPlace(invocation, 1, definition.layout, kBoxSize),
        definition.radioButton++, invocation.UInt32(4) ^ BS_RADIOBUTTON, invocation.Text(3)};
    if (joinsGroup) return definition.layout.AddTemplateItem(item);
    item.style |= WS_TABSTOP;
    AddBound(definition, item, invocation.Variable(0));
}

// PushButton number variable, x, y, cx, cy, text [, number, style]
void PushButton(Invocation& invocation, DialogDefinition& definition) {
    constexpr int kHighestSwappedNumber = 10;
    int number = invocation.Int(6);
    int style = invocation.Int(7);
    if (number == 0 && style >= 1 && style <= kHighestSwappedNumber) std::swap(number, style);

    int index = number >= 1 && number <= kPushButtons.count ? number - 1 : 0;
    while (definition.dialog.FindControlRecord(kPushButtons[index])) {
        index = (index + 1) % kPushButtons.count;
    }
    AddBound(definition,
             {ControlClass::Button, PlaceAt(invocation, 1), kPushButtons[index],
              static_cast<DWORD>(style ^ WS_TABSTOP), invocation.Text(5)},
             invocation.Variable(0));
    invocation.SetNumber(0, 0);
}

enum class ListOption : uint32_t {
    DialogFont = 0x01,
    Sorted = 0x02,

    ExtendedSelection = 0x04,  // Of a list box.
    MultipleSelection = 0x08,
    Columns = 0x10,
    ArrowKeys = 0x20,

    ListOnly = 0x04,  // Of a combo box.
    AlwaysOpen = 0x08,
    ScrollsText = 0x10,
};

TemplateItem ListBoxItem(Place place, int id, Flags<ListOption> options) {
    DWORD style = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    if (options.Has(ListOption::Sorted)) style |= LBS_SORT;
    if (options.Has(ListOption::ExtendedSelection)) style |= LBS_EXTENDEDSEL;
    if (options.Has(ListOption::MultipleSelection)) style |= LBS_MULTIPLESEL;
    if (options.Has(ListOption::Columns)) style |= LBS_MULTICOLUMN;
    if (options.Has(ListOption::DialogFont)) id += kListBoxes.count / 2;
    return {ControlClass::ListBox, place, id, style};
}

TemplateItem ComboBoxItem(Place place, int id, Flags<ListOption> options) {
    constexpr DWORD kKinds[2][2] = {{CBS_DROPDOWN, CBS_DROPDOWNLIST}, {CBS_SIMPLE, 0}};
    DWORD style = WS_VSCROLL | WS_TABSTOP |
                  kKinds[options.Has(ListOption::AlwaysOpen)][options.Has(ListOption::ListOnly)];
    if (options.Has(ListOption::Sorted)) style |= CBS_SORT;
    if (options.Has(ListOption::ScrollsText)) style |= CBS_AUTOHSCROLL;
    if (options.Has(ListOption::DialogFont)) id += kComboBoxes.count / 2;
    return {ControlClass::ComboBox, place, id, style};
}

void AddList(Invocation& invocation, DialogDefinition& definition, const TemplateItem& item) {
    AddBound(definition, item, invocation.Variable(0));
    invocation.SetNumber(1, MAKELONG(item.id, DIALOG_HANDLE_BASE + definition.dialog.Index()));
}

// ListBox state, handle, x, y, cx, cy [, options]
void ListBox(Invocation& invocation, DialogDefinition& definition) {
    const auto options = invocation.Options<ListOption>(6);
    const TemplateItem item = ListBoxItem(PlaceAt(invocation, 2), definition.listBox++, options);
    AddList(invocation, definition, item);
    if (DialogControl* record = definition.dialog.FindControlRecord(item.id)) {
        record->takesArrowKeys = options.Has(ListOption::ArrowKeys);
    }
}

// ComboBox state, handle, x, y, cx, cy [, options]
void ComboBox(Invocation& invocation, DialogDefinition& definition) {
    AddList(invocation, definition,
            ComboBoxItem(PlaceAt(invocation, 2), definition.comboBox++,
                         invocation.Options<ListOption>(6)));
}

// FileBox state, x, y, cx, cy, unused text [, two unused numbers]
void FileBox(Invocation& invocation, DialogDefinition& definition) {
    AddBound(definition,
             ListBoxItem(PlaceAt(invocation, 1), definition.listBox++, ListOption::Sorted),
             invocation.Variable(0));
    invocation.SetNumber(0, 0);
}

constexpr Builtin kControlBuiltins[] = {
    {Command::CheckBox, InDefinition<CheckBox>},
    {Command::ComboBox, InDefinition<ComboBox>},
    {Command::EditNumber, InDefinition<EditNumber>},
    {Command::EditText, InDefinition<EditText>},
    {Command::FileBox, InDefinition<FileBox>},
    {Command::GroupBox, InDefinition<GroupBox>},
    {Command::ListBox, InDefinition<ListBox>},
    {Command::PushButton, InDefinition<PushButton>},
    {Command::RadioButton, InDefinition<RadioButton>},
    {Command::RichText, InDefinition<RichText>},
    {Command::ScrollBar, InDefinition<ScrollBar>},
    {Command::ScrollCross, InDefinition<ScrollCross>},
    {Command::Text, InDefinition<Text>},
    {Command::VarText, InDefinition<VarText>},
};

}  // namespace

void RegisterControlBuiltins() { RegisterBuiltins(kControlBuiltins); }
