// Owners for what COM hands out: references to interfaces, strings and variants.
#pragma once

#include "platform/handle.h"

#include <ole2.h>

inline void ReleaseInterface(IUnknown* object) { object->Release(); }

template <typename Interface>
using ComPtr = UniqueHandle<Interface*, ReleaseInterface>;

using Bstr = UniqueHandle<BSTR, SysFreeString>;

struct Variant : VARIANT {
    Variant() : VARIANT{} {}
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(this); }

    // Whoever reads the value from now on is responsible for what it points to.
    void Disown() { vt = VT_EMPTY; }
};
