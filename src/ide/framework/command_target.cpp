#include "ide/framework/command_target.h"

#include <utility>
#include <vector>

namespace {

std::vector<CommandTarget*> g_Retired;

}  // namespace

bool CommandTarget::OnCmdMsg(const RoutedCommand& command) {
    const auto handler = map_.commands.find({command.id, command.code});
    const bool known = handler != map_.commands.end();
    if (!command.update) {
        if (known) handler->second(command.id);
        return known;
    }
    const auto update = map_.updates.find(command.id);
    if (update == map_.updates.end()) return known;
    update->second(*command.update);
    return true;
}

CommandState CommandTarget::StateOf(UINT id) {
    CommandState state;
    if (!OnCmdMsg({.id = id, .update = &state})) state.enabled = false;
    return state;
}

void CommandTarget::Retire() { g_Retired.push_back(this); }

void CommandTarget::DeleteRetired() {
    for (const CommandTarget* target : std::exchange(g_Retired, {})) delete target;
}
