// Owners for what COM hands out: references to interfaces, strings and variants.
#pragma once

#include "platform/handle.h"
#include "platform/native/late_imports.h"

#include <ole2.h>

inline void ReleaseInterface(IUnknown* object) { object->Release(); }

template <typename Interface>
using ComPtr = UniqueHandle<Interface*, ReleaseInterface>;

inline void FreeBstr(BSTR text) { late::SysFreeString(text); }
using Bstr = UniqueHandle<BSTR, FreeBstr>;

struct Variant : VARIANT {
    Variant() : VARIANT{} {}
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    // An empty one has nothing to clear, and needs no automation library for that.
    ~Variant() {
        if (vt != VT_EMPTY) late::VariantClear(this);
    }

    // Whoever reads the value from now on is responsible for what it points to.
    void Disown() { vt = VT_EMPTY; }
};
