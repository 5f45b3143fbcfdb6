#include "platform/system/system_random.h"

#include "platform/win32.h"

#include <bcrypt.h>

bool FillWithSystemRandom(ByteSpan bytes) {
    return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}
