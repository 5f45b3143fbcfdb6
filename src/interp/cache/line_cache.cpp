/*
 * Keeps the lines of a macro text by read position, so that later passes reuse their text, plans
 * and expression trees. A line normally runs from its text first and is planned on its second run.
 * EvalSite makes the sites of expressions by offset, and FindCall only reads what it left there.
 */
#include "interp/cache/line_cache.h"

#include "interp/cache/tree_builder.h"
#include "interp/parse/statement.h"
#include "interp/run/source/line_reader.h"

// An expression inside a statement that runs as text: a parameter, a subscript, an operand.
struct ExpressionSite {
    ExpressionExtent extent;
    Cursor end;
    RealTreePtr tree;  // Null if the expression has none.
    RepeatedDeclines declines;

    // If it begins with `name(arguments)`, and that is no built-in.
    std::optional<LabelSite> function;
    std::string_view arguments;
};

namespace {

std::unique_ptr<ExpressionSite> MakeSite(MacroContext& context, Cursor text,
                                         ExpressionExtent extent) {
    auto site = std::make_unique<ExpressionSite>(extent, text);
    site->tree = TreeBuilder(context, site->end).Real(extent);

    const std::string_view name = IdentifierAt(text);
    if (*name.end() != '(' || !IsNameStart(*text) || FindKeyword(name) != Command::None)
        return site;
    if (const Cursor close = MatchBracket(name.end())) {
        site->function.emplace(name);
        site->arguments = {name.end() + 1, close};
    }
    return site;
}

}  // namespace

CachedLine::CachedLine(Cursor from) : from(from), end(from) {
    SourceLine line;
    unreadable = ReadSourceLine(end, line);
    start = line.start;
    lastPiece = line.lastPiece;
    // The terminator counts in the size, so Holds accepts a cursor at the line's end and sites_
    // has an entry for it.
    text_.assign(line.text) += '\0';
}

// Defined here because ExpressionSite is incomplete in the header.
CachedLine::~CachedLine() = default;

Error CachedLine::ExecuteUnplanned(MacroContext& context) {
    if (!std::exchange(hasRun_, true) && g_CacheUse != CacheUse::PlanAtOnce) {
        return ExecLine(context, Text(), nullptr, end);
    }

    sites_.resize(text_.size());
    plan_ = std::make_unique<LinePlan>(context, Text());
    return plan_->Run(context, end);
}

Error CachedLine::Scan(SkippedLine& skipped) {
    if (!skipped_) {
        RETURN_IF_FAILED(ScanSkippedLine(Text(), skipped));
        // Reached only on success, so a failed scan is repeated next time.
        skipped_ = skipped;
        if (skipped.command == Command::ElseIf) sites_.resize(text_.size());
    }
    skipped = *skipped_;
    return Error::None;
}

bool CachedLine::EvalSite(MacroContext& context, Cursor& cursor, ExpressionExtent extent,
                          Value& value) {
    if (sites_.empty()) return false;
    std::unique_ptr<ExpressionSite>& site = sites_[cursor - Text()];
    if (!site) site = MakeSite(context, cursor, extent);
    if (!site->tree || site->extent != extent) return false;

    TreeRun run(context);
    const double result = site->tree->Eval(run);
    // The seventeenth decline in a row drops the tree. The site stays, so the tree is not built
    // again and FindCall still finds the function.
    if (site->declines.AreTooManyAfter(run)) site->tree = nullptr;
    if (run.declined) return false;
    value = Value::FromReal(result);
    cursor = site->end;
    return true;
}

LabelId CachedLine::FindCall(const MacroContext& context, Cursor& cursor,
                             std::string_view& arguments) {
    ExpressionSite* site = sites_.empty() ? nullptr : sites_[cursor - Text()].get();
    if (!site || !site->function || g_RunHasDeclarations) return kNoEntry;
    const LabelId label = site->function->Find(context);
    if (label == kNoEntry || !(*context.labels)[label].isFunction) return kNoEntry;
    arguments = site->arguments;
    // For F(x, 2)+1 the arguments are "x, 2" and the cursor lands on the plus sign.
    cursor = arguments.end() + 1;
    return label;
}

CachedLine* LineCache::Find(Cursor position) {
    // A position before the text wraps to a huge offset and is rejected below; the end of the text
    // itself is accepted.
    const auto offset = static_cast<size_t>(position - text_.data());
    if (offset > text_.size()) return nullptr;

    // Offset 1300 is slot 276 of page 2, so the table grows to three pages. Growing moves only
    // page pointers, so lines already handed out stay valid.
    if (offset / kPageSize >= pages_.size()) pages_.resize(offset / kPageSize + 1);
    std::unique_ptr<Page>& page = pages_[offset / kPageSize];
    if (!page) page = std::make_unique<Page>();
    std::unique_ptr<CachedLine>& line = (*page)[offset % kPageSize];
    if (!line) line = std::make_unique<CachedLine>(position);
    return line.get();
}
