#include "dialogs/display/value_display.h"

#include <bit>
#include <cstring>

#include "base/scoped.h"
#include "dialogs/builtins.h"
#include "dialogs/display/value_report.h"
#include "dialogs/display/value_text.h"
#include "dialogs/display/variable_list.h"
#include "interp/hooks.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "interp/run/pump.h"
#include "interp/values/objects.h"
#include "services/system/console.h"

namespace {

using enum Display;

// A function returns !NaN[99] to have nothing shown.
constexpr uint64_t kSilentValue = 0xFFF8000000000063;

struct Switch {
    char letter;
    Flags<Display> sets = {};
    Flags<Display> clears = {};
    void (*action)() = nullptr;
};

void BringUpDataWindow() { g_Host->ShowDataWindow(DataShow::Activate); }

constexpr Switch kSwitches[] = {
    {.letter = '@', .clears = ShortReport},
    {.letter = 'A', .sets = ShortReport, .clears = ClearData},
    {.letter = 'C', .action = OpenConsole},
    {.letter = 'D', .sets = NoWriteBack | NoOutputBox | Report},
    {.letter = 'F', .sets = DataStaysBehind},
    {.letter = 'P', .sets = MoreDigits | HnOption},
    {.letter = 'R', .sets = kConsoleDisplay, .clears = Flags<Display>::FromBits(-1)},
    {.letter = 'T', .sets = NoOutputBox | NoHeader | Unquoted | LineEnd},
    {.letter = 'W', .clears = NoOutputBox | NoDropDown | Report},
    {.letter = 'X', .action = CloseConsole},
    {.letter = 'a', .sets = Elements},
    {.letter = 'c', .action = ClearDataWindow},
    {.letter = 'd', .clears = Hex},
    {.letter = 'e', .sets = WideDump},
    {.letter = 'f', .clears = DataStaysBehind, .action = BringUpDataWindow},
    {.letter = 'k', .clears = NoWriteBack},
    {.letter = 'm', .sets = NoOutputBox | MemoryDump},
    {.letter = 'p', .sets = MoreDigits},
    {.letter = 'r', .sets = ShortHn},
    {.letter = 't', .sets = NoOutputBox | NoHeader | Unquoted},
    {.letter = 'u', .sets = HnOption},
    {.letter = 'v', .sets = NoOutputBox | NoHeader},
    {.letter = 'w', .sets = NoDropDown, .clears = NoOutputBox},
    {.letter = 'x', .sets = Hex},
};

void ApplySwitches(Cursor& cursor, Flags<Display>& flags) {
    SkipBlanks(cursor);
    if (*cursor != '\\' && g_Host->IsKeyDown(VK_CONTROL)) flags.Set(MoreDigits);
    while (*cursor == '\\' && *++cursor != '\0') {
        const auto* found = std::ranges::find(kSwitches, *cursor, &Switch::letter);
        SkipBlanks(++cursor);
        if (found == std::end(kSwitches)) continue;
        flags = flags.Without(found->clears) | found->sets;
        if (found->action) found->action();
    }
}

bool AreBothShiftKeysDown() { return g_Host->IsKeyDown(VK_LSHIFT) && g_Host->IsKeyDown(VK_RSHIFT); }

void FillOutputBox(const MacroContext& context, OutputBox& box, const Value& value,
                   const ShownValue& shown) {
    constexpr size_t kMaxBoxText = 4096;
    const ValueClass sort = Classify(value, shown.flags);
    if (sort == ValueClass::List || sort == ValueClass::Vector) {
        box.ShowItems(DisplayItems(value, shown.flags), shown.flags);
    } else if (const VarTable* members = context.run->objects.Members(value.re);
               members && g_Host->IsIde()) {
        const VariableListStyle style{.hexadecimal = shown.flags.Has(Hex)};
        box.ShowMembers(value.re, ListVariables(context, *members, style), shown.flags);
    }
    const bool isCutText = sort == ValueClass::Text && !shown.text.ends_with('"');
    box.SetText(isCutText ? std::string(value.Text(), strnlen(value.Text(), kMaxBoxText))
                          : shown.text);
}

// One expression, from its switches to its report.
class Viewing {
public:
    Viewing(MacroContext& context, Flags<Display> flags)
        : context_(context), scope_(context), shown_{.flags = flags} {}

    // Leaves the cursor behind the expression.
    Error Evaluate(Cursor& cursor) {
        const bool takesLastResult = shown_.flags.Has(LastResult);
        ApplySwitches(cursor, shown_.flags);
        shown_.flags.Clear(LastResult);
        if (shown_.flags.Has(ClearData)) ClearDataWindow();

        Evaluator& eval = *context_.eval;
        expression_ = cursor;
        if (takesLastResult) {
            value_ = eval.lastResult;
            return value_.Refresh();
        }
        const ScopedValue quiet(eval.flags, eval.flags | Interp::Quiet);
        const Cursor start = cursor;
        RETURN_IF_FAILED(EvalExpr(context_, cursor, Place::Statement, value_));
        expression_ = {start, cursor};
        expression_ = expression_.substr(0, expression_.find_last_not_of(" \t") + 1);
        return Error::None;
    }

    ShownValue Show(OutputBox* box) {
        if (value_.kind == ValueKind::Empty || std::bit_cast<uint64_t>(value_.re) == kSilentValue) {
            return shown_;
        }
        // Macro code can run while a long Hn number is converted.
        if (value_.IsHn() && Failed(context_.eval->pool.MakeWritable(value_))) return shown_;

        const Flags<Display> flags = shown_.flags;
        shown_.text = DisplayText(value_, flags);
        if (box && !flags.Has(NoOutputBox)) FillOutputBox(context_, *box, value_, shown_);
        if (flags.Has(Report)) {
            ShowValueReport(context_, value_, expression_, flags);
            if (value_.Vector() && AreBothShiftKeysDown()) BringUpDataWindow();
        }
        return shown_;
    }

    ShownValue Fail(Error error) {
        context_.eval->error.statement = expression_;
        ReportMacroError(error, ErrorSource::Interactive);
        context_.eval->error.statement.clear();
        return shown_;
    }

    std::string_view Expression() const { return expression_; }

private:
    MacroContext& context_;
    StatementScope scope_;
    ShownValue shown_;
    std::string_view expression_;
    Value value_;
};

// The statements "? expression" and "?? expression". Only the second uses the watch window.
Error PrintValue(MacroContext& context, Cursor& cursor) {
    constexpr int kMessagesAfterPrinting = 100;
    const bool toWatchWindow = *++cursor == '?';
    cursor = AfterBlanks(cursor + toWatchWindow);
    const Cursor lineEnd = cursor + std::strlen(cursor);
    if (!g_Host->IsIde() && !IsConsoleOpen() && !std::string_view(cursor).starts_with("\\C")) {
        cursor = lineEnd;
        return Error::None;
    }

    Flags<Display> flags = g_WatchOutput ? g_WatchOutput->CurrentFlags() : kConsoleDisplay;
    flags.Set(ShortReport | Report | NoDropDown);
    flags.Set(NoOutputBox, !toWatchWindow);

    Viewing viewing(context, flags);
    if (const Error error = viewing.Evaluate(cursor); Failed(error)) {
        viewing.Fail(error);
        cursor = lineEnd;
    } else if (const std::string text = viewing.Show(g_WatchOutput).text; !text.empty()) {
        g_Host->AppendConsoleText(std::string(viewing.Expression()) + " = " + text + "\r\n");
    }
    PumpRunMessages(kMessagesAfterPrinting);
    return Error::None;
}

std::string ExecToText(std::string_view text, Flags<Display> flags, Error& error) {
    return ExecAndShow(text, nullptr, flags, error).text;
}

}  // namespace

void ShowSelectedValue(std::string_view expression) {
    Flags<Display> flags = g_WatchOutput ? g_WatchOutput->CurrentFlags() : Flags<Display>();
    flags.Set(ShortReport, !AreBothShiftKeysDown());
    ShowValue(expression, g_WatchOutput, flags | Report);
}

ShownValue ShowValue(std::string_view expression, OutputBox* box, Flags<Display> flags) {
    const RunActivity activity;
    const std::string text(expression);
    Cursor cursor = text.c_str();
    MacroContext& context = RunEmptyMacro();
    const TypedTextScope typed(context, text);
    Viewing viewing(context, flags);

    // Functions in the expression run to their end, even while the macro is paused.
    std::optional<ScopedValue<Flags<Run>>> running(std::in_place, g_Run.flags, Run::Running);
    const Error error = viewing.Evaluate(cursor);
    running.reset();
    return Failed(error) ? viewing.Fail(error) : viewing.Show(box);
}

ShownValue ExecAndShow(std::string_view text, OutputBox* box, Flags<Display> flags, Error& error) {
    error = Error::None;
    const bool onlyExecutes = text.starts_with('>') || text.starts_with(':');
    text.remove_prefix(std::min(text.find_first_not_of(" \t", onlyExecutes), text.size()));
    if (text.empty()) return {.flags = flags};
    if (text.size() > 1 && text[0] == '?' && !std::strchr("\r\n:?|", text[1])) {
        return ShowValue(text.substr(1), box, flags);
    }
    if (onlyExecutes) {
        error = ExecCommandString(text);
        return {.flags = flags};
    }

    const RunActivity activity;
    MacroContext& context = RunEmptyMacro();
    const StatementScope keepsLastResult(context);
    context.eval->lastResult = {};
    Command last = Command::None;
    const Error outcome = ExecCommandString(text, &last);
    if (outcome == Error::UnknownCommand) {
        context.eval->error.statement.clear();
        return ShowValue(text, box, flags);
    }
    error = outcome;
    if (Failed(error) || !IsFunction(last)) return {.flags = flags};
    return ShowValue(text, box, flags | LastResult);
}

void RegisterValueDisplay() {
    g_Hooks.printValue = PrintValue;
    g_Hooks.execToText = ExecToText;
}
