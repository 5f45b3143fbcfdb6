// State that a macro may keep in its own memory: a digest context, an AES key, a vector.
//
// Such memory has any alignment and may overlap the data. So a built-in works on a copy, and
// stores it when nothing can fail any more.
#pragma once

#include "algorithms/crypto/digest/sha2.h"
#include "algorithms/crypto/secrets.h"
#include "interp/invocation.h"

template <typename State>
class CallerState {
public:
    // Parameter k has the address, if the macro passed one. The state lies `offset` bytes behind
    // it.
    CallerState(const Invocation& invocation, int k, State& otherwise, size_t offset = 0)
        : home_(&otherwise) {
        if (invocation.Address(k)) {
            const auto bytes = invocation.WritableBytes(k, offset + sizeof(State));
            home_ = bytes ? bytes->data() + offset : nullptr;
        }
        if (home_) copy_ = {LoadUnaligned<State>(home_)};
    }

    // False for a bad address.
    explicit operator bool() const { return home_ != nullptr; }
    State& operator*() { return copy_; }
    void Store() const { StoreUnaligned<State>(home_, copy_); }

private:
    void* home_;
    Secret<State> copy_{};
};

// CalcSha256's own context. CryptAES feeds it too, for the macro to finish with CalcSha256.
inline Sha256State g_Sha256Context{};
