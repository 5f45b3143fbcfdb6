#include "services/ipc/rpc/rpc_protocol.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kWordSize = sizeof(int32_t);

// Every integer begins at a multiple of its size.
constexpr size_t Padded(size_t size) { return (size + kWordSize - 1) / kWordSize * kWordSize; }

class NdrWriter {
public:
    void Word(int64_t value) {
        auto word = static_cast<int32_t>(value);
        message_.resize(Padded(message_.size()));
        Bytes(BytesOf(word));
    }
    void Bytes(ByteView bytes) { message_.insert(message_.end(), bytes.begin(), bytes.end()); }

    // What stands before an array of which only the first elements are sent.
    void VaryingBounds(int64_t room, int64_t length) {
        Word(room);
        Word(0);
        Word(length);
    }

    RpcBytes Take() { return std::move(message_); }

private:
    RpcBytes message_;
};

// Once anything is amiss, it gives only zeros and empty arrays.
class NdrReader {
public:
    explicit NdrReader(ByteView message) : rest_(message) {}

    bool IsSound() const { return sound_; }
    void Require(bool condition) { sound_ = sound_ && condition; }

    ByteView Bytes(size_t count) {
        Require(Padded(count) <= rest_.size());
        if (!sound_) return {};
        return std::exchange(rest_, rest_.subspan(Padded(count))).first(count);
    }

    int32_t Word() {
        const ByteView bytes = Bytes(kWordSize);
        return sound_ ? LoadUnaligned<int32_t>(bytes.data()) : 0;
    }

    int32_t Size() {
        const int32_t size = Word();
        Require(size >= 0);
        return sound_ ? size : 0;
    }

    ByteView VaryingBytes() {
        const int32_t room = Size();
        Require(Word() == 0);
        const int32_t length = Size();
        Require(length <= room);
        return Bytes(length);
    }

private:
    ByteView rest_;
    bool sound_ = true;
};

}  // namespace

const RPC_SYNTAX_IDENTIFIER kNdrSyntax = {
    {0x8a885d04, 0x1ceb, 0x11c9, {0x9f, 0xe8, 0x08, 0x00, 0x2b, 0x10, 0x48, 0x60}}, {2, 0}};

RPC_SYNTAX_IDENTIFIER RpcInterfaceId(int32_t channel) {
    RPC_SYNTAX_IDENTIFIER id = {{0xa024da2b, 0x5d83, 0x448c, {0x8f, 0x4a, 0xb1, 0xa5}}, {1, 0}};
    StoreUnaligned(std::end(id.SyntaxGUID.Data4) - sizeof channel, channel);
    return id;
}

RpcBytes MarshalRequest(const RpcRequest& request) {
    constexpr uint8_t kNul[] = {0};
    NdrWriter out;
    out.VaryingBounds(request.text.size() + 1, request.text.size() + 1);
    out.Bytes(request.text);
    out.Bytes(kNul);
    out.Word(request.code);
    out.Word(request.data.size());
    out.Word(request.data.size());
    out.Bytes(request.data);
    out.Word(request.replyCapacity);
    return out.Take();
}

std::optional<RpcRequest> UnmarshalRequest(ByteView message) {
    NdrReader in(message);
    const ByteView text = in.VaryingBytes();
    in.Require(!text.empty() && text.back() == 0);
    const uint32_t code = in.Word();
    const int32_t length = in.Size();
    in.Require(in.Size() == length);
    const ByteView data = in.Bytes(length);
    const int32_t capacity = in.Size();
    if (!in.IsSound()) return {};
    return RpcRequest{{text.begin(), std::ranges::find(text, 0)}, code, ToRpcBytes(data), capacity};
}

RpcBytes MarshalReply(const RpcReply& reply, int32_t capacity) {
    NdrWriter out;
    out.Word(reply.data.size());
    out.VaryingBounds(capacity, reply.data.size());
    out.Bytes(reply.data);
    out.Word(reply.result);
    return out.Take();
}

std::optional<RpcReply> UnmarshalReply(ByteView message, int32_t capacity) {
    NdrReader in(message);
    const int32_t length = in.Size();
    const ByteView data = in.VaryingBytes();
    in.Require(std::ssize(data) == length && length <= capacity);
    const int32_t result = in.Word();
    if (!in.IsSound()) return {};
    return RpcReply{result, ToRpcBytes(data)};
}
