#include "interp/cache/line_cache.h"

#include "interp/cache/line_plan.h"
#include "interp/cache/tree_builder.h"
#include "interp/parse/statement.h"
#include "interp/run/source/line_reader.h"

// An expression inside a statement that runs as text: a parameter, a subscript, an operand.
struct ExpressionSite {
    Bound bound;
    Cursor end;
    RealTreePtr tree;  // Null if the expression has none.
    Patience patience;
};

CachedLine::CachedLine(Cursor from) : from(from), end(from) {
    SourceLine line;
    unreadable = ReadSourceLine(end, line);
    start = line.start;
    lastPiece = line.lastPiece;
    text_.assign(line.text) += '\0';
}

CachedLine::~CachedLine() = default;

Error CachedLine::Execute(stmacrocontext& context) {
    if (plan_) return plan_->Run(context);
    if (!std::exchange(hasRun_, true) && g_CacheUse != CacheUse::PlanAtOnce) {
        return ExecLine(context, Text());
    }

    sites_.resize(text_.size());
    plan_ = std::make_unique<LinePlan>(context, Text());
    return plan_->Run(context);
}

Error CachedLine::Scan(SkippedLine& skipped) {
    if (!skipped_) {
        RETURN_IF_FAILED(ScanSkippedLine(Text(), skipped));
        skipped_ = skipped;
        if (skipped.command == Command::ElseIf) sites_.resize(text_.size());
    }
    skipped = *skipped_;
    return Error::None;
}

bool CachedLine::EvalSite(stmacrocontext& context, Cursor& cursor, Bound bound, MCVal& value) {
    if (sites_.empty()) return false;
    std::unique_ptr<ExpressionSite>& site = sites_[cursor - Text()];
    if (!site) {
        site.reset(new ExpressionSite{bound, cursor});
        site->tree = TreeBuilder(context, site->end).Real(bound);
    }
    if (!site->tree || site->bound != bound) return false;

    TreeRun run(context);
    const double result = site->tree->Eval(run);
    if (site->patience.IsOverAfter(run)) site->tree = nullptr;
    if (run.declined) return false;
    value = MCVal::FromReal(result);
    cursor = site->end;
    return true;
}

CachedLine* LineCache::Find(Cursor position) {
    const auto offset = static_cast<size_t>(position - text_.data());
    if (offset > text_.size()) return nullptr;

    if (offset / kPageSize >= pages_.size()) pages_.resize(offset / kPageSize + 1);
    std::unique_ptr<Page>& page = pages_[offset / kPageSize];
    if (!page) page = std::make_unique<Page>();
    std::unique_ptr<CachedLine>& line = (*page)[offset % kPageSize];
    if (!line) line = std::make_unique<CachedLine>(position);
    return line.get();
}
