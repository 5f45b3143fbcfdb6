// Command strings: macro text from outside the running macro, executed at once in its context.
//
// One is a statement line, or several in square brackets: "[a = 1] [b = 2]". They come from the
// console, menus, DDE and RPC clients and SetExitCommand. Outside a run they share the variables of
// an empty macro that stays for the purpose.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "interp/values/language_tables.h"

// An error is returned, not reported.
//
// `last` receives the command that ran last. Whoever asks for it wants to show values, so a text
// that begins with a function is then left for the caller to evaluate: the answer is
// Error::UnknownCommand, and `last` is that function (kLastFunction for one that is not built in).
// The result of a function further on lasts as long as the StatementScope that the caller has open.
Error ExecCommandString(std::string_view text, Command* last = nullptr);

// For the IDE's own commands and its command line: at most 150 characters.
Error ExecCommandLine(std::string_view text, bool report);

// Carries one command string at a time from another thread to the running macro.
class CommandQueue {
public:
    // For any thread. Offer fails while an earlier command is pending, and else wakes the macro.
    bool Offer(std::string_view text);
    bool IsPending() const { return pending_; }
    Error LastResult() const { return result_; }

    // For the interpreter thread.
    void RunPending();
    void Discard();

private:
    std::optional<std::string> Take();

    std::mutex lock_;
    std::optional<std::string> text_;  // Until its execution begins.
    std::atomic<bool> pending_ = false;
    std::atomic<Error> result_ = Error::None;
};

inline CommandQueue g_QueuedCommand;
