// The built-ins of Quodra's own ciphers for memory, texts and names, and the key derivation.

#include <algorithm>

#include "algorithms/crypto/files/conv_filename.h"
#include "algorithms/crypto/key_derivation.h"
#include "algorithms/crypto/scrambler.h"
#include "algorithms/crypto/secrets.h"
#include "interp/dispatch.h"
#include "interp/run/pump.h"
#include "platform/win32.h"
#include "services/builtins.h"
#include "services/crypt/block_numbers.h"

namespace {

// A text ends at its NUL, so only that much of it has to exist.
std::optional<ByteSpan> BlockData(const Invocation& invocation, bool isText) {
    const int64_t length = invocation.Int64(2);
    if (!isText || length < 0) return invocation.WritableBytes(1, std::max<int64_t>(length, 0));
    const auto text = ReadableText(invocation.Address(1), length == 0 ? INT32_MAX : length);
    return text ? invocation.WritableBytes(1, text->size()) : std::nullopt;
}

// CryptBinBlock flags, data, length, password [, block]
Error CryptBinBlock(Invocation& invocation) {
    const auto options = invocation.Options<BlockOption>(0);
    const ByteView password = AsBytes(invocation.Text(3));
    const auto numbers = BlockNumbersFrom(invocation.Number(4));
    if (!numbers) return Error::BadAddress;
    if (!invocation.Address(1)) return SetBlockPassword(options, password, *numbers);

    const auto data = BlockData(invocation, options.Has(BlockOption::Text));
    return data ? ::CryptBinBlock(options, *data, password, *numbers) : Error::BadAddress;
}

// StrCryptA text, key [, flags, count]
Error StrCryptA(Invocation& invocation) {
    const VarRef text = invocation.Variable(0);
    if (!text.HasText()) return Error::WrongParameterType;
    // Scrambling whole bytes can put a NUL into the text, so the way back needs more than its
    // length.
    const size_t count = invocation.Int64(3) > 0 ? invocation.Int64(3) : text.Length();
    if (count > text.Capacity()) return Error::BadParameters;

    ::StrCryptA(AsWritableBytes({text.Text(), count}), invocation.UInt32(1),
                invocation.Options<Scramble>(2));
    text.Text()[text.Capacity()] = '\0';
    invocation.NotifyChange(0);
    return Error::None;
}

constexpr CodePageConversions kSystemCodePages = {
    .ansiToOem = [](std::string& text) { CharToOemBuffA(text.data(), text.data(), text.size()); },
    .oemToAnsi = [](std::string& text) { OemToCharBuffA(text.data(), text.data(), text.size()); },
};

// ConvFilename flags, text [, password]
Error ConvFilename(Invocation& invocation) {
    return invocation.SetText(
        1, ::ConvFilename(invocation.Options<NameOption>(0), invocation.Text(1), invocation.Text(2),
                          kSystemCodePages));
}

// The key goes to memory with a NUL behind it.
constexpr size_t kStoredKeySize = sizeof(DerivedKey) + 1;

Error RoomInByteVector(VarRef variable, uint8_t*& room) {
    const VectorBlock* const vector = variable.Vector();
    if (!vector || (vector->elemType != ElemType::UInt8 && vector->elemType != ElemType::Int8)) {
        return Error::WrongParameterType;
    }
    if (vector->Bytes().size() <= sizeof(DerivedKey)) {  // A block has spare bytes for the NUL.
        RETURN_IF_FAILED(
            VectAlloc(*variable.Holder(), sizeof(DerivedKey), ElemType::None, VectOption::Keep));
    }
    room = variable.Vector()->Data();
    return Error::None;
}

// MakeKeyFromPassword password, output [, iterations, salt, flags]
Error MakeKeyFromPassword(Invocation& invocation) {
    // A copy, as the messages that reach the run meanwhile may run macro code.
    std::string password(invocation.Text(0));
    const StopCheck stopCheck;
    auto derived = ::MakeKeyFromPassword(password, invocation.Int(2), invocation.UInt32(3),
                                         invocation.Options<Derivation>(4), stopCheck.NowAndThen());
    WipeBytes(AsWritableBytes(password));
    if (!derived) return Error::Stopped;
    const Secret<DerivedKey> key = {*derived};
    WipeBytes(*derived);
    const VarRef variable = invocation.Variable(1);
    if (variable.HasText()) return invocation.SetText(1, AsText(key));

    uint8_t* room = nullptr;
    if (variable || !invocation.IsNumber(1)) {
        RETURN_IF_FAILED(RoomInByteVector(variable, room));
    } else if (const auto bytes = invocation.WritableBytes(1, kStoredKeySize)) {
        room = bytes->data();
    } else {
        return Error::BadAddress;
    }
    *std::ranges::copy(key, room).out = 0;
    return Error::None;
}

constexpr Builtin kOwnCipherBuiltins[] = {
    {Command::ConvFilename, ConvFilename},
    {Command::CryptBinBlock, CryptBinBlock},
    {Command::MakeKeyFromPassword, MakeKeyFromPassword},
    {Command::StrCryptA, StrCryptA},
};

}  // namespace

void RegisterOwnCipherBuiltins() { RegisterBuiltins(kOwnCipherBuiltins); }
