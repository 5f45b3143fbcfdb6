// Makes a false If cost the same whatever the length of its block.
//
// Skipping has effects: labels learn their positions, and errors are found. So the first time the
// main loop goes all the way, and only a way without errors is remembered, for that table of
// labels.
#pragma once

#include "interp/cache/line_cache.h"

class SkipShortcut {
public:
    // For every line that is passed over. True if it has moved the read position to the line that
    // decides the skip.
    bool Take(MacroContext& context, CachedLine& line) {
        if (std::exchange(isUnderWay_, true)) return false;
        if (line.skipKind_ != context.skipState.kind || line.skipLabels_ != context.labels ||
            context.skipState.depth > 0) {
            first_ = context.skipState.depth == 0 ? &line : nullptr;
            kind_ = context.skipState.kind;
            return false;
        }
        if (line.skipEnd_ == line.from) return false;
        context.readPos = line.skipEnd_;
        return true;
    }

    // This line decides the skip. If it is an ElseIf that does not hold, another skip begins.
    void Arrive(const MacroContext& context, const CachedLine& line) {
        if (first_ && kind_ == context.skipState.kind) {
            first_->skipKind_ = kind_;
            first_->skipLabels_ = context.labels;
            first_->skipEnd_ = line.from;
        }
        Reset();
    }

    // This skip is not to be remembered.
    void Spoil() { first_ = nullptr; }

    // No skip is under way.
    void Reset() { *this = {}; }

private:
    bool isUnderWay_ = false;
    CachedLine* first_ = nullptr;  // Of a way that is being gone for the first time.
    SkipState::Kind kind_ = SkipState::Kind::None;
};
