#include "platform/system/system_random.h"

#include "platform/native/late_imports.h"

bool FillWithSystemRandom(ByteSpan bytes) {
    // Without the generator there are no such bytes, which every caller is ready for.
    const auto generate = late::BCryptGenRandom.Find();
    return generate &&
           BCRYPT_SUCCESS(generate(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                   BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}
