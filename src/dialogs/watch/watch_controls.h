// The controls of the template MAKCOM in resources/dialogs.rc, apart from its two boxes.
#pragma once

#include "dialogs/engine/control_ids.h"

enum class WatchButton {
    Execute = kPushButtons.first,
    Console,
    Data,
    ShowValue,
    Signature,  // Out of sight: only its access key reaches it.
    Help,
    History,
    Labels,
    References,
    Variables,
    Find,
    Plot,
    Memory,
    StopCondition,  // Likewise.
};

enum class WatchOption {
    Commands = kCheckBoxes.first,
    Functions,
    SystemVariables,
    Unhide,
    Hex,
    Sort,
    Precision,
    Extra,
    Clear,
};
