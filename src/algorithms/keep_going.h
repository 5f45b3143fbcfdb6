// How a long computation stays in touch with its caller.
//
// The computation calls it now and then and gives up when it answers false. The interpreter pumps
// window messages in it and answers whether the macro is still running.
#pragma once

#include <functional>

using KeepGoing = std::function<bool()>;
