// The small modal dialogs that ask for one number or one text, and the debugger's two prompts: for
// the break condition and for the label to start at.
//
// Each has a slot of its own, so one can be opened while another is up. All answer false for
// Cancel and then leave the value alone.
#pragma once

#include <string>

#include "interp/run/run_state.h"

enum class Cancel { Hidden, Offered };

bool PromptNumber(const std::string& prompt, Cancel cancel, double& value);
bool PromptText(const std::string& prompt, Cancel cancel, std::string& text);
bool PromptStopCondition(std::string& condition);
bool PromptStartLabel(std::string& label, StepMode& mode);
