// DdeExecute, DdePoke and DdeRequest. Each is one conversation of one transaction, whose outcome
// the macro finds in !Error.

#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "services/builtins.h"
#include "services/ipc/dde/dde_instance.h"

namespace {

// The texts are copies, since commands can run while the library waits for the server.
struct Transaction {
    UINT type;
    std::string item;
    std::string data;
    int32_t timeoutMs;
};

// The library does not give a reason for every failure.
uint32_t LastDdeError(UINT otherwise) {
    const UINT error = g_DdeInst != 0 ? DdeGetLastError(g_DdeInst) : DMLERR_DLL_NOT_INITIALIZED;
    return error != DMLERR_NO_ERROR ? error : otherwise;
}

std::string WithNul(const char* text) { return std::string(text) + '\0'; }

// With the service and topic of the first two parameters. Gives 0 or a DMLERR code. A request
// leaves the answer in its `data`.
uint32_t Perform(const Invocation& invocation, Transaction& transaction) {
    constexpr int32_t kDefaultTimeoutMs = 10000;
    const DdeConversation conversation(DdeConnect(g_DdeInst, MakeDdeName(invocation.Text(0)).Get(),
                                                  MakeDdeName(invocation.Text(1)).Get(), nullptr));
    if (!conversation) return LastDdeError(DMLERR_NO_CONV_ESTABLISHED);

    std::string& data = transaction.data;
    if (transaction.type == XTYP_EXECUTE && data.front() == '\0') return DMLERR_NO_ERROR;
    const DdeName item = MakeDdeName(transaction.item);
    const HDDEDATA answer = DdeClientTransaction(
        data.empty() ? nullptr : reinterpret_cast<BYTE*>(data.data()),
        static_cast<DWORD>(data.size()), conversation.Get(), item.Get(), CF_TEXT, transaction.type,
        transaction.timeoutMs > 0 ? transaction.timeoutMs : kDefaultTimeoutMs, nullptr);
    if (!answer) return LastDdeError(DMLERR_NOTPROCESSED);
    if (transaction.type == XTYP_REQUEST) data = DdeBytes(DdeData(answer).Get());
    return DMLERR_NO_ERROR;
}

// DdeExecute service, topic, command [, time-out]
Error DdeExecute(Invocation& invocation) {
    Transaction execute{XTYP_EXECUTE, {}, WithNul(invocation.Text(2)), invocation.Int(3)};
    invocation.Cells().oleError = Perform(invocation, execute);
    return Error::None;
}

// DdePoke service, topic, item, text [, time-out]
Error DdePoke(Invocation& invocation) {
    Transaction poke{XTYP_POKE, invocation.Text(2), WithNul(invocation.Text(3)), invocation.Int(4)};
    invocation.Cells().oleError = Perform(invocation, poke);
    return Error::None;
}

enum RequestParameter { kItem = 2, kBuffer, kSize, kTimeout };

uint32_t CheckBuffer(const Invocation& invocation, int64_t size) {
    constexpr uint32_t kNoSize = -1;
    if (!invocation.Address(kBuffer)) return ErrorStatus(Error::BadParameters);
    if (size == 0) return kNoSize;
    return invocation.WritableBytes(kBuffer, size) ? 0 : ErrorStatus(Error::BadAddress);
}

// All bytes are stored, also those behind a NUL. A string has room for a NUL beyond its size.
Error StoreAnswer(Invocation& invocation, int64_t size, std::string answer) {
    const VarRef variable = invocation.Variable(kBuffer);
    const size_t room = size + variable.HasText();
    answer.resize(std::min<size_t>(answer.size(), size));
    if (answer.size() < room) answer += '\0';

    const auto buffer = invocation.WritableBytes(kBuffer, answer.size());
    if (!buffer) return Error::BadAddress;
    std::ranges::copy(answer, buffer->begin());
    if (variable.HasText()) variable.SetLength(variable.Length());
    invocation.NotifyChange(kBuffer);
    return Error::None;
}

// DdeRequest service, topic, item, buffer [, size, time-out]
Error DdeRequest(Invocation& invocation) {
    int64_t size = invocation.Int(kSize);
    if (const VarRef variable = invocation.Variable(kBuffer); variable.HasText() && size >= 0) {
        RETURN_IF_FAILED(variable.GrowStringVar(size));
        if (size == 0) size = variable.Capacity();
    }
    Transaction request{XTYP_REQUEST, invocation.Text(kItem), {}, invocation.Int(kTimeout)};
    uint32_t& status = invocation.Cells().oleError;
    status = CheckBuffer(invocation, size);
    if (status == 0) status = Perform(invocation, request);
    return status == 0 ? StoreAnswer(invocation, size, std::move(request.data)) : Error::None;
}

constexpr Builtin kDdeClientBuiltins[] = {
    {Command::DdeExecute, DdeExecute},
    {Command::DdePoke, DdePoke},
    {Command::DdeRequest, DdeRequest},
};

}  // namespace

void RegisterDdeClientBuiltins() { RegisterBuiltins(kDdeClientBuiltins); }
