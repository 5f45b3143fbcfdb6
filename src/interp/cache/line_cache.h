// The lines of a macro text as they have been read once. See README.md in this folder.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interp/cache/line_plan.h"
#include "interp/parse/statement_forms.h"
#include "interp/run/context.h"

// The tests run in all three ways, to show that it makes no difference.
enum class CacheUse { Off, Normal, PlanAtOnce };
inline CacheUse g_CacheUse = CacheUse::Normal;

struct ExpressionSite;

class CachedLine {
public:
    explicit CachedLine(Cursor from);
    ~CachedLine();

    const Cursor from;  // The read position before it, and behind it.
    Cursor end;
    Cursor start;  // As in SourceLine.
    Cursor lastPiece;
    Error unreadable;

    Cursor Text() const { return text_.c_str(); }
    bool Holds(Cursor position) const {
        return position >= Text() && position < Text() + text_.size();
    }

    // What ExecLine does with its text.
    Error Execute(MacroContext& context) {
        return plan_ ? plan_->Run(context, end) : ExecuteUnplanned(context);
    }

    // Goes on with the line once the call that it waited for has returned. Only a planned line
    // waits.
    Error Resume(MacroContext& context, WaitingLine& waiting, ReturnedValue& returned) {
        return plan_->Resume(context, end, waiting, returned);
    }

    // What ScanSkippedLine tells of it.
    Error Scan(SkippedLine& skipped);

    // See EvalCachedExpr and FindCachedCall.
    bool EvalSite(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& value);
    LabelId FindCall(const MacroContext& context, Cursor& cursor, std::string_view& arguments);

private:
    friend class LineCache;
    friend class SkipShortcut;

    Error ExecuteUnplanned(MacroContext& context);

    std::string text_;
    // The lines that were read after it the last two times: a line that calls a function is
    // followed by the body, and by the line behind it once it has been taken up again.
    std::array<CachedLine*, 2> successors_{};
    bool hasRun_ = false;
    std::unique_ptr<LinePlan> plan_;
    std::vector<std::unique_ptr<ExpressionSite>> sites_;  // By offset; empty until it is planned.

    std::optional<SkippedLine> skipped_;

    // Of the last skip that began here.
    SkipState::Kind skipKind_ = SkipState::Kind::None;
    std::shared_ptr<LabelTable> skipLabels_;
    Cursor skipEnd_ = nullptr;
};

class LineCache {
public:
    explicit LineCache(std::string_view text) : text_(text) {}

    // The line at a read position; null if that lies outside the text. `previous` is the line that
    // was read last, or null. Lines last as long as the cache.
    CachedLine* Read(Cursor position, CachedLine* previous) {
        if (!previous) return Find(position);
        auto& [last, before] = previous->successors_;
        if (last && last->from == position) return last;
        if (!before || before->from != position) before = Find(position);
        std::swap(last, before);
        return last;
    }

private:
    static constexpr size_t kPageSize = 512;
    using Page = std::array<std::unique_ptr<CachedLine>, kPageSize>;

    CachedLine* Find(Cursor position);

    std::string_view text_;
    std::vector<std::unique_ptr<Page>> pages_;  // By offset. Pages that are never read stay null.
};

// If the cursor stands in the cached line that is being executed, at an expression with a tree that
// does not decline: gives its value, moves the cursor, and answers true.
inline bool EvalCachedExpr(MacroContext& context, Cursor& cursor, ExpressionExtent extent,
                           Value& value) {
    CachedLine* line = context.eval->cachedLine;
    return line && line->Holds(cursor) && line->EvalSite(context, cursor, extent, value);
}

// If the cursor stands there at a call of a function that the macro has defined: gives its label
// and its arguments, and moves the cursor. Otherwise kNoEntry.
inline LabelId FindCachedCall(const MacroContext& context, Cursor& cursor,
                              std::string_view& arguments) {
    CachedLine* line = context.eval->cachedLine;
    return line && line->Holds(cursor) ? line->FindCall(context, cursor, arguments) : kNoEntry;
}
