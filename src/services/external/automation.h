// A macro's call of a member of an automation object.
//
// That the member fails is no error of the macro. The call's value is then 0, the reason is left in
// !Error, and the user sees a box unless SetBreak has turned that off.
#pragma once

#include "interp/invocation.h"
#include "services/external/declaration.h"

Error CallAutomationMember(Invocation& invocation, const Declaration& declaration);
