// The state of every key of the keyboard, as bytes of a vector.
#include "interp/dispatch.h"
#include "numeric/builtins.h"
#include "numeric/destinations.h"
#include "platform/gui/key_state.h"

#include <array>
#include <utility>

namespace {

constexpr int kVirtualKeys = 256;
constexpr uint8_t kKeyIsDown = 0x01;
constexpr uint8_t kKeyWasPressed = 0x02;

std::array<bool, kVirtualKeys> g_KeyWasDown{};

// Any program can take Windows' note of a press away, so a key that is newly down counts too.
uint8_t PollKey(int key) {
    const SHORT state = GetAsyncKeyState(key);
    const bool isDown = state < 0;
    const bool wasDown = std::exchange(g_KeyWasDown[key], isDown);
    const bool wasPressed = (state & kKeyPressedSince) != 0 || (isDown && !wasDown);
    return (isDown ? kKeyIsDown : 0) | (wasPressed ? kKeyWasPressed : 0);
}

// VectKeyboardState vector
Error VectKeyboardState(Invocation& invocation) {
    RETURN_IF_FAILED(ResizeVector(invocation.Holder(0), kVirtualKeys, ElemType::UInt8));
    const ByteSpan states = invocation.Holder(0)->Bytes();
    states[0] = 0;
    for (int key = 1; key < kVirtualKeys; ++key) states[key] = PollKey(key);
    return Error::None;
}

constexpr Builtin kKeyboardStateBuiltins[] = {
    {Command::VectKeyboardState, VectKeyboardState},
};

}  // namespace

void RegisterKeyboardStateBuiltins() { RegisterBuiltins(kKeyboardStateBuiltins); }
