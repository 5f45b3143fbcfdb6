// Bytes from the system's cryptographic generator, for keys and initialisation vectors.
#pragma once

#include "base/bytes.h"

[[nodiscard]] bool FillWithSystemRandom(ByteSpan bytes);
