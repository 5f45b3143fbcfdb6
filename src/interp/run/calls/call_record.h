// The record of one open call level: a GoSub, or a call of one of the macro's own functions.
//
// Everything a call needs across its life lives in its record: where its caller goes on, the
// arguments that wait as text for its Function line, the caller's line that waits for it, and the
// value that it returns. The records form the one stack of a macro's calls. A record that has just
// been closed stays readable above the open ones until the next call is opened at its level, so
// that whoever takes up its caller finds the returned value and the waiting line there.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/flags.h"
#include "interp/parse/evaluator.h"
#include "interp/parse/lexical.h"
#include "interp/run/line_place.h"
#include "interp/run/skip_state.h"
#include "interp/values/labels.h"
#include "interp/values/variable.h"

class CachedLine;

// The arguments of a first call of a function, whose Function line has not yet bound them. They
// lie, with their closing bracket, in a cached line, or else in a copy.
struct UnboundArguments {
    CachedLine* line = nullptr;
    Cursor text = nullptr;
    std::string copy;
    double thisObject = 0;  // The handle of the object whose method it is, or 0.

    // An error in the arguments is the caller's. A call inside an expression hands it to the
    // statement that waits for its value; a call that is a statement reports it at its own line.
    bool valueAwaited = false;
    LinePlace place;
};

// The values that a cached line had found before it opened a call, in the order it found them:
// numbers, and texts, which it copies, since the call may change whatever held them. It takes as
// many as the line finds: the usual few lie in the tape itself, those of a long line behind it.
class CallTape {
public:
    // Leaves the entries unset, and copies only those in use: a line waits at every call, so
    // few are.
    CallTape() {}
    // Most tapes hold nothing behind them, and are dropped at every call.
    ~CallTape() {
        if (more_) [[unlikely]]
            DropMore();
    }
    CallTape(const CallTape& other) { *this = other; }
    CallTape& operator=(const CallTape& other) {
        count_ = other.count_;
        std::copy_n(other.entries_.begin(), std::min(count_, kInline), entries_.begin());
        if (!texts_.empty() || !other.texts_.empty()) CopyTexts(other);
        if (more_ || other.more_) CopyMore(other);
        return *this;
    }
    // The texts move with their room, so that what was read of them stays where it is.
    CallTape(CallTape&& other) noexcept { *this = std::move(other); }
    CallTape& operator=(CallTape&& other) noexcept {
        count_ = other.count_;
        std::copy_n(other.entries_.begin(), std::min(count_, kInline), entries_.begin());
        texts_ = std::move(other.texts_);
        more_ = std::move(other.more_);
        other.count_ = 0;
        return *this;
    }

    // False if the tape cannot hold the value: it is no number and no text.
    bool Record(const Value& value) {
        if (!IsPlainNumber(value)) return RecordText(value);
        Add({value.re, kNumber});
        return true;
    }

    // The handle of an object, kept bit for bit as a number, which At gives back as such.
    void RecordHandle(double handle) { Add({handle, kNumber}); }

    // The value recorded at this place. A text lasts as long as the tape: recording more moves
    // none.
    Value At(int place) const {
        const Entry& entry = place < kInline ? entries_[place] : EntryBehind(place);
        if (entry.text == kNumber) return Value::FromReal(entry.number);
        return Value::FromText(TextAt(entry.text));
    }

    int Count() const { return count_; }

private:
    static constexpr int kNumber = -1;
    static constexpr int kInline = 16;

    struct Entry {
        double number;
        int text;  // In the texts, or kNumber.
    };

    // What lies behind the first kInline entries and texts, where no text moves as more come.
    struct More {
        std::vector<Entry> entries;
        std::deque<std::string> texts;
    };

    void Add(const Entry& entry) {
        if (count_ < kInline) [[likely]] {
            entries_[count_++] = entry;
        } else {
            AddBehind(entry);
        }
    }

    const char* TextAt(int text) const {
        return text < kInline ? texts_[text].c_str() : TextBehind(text);
    }
    More& Behind();
    void AddBehind(const Entry& entry);
    const Entry& EntryBehind(int place) const;
    const char* TextBehind(int text) const;
    void CopyTexts(const CallTape& other);
    void CopyMore(const CallTape& other);
    void DropMore();
    bool RecordText(const Value& value);

    std::array<Entry, kInline> entries_;
    int count_ = 0;
    std::vector<std::string> texts_;  // The first kInline, in room that is taken at once for all.
    std::unique_ptr<More> more_;
};

// A cached line whose trees have opened a call and wait for its value.
//
// Such a line does not run the function's body itself: it opens the call, ends for the moment, and
// the main loop goes on with the body's lines as it does after a GoSub. When the function returns,
// the main loop takes the line up again where it stood. A statement that is code goes on at the
// step behind its Call, with the operands that it had found still on the thread's operand stack.
// A statement of trees has them evaluated once more, but every number that they had found before
// the call, and the values of the calls that have returned, are read back from the tape instead of
// being found again. Either way nothing is evaluated twice and the line goes on with what it had.
struct WaitingLine {
    WaitingLine() {}  // Leaves the tape unset.

    CachedLine* line = nullptr;
    int statement = 0;  // The step of the line's plan that waits.
    CallTape tape;

    // Of a statement that runs as code (cache/line_code.h), which needs no tape: the step behind
    // its Call, and the heights of the operand stack where the statement began and below the
    // call's arguments. The operands that it had found lie between them while the call runs.
    int codeStep = -1;
    int stackBase = 0;
    int stackHeight = 0;

    // What the call set aside, and where the line showed, as the function found them.
    LinePlace place;
    Flags<Interp> flags;
    SkipState skipState;

    // The parameter slots that the statement found taken. Those of the lists that it has begun
    // stay taken while the call runs, as they do while a call that is read from the text runs.
    int parameterSlots = 0;
};

// What the last Return of a call left, in storage of its own, because the function's variables
// are gone.
struct ReturnedValue {
    Value value;
    std::string text;
    VectorPtr block;
    bool ownsObject = false;  // `value` is the handle of an object whose variable is gone.

    // The call was not made, since its arguments failed: the statement that called it fails so.
    Error argumentError = Error::None;

    // Releases what it holds, and leaves 0.
    void Drop();
};

// What a record says of its level itself, apart from what passes through the call: all that a
// macro thread's copy of the stack has of it.
struct CallLevel {
    // Where it was opened.
    Cursor returnPosition = nullptr;
    LabelId label = kNoEntry;
    int loopLevel = 0;

    // The function whose lines it runs, where that is not `label`'s: a method of an object that
    // the object has from the one it was copied from. Otherwise kNoEntry.
    LabelId body = kNoEntry;

    // Its parameters and Locals, once it has declared one; and whether it has Statics.
    VarTable* frame = nullptr;
    bool hasStatics = false;

    // How often the frame's names had changed when the call had bound its arguments by position
    // into an empty frame. While that stays so, the frame begins with them, and whatever stands
    // behind them has come since.
    std::optional<uint64_t> parametersAlone;

    // What went wrong when the arguments were bound at the call. The Function line reports it, as
    // it would have if it had bound them itself.
    Error bindError = Error::None;

    // The level as a call opens it. Field by field, because a whole new level assigned at once
    // goes through a copy on the stack, which a call of every function would pay for.
    void Begin(Cursor from, LabelId called, int loops) {
        returnPosition = from;
        label = called;
        loopLevel = loops;
        body = kNoEntry;
        frame = nullptr;
        hasStatics = false;
        parametersAlone.reset();
        bindError = Error::None;
    }
};

struct CallRecord : CallLevel {
    // Of a first call, until its Function line binds them.
    std::shared_ptr<UnboundArguments> unbound;

    // The caller's line that waits for this call, if one does.
    std::optional<WaitingLine> waitingLine;

    // Written by Return, read by whoever takes up the caller.
    ReturnedValue returned;
};

// The open levels of one macro, the first of which is its top level, which never closes.
class CallStack {
public:
    CallStack() : records_(1) {}

    // A copy for a macro thread has the open levels without what they returned, the lines that
    // wait for them and the arguments that wait for a Function line: those are the interpreter
    // thread's, which alone takes them up.
    CallStack(const CallStack& other);
    CallStack(CallStack&&) = default;
    CallStack& operator=(CallStack&&) = default;

    // Opens a level in the place of the record closed last there.
    CallRecord& Open(Cursor returnPosition, LabelId label, int loopLevel);

    // Closes the innermost level; its record stays readable as Closed().
    void Close() { --open_; }

    // The record of the level closed last, if no call has been opened in its place since.
    CallRecord* Closed() { return open_ < std::ssize(records_) ? &records_[open_] : nullptr; }

    // Takes the innermost level out of the stack for a while, and puts it back.
    CallRecord TakeOut();
    void PutBack(CallRecord record);

    size_t size() const { return static_cast<size_t>(open_); }
    CallRecord& back() { return records_[open_ - 1]; }
    const CallRecord& back() const { return records_[open_ - 1]; }
    CallRecord& operator[](int level) { return records_[level]; }
    const CallRecord& operator[](int level) const { return records_[level]; }
    auto begin() { return records_.begin(); }
    auto end() { return records_.begin() + open_; }

private:
    std::vector<CallRecord> records_;
    int open_ = 1;
};
