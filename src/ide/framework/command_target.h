// Whatever can be given a command: windows, documents and the application.
//
// The main frame offers a command to the active view, its document, its child frame, itself and
// the application, in that order. Asking how a command is to be shown takes the same route.
#pragma once

#include "ide/framework/message_map.h"

struct RoutedCommand {
    UINT id;
    UINT code = 0;                   // a control's notification; 0 for a plain command
    CommandState* update = nullptr;  // set: do not carry the command out, but say how it is shown
};

class CommandTarget {
public:
    CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;
    virtual ~CommandTarget() = default;

    // False if the command is unknown here and should travel on.
    virtual bool OnCmdMsg(const RoutedCommand& command);

    // A command that nobody knows is disabled.
    CommandState StateOf(UINT id);

    // For the outermost message loop alone.
    static void DeleteRetired();

protected:
    template <typename Owner>
    MessageMapBuilder<Owner> Map(Owner* self) {
        return {map_, self};
    }

    const MessageMap& Handlers() const { return map_; }

    // Frames, views and documents own themselves, and call this when they have been closed. A
    // running macro pumps messages from deep inside their handlers, so they are not deleted before
    // the outermost loop has control again: until then every pointer to them stays good.
    void Retire();

private:
    MessageMap map_;
};
