#include "services/external/ole_arguments.h"

#include "services/external/dispatch_driver.h"
#include "services/external/safe_array.h"

namespace {

// Any further one is passed as an empty variant.
constexpr int kMaxArrays = 8;

// All that a variant holds by value begins at the same place.
template <typename T>
Error Store(VARIANTARG& argument, VARTYPE type, T value) {
    argument.vt = type;
    StoreUnaligned(&argument.llVal, value);
    return Error::None;
}

}  // namespace

Error OleArguments::Add(char letter, int k) {
    return Convert(letter, k, arguments_.emplace_back());
}

Error OleArguments::Convert(char letter, int k, VARIANTARG& argument) {
    switch (letter) {
        case 'i': return Store(argument, VT_I2, static_cast<int16_t>(call_.Int(k)));
        case 'b': return Store(argument, VT_BOOL, call_.Bool(k) ? VARIANT_TRUE : VARIANT_FALSE);
        case 'r': return Store(argument, VT_R4, static_cast<float>(call_.Number(k)));
        case 'f': return Store(argument, VT_R8, call_.Number(k));
        case 'd':
        case 'D': return Store(argument, VT_DISPATCH, call_.Int64(k));
        case 'u': return Store(argument, VT_UNKNOWN, call_.Int64(k));
        case 'o': return Store(argument, VT_VOID, call_.Int64(k));
        case 's':
        case '$': return MakeText(k, letter == '$', argument);
        case 'a':
        case 'A': return MakeArray(k, letter == 'A', argument);
        case 'B': return MakeReference(k, VT_BOOL, sizeof(int32_t), argument);
        case 'I': return MakeReference(k, VT_I2, sizeof(int16_t), argument);
        case 'L':
        case 'p': return MakeReference(k, VT_I4, sizeof(int32_t), argument);
        case 'R': return MakeReference(k, VT_R4, sizeof(float), argument);
        case 'F':
        case 'v': return MakeReference(k, VT_R8, sizeof(double), argument);
        case 'P': return MakeReference(k, VT_VARIANT, sizeof(VARIANT), argument);
        case 'V':
            if (const auto bytes = call_.ReadableBytes(k, sizeof(VARIANT))) {
                argument = LoadUnaligned<VARIANT>(bytes->data());
            }
            return Error::None;
        default: return Store(argument, VT_I4, call_.Int(k));
    }
}

Error OleArguments::MakeText(int k, bool byReference, VARIANTARG& argument) {
    Bstr text = AnsiToBstr(call_.Text(k));
    if (!text) return Error::OutOfMemory;

    Temporary& temporary = temporaries_.emplace_back();
    temporary.value.vt = VT_BSTR;
    temporary.value.bstrVal = text.Release();
    if (!byReference) return Store(argument, VT_BSTR, temporary.value.bstrVal);
    temporary.copiesBackTo = k;
    return Store(argument, VT_BYREF | VT_BSTR, &temporary.value.bstrVal);
}

Error OleArguments::MakeArray(int k, bool copiesBack, VARIANTARG& argument) {
    const VectorBlock* block = call_.Vector(k);
    if (!block || arrayCount_ == kMaxArrays) return Error::None;

    ++arrayCount_;
    Temporary& temporary = temporaries_.emplace_back();
    if (!MacroArrayToSafeArray(*block, temporary.value)) return Error::OutOfMemory;
    if (copiesBack) temporary.copiesBackTo = k;
    argument = temporary.value;
    return Error::None;
}

Error OleArguments::MakeReference(int k, VARTYPE type, int size, VARIANTARG& argument) {
    const auto bytes = call_.WritableBytes(k, size);
    if (!bytes) return Error::BadAddress;

    // A macro's truth value has 32 bits, of which the member sees the lower half.
    if (type == VT_BOOL && LoadUnaligned<int32_t>(bytes->data()) != 0) {
        StoreUnaligned<uint32_t>(bytes->data(), static_cast<uint16_t>(VARIANT_TRUE));
    }
    return Store(argument, VT_BYREF | type, bytes->data());
}

// The member may have called back into the macro, so the variables are looked up again.
Error OleArguments::CopyBack() {
    for (const auto& [value, k] : temporaries_) {
        if (k < 0) continue;
        if (value.vt == VT_BSTR) {
            RETURN_IF_FAILED(call_.SetText(k, BstrToAnsi(value.bstrVal)));
        } else if (VectorBlock* block = call_.Variable(k).Vector()) {
            CopyBackSafeArray(value, *block);
        }
    }
    return Error::None;
}
