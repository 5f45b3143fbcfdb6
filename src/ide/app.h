// Quodra, the IDE, as a whole: its start, the filter that all its messages pass, and its end.
//
// The interpreter has no thread of its own. A run takes place inside the handler of the command
// that started it and pumps the messages from there, so whenever the loop of this class has
// control, no macro is running.
#pragma once

#include "ide/framework/application.h"
#include "ide/ide_host.h"

class IdeApplication : public Application {
public:
    IdeApplication();

    bool PreTranslateMessage(MSG& message) override;
    std::optional<std::string> DoPromptFileName(FileDialogMode mode,
                                                const std::string& proposal) override;
    void ProcessFault() override;

protected:
    bool InitInstance() override;
    int Run() override;
    bool OnIdle(int count) override;

private:
    void StartCommandLineMacro();
    int RunUntilClosed();

    IdeHost host_;
};
