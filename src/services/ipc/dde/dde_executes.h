// Command strings that DDE clients send, executed outside the library's callback.
//
// A command may run for long and pumps messages meanwhile. A client that gives up in that time
// ends its conversation, and a library that then acknowledged from inside the callback would
// write into the conversation that it has freed. So the callback only takes the command and blocks
// the conversation. The command runs a moment later, from a timer of this thread; then the
// conversation is enabled again, the library repeats the transaction, and the callback gives the
// answer. A conversation that has ended by then is answered by nobody.
//
// A client in this very process waits inside the library and cannot leave before the callback
// returns, and it pumps no timers while it waits: its commands run at once.
#pragma once

#include "services/ipc/dde/dde_instance.h"

#include <optional>
#include <string>

// For the callback. True if the command has succeeded, false if it has failed; nothing if the
// answer has to wait: the callback then returns CBR_BLOCK.
std::optional<bool> ExecuteForClient(HCONV conversation, std::string command);

// For the callback, once the library repeats the transaction of a command that has finished.
std::optional<bool> TakeExecuteAnswer(HCONV conversation);

// For the callback, when a client has ended its conversation.
void ForgetConversation(HCONV conversation);

// When the server goes. Commands that have not started are dropped.
void DropWaitingExecutes();
