#include "interp/run/skipping.h"

#include <algorithm>
#include <cstring>

#include "base/scoped.h"
#include "interp/parse/statement.h"
#include "interp/run/source/line_reader.h"

namespace {

using Skip = SkipState::Kind;

void CountBlocks(SkipState& skip, Command command, Command opens, Command closes) {
    if (command == opens) ++skip.depth;
    if (command == closes && skip.depth-- == 0) skip = {};
}

bool DefinesLabel(Command command) {
    return command == Command::Label || command == Command::Function;
}

bool OpensNextBranch(const SkipState& skip, Command command) {
    return skip.kind == Skip::UntakenBranch && skip.depth == 0 &&
           (command == Command::Else || command == Command::ElseIf);
}

}  // namespace

bool MattersWhileSkipping(const SkipState& skip, Cursor line) {
    if (skip.kind != Skip::UntakenBranch) return true;
    constexpr std::string_view kBeginnings[] = {"el", "en", "fu", "if", "la"};
    const char beginning[] = {ToLower(line[0]), ToLower(line[1])};
    return std::ranges::count(kBeginnings, std::string_view(beginning, sizeof beginning)) > 0;
}

bool DecidesSkip(const SkipState& skip, Command command) {
    if (skip.depth > 0 || skip.kind == Skip::NextLine || skip.kind == Skip::LabelSearch)
        return false;
    const Command closes = skip.kind == Skip::LeftLoop ? Command::EndLoop : Command::EndIf;
    return command == closes || OpensNextBranch(skip, command);
}

bool DefinesComputedLabel(const SkippedLine& skipped) {
    return DefinesLabel(skipped.command) && std::strchr(skipped.parameters, '[');
}

Error SkipLine(MacroContext& context, const SkippedLine& skipped) {
    SkipState& skip = context.skipState;
    Error error = Error::None;
    const Command command = skipped.command;
    const Skip kind = skip.kind;

    if (OpensNextBranch(skip, command)) {
        skip = {};
        return command == Command::ElseIf ? ExecSkippedKeyword(context, skipped) : Error::None;
    }
    if (DefinesLabel(command)) error = ExecSkippedKeyword(context, skipped);
    if (kind == Skip::NextLine) {
        skip.kind = command == Command::If ? Skip::UntakenBranch : Skip::None;
    } else if (kind == Skip::LeftLoop) {
        CountBlocks(skip, command, Command::Loop, Command::EndLoop);
    } else if (kind != Skip::LabelSearch) {
        CountBlocks(skip, command, Command::If, Command::EndIf);
    }
    return error;
}

Error FinishLabelSearch(MacroContext& context) {
    const ScopedValue lineStart(context.place.lineStart);
    const ScopedValue lineOffset(context.place.lineOffset);
    const LabelId label = context.skipState.label;
    SourceLine line;
    while (context.skipState.kind == Skip::LabelSearch) {
        const Error unreadable = ReadSourceLine(context.readPos, line);
        context.furthestPos = std::max(context.furthestPos, context.readPos);
        if (line.IsEndOfText() && !Failed(unreadable)) {
            context.eval->error.statement = context.labels->Name(label);
            return Error::LabelNotFound;
        }
        RETURN_IF_FAILED(unreadable);
        context.place.lineStart = line.start;
        context.place.lineOffset = context.text->OffsetOf(line.lastPiece);
        SkippedLine skipped;
        const Error unscanned = ScanSkippedLine(line.text, skipped);
        RETURN_IF_FAILED(SkipLine(context, skipped));
        RETURN_IF_FAILED(unscanned);
    }
    return Error::None;
}
