#include "dialogs/watch/macro_lists.h"

#include <algorithm>

#include "base/numbers/number_text.h"
#include "dialogs/watch/source_scanner.h"
#include "interp/dispatch.h"
#include "interp/run/debugger/command_text.h"
#include "interp/run/run_state.h"
#include "interp/run/source/macro_text.h"
#include "platform/files/file_doc.h"

namespace {

// A level that command strings or the end of the run have taken out of the text counts as standing
// at the line that ran last.
Cursor PositionOfLevel(const MacroContext& context, int level) {
    const Cursor position =
        level < context.CallDepth() ? context.calls[level + 1].returnPosition : context.readPos;
    if (context.text->Contains(position)) return position;
    if (!context.text->Contains(context.place.lineStart)) return context.text->End();
    const std::string_view statement = ScanStatementExtent(context.place.lineStart);
    return statement.empty() ? context.text->End() : statement.end();
}

CallPlace PlaceOfLevel(const MacroContext& context, int level) {
    constexpr size_t kMaxShown = 199;
    const std::string_view before(context.text->Begin(), PositionOfLevel(context, level));
    const size_t lineStart = before.find_last_of("\r\n") + 1;
    const size_t start = std::max(lineStart, before.size() - std::min(before.size(), kMaxShown));
    const int line = std::ranges::count(before, '\n');
    return {{Format("%2d:%4d  ", level, line + 1).append(TrimBlanks(before.substr(start))), line},
            {static_cast<int>(start), static_cast<int>(before.size())}};
}

// A blank for a label or a function, a letter for a jump or a call, nothing for any other line.
std::optional<char> LabelMark(Command keyword) {
    switch (keyword) {
        case Command::Label:
        case Command::Function: return ' ';
        case Command::GoTo: return 'J';
        case Command::GoSub: return 'C';
        default: return std::nullopt;
    }
}

ListEntries SortedVariables(const MacroContext& context, const VarTable& table,
                            VariableListStyle style) {
    constexpr EntryNumber kMaxWithoutWaitCursor = 500;
    constexpr size_t kMaxEntries = 32512;
    const auto waitCursor = WaitCursorIf(table.Count() > kMaxWithoutWaitCursor);
    ListEntries entries = EntriesOf(ListVariables(context, table, style));
    const bool isCut = entries.size() > kMaxEntries;
    if (isCut) entries.resize(kMaxEntries);
    SortEntries(entries);
    if (isCut) entries.push_back({"..."});
    return entries;
}

void AddPatterns(ListEntries& entries, Command first, Command last) {
    for (int number = static_cast<int>(first); number <= static_cast<int>(last); ++number) {
        const auto command = static_cast<Command>(number);
        if (AttributesOf(command).Has(Attribute::Unlisted)) continue;
        const std::string pattern = FormatCommandText(command);
        if (!pattern.empty()) entries.push_back({pattern});
    }
}

void AddSystemVariables(ListEntries& entries) {
    constexpr int kLastNumber = 299;
    for (int number = 1; number <= kLastNumber; ++number) {
        const std::string name(SysVarName(static_cast<SysVar>(number)));
        if (!name.empty()) entries.push_back({'!' + name});
    }
}

}  // namespace

std::vector<CallPlace> CallStack() {
    std::vector<CallPlace> places;
    if (!g_Run.currentMacro || !g_Run.IsMacroRunning()) return places;
    for (int level = 0; level <= g_Run.currentMacro->CallDepth(); ++level) {
        places.push_back(PlaceOfLevel(*g_Run.currentMacro, level));
    }
    return places;
}

ListEntries LabelList(const std::string& source, LabelListStyle style) {
    ListEntries entries;
    for (SourceScanner scanner(source); scanner.Next();) {
        const auto mark = LabelMark(scanner.Keyword());
        const bool isJump = mark != ' ';
        if (!mark || (isJump && !style.withJumps)) continue;
        const int line = scanner.LineNumber();
        entries.push_back({style.sorted
                               ? Format("%-12s  %c %4d", scanner.Parameters(), *mark, line + 1)
                               : Format("%4d  %s%s", line + 1, isJump ? " " : "", scanner.Text()),
                           line});
    }
    if (style.sorted) SortEntries(entries);
    return entries;
}

ListEntries VariableEntries(const MacroContext& context, VariableListStyle style) {
    ListEntries entries;
    if (context.calls.back().frame) {
        entries = SortedVariables(context, *context.frameTables[context.CallDepth()], style);
        if (g_Host->IsKeyDown(VK_SHIFT)) return entries;
    }
    std::ranges::move(SortedVariables(context, *context.locals, style),
                      std::back_inserter(entries));
    return entries;
}

ListEntries KeywordList(Vocabulary wanted) {
    ListEntries entries;
    if (wanted.commands) AddPatterns(entries, kFirstCommand, kLastCommand);
    if (wanted.functions) AddPatterns(entries, kFirstFunction, kLastFunction);
    if (wanted.systemVariables) AddSystemVariables(entries);
    SortEntries(entries);
    return entries;
}
