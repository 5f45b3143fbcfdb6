#include "dialogs/watch/block_end.h"

#include "dialogs/watch/source_scanner.h"
#include "interp/host.h"
#include "interp/run/error_report.h"

namespace {

// Follows the lines behind the first of a block.
class BlockEnd {
public:
    explicit BlockEnd(Command first) : first_(first) {}

    bool IsReachedBy(Command keyword) {
        if (first_ == Command::BeginDialog) return keyword == Command::EndDialog;
        if (first_ == Command::Loop) return Closes(keyword, Command::Loop, Command::EndLoop);
        if (depth_ == 0 && (keyword == Command::ElseIf || keyword == Command::Else)) return true;
        return Closes(keyword, Command::If, Command::EndIf);
    }

private:
    bool Closes(Command keyword, Command opens, Command closes) {
        if (keyword == opens) ++depth_;
        return keyword == closes && depth_-- == 0;
    }

    Command first_;
    int depth_ = 0;
};

// Leaves the scanner at the closing line, or at one that cannot be read. False at the text's end.
bool ScanToBlockEnd(SourceScanner& scanner) {
    if (!scanner.Next()) return false;
    if (Failed(scanner.Failure()) || scanner.Keyword() == Command::EndIf) return true;
    for (BlockEnd end(scanner.Keyword()); scanner.Next();) {
        if (Failed(scanner.Failure()) || end.IsReachedBy(scanner.Keyword())) return true;
    }
    return false;
}

}  // namespace

void FindBlockStart(int caretOffset) {
    SourceEditor* const editor = g_Host->ActiveEditor();
    if (!editor) return;
    const std::string source = editor->Text();
    SourceScanner scanner(source, editor->LineStart(editor->LineOfOffset(caretOffset)));
    if (!ScanToBlockEnd(scanner)) return;
    if (Failed(scanner.Failure())) {
        return ReportMacroError(scanner.Failure(), scanner.Text(), ErrorSource::Interactive);
    }
    const int start = editor->LineStart(scanner.LineNumber());
    editor->Select({start, start});
}
