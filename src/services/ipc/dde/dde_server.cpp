#include "services/ipc/dde/dde_server.h"

#include <map>
#include <new>

#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/message_box.h"
#include "services/builtins.h"
#include "services/ipc/dde/dde_executes.h"
#include "services/ipc/dde/dde_instance.h"
#include "services/ipc/dde/dde_items.h"

namespace {

constexpr char kDefaultService[] = "Quodra";
constexpr char kDefaultTopic[] = "System";

DdeName g_Service;
DdeName g_Topic;
std::map<std::string, int> g_AdviseLoops;  // How many are open, by item.

// The callback's answer is a handle even where it means a flag.
HDDEDATA Answer(bool accepted, uintptr_t flag = TRUE) {
    return reinterpret_cast<HDDEDATA>(accepted ? flag : 0);
}

bool IsName(HSZ name, const DdeName& ours) { return DdeCmpStringHandles(name, ours.Get()) == 0; }

std::string ItemText(HSZ item) {
    char text[256] = {};  // No name in the library is longer.
    DdeQueryStringA(g_DdeInst, item, text, sizeof text, CP_WINANSI);
    return text;
}

std::string_view UpToNul(const std::string& bytes) { return bytes.c_str(); }

void AdviseItem(const std::string& item) {
    if (!item.empty()) DdePostAdvise(g_DdeInst, g_Topic.Get(), MakeDdeName(item).Get());
}

// Every item is posted by name, because Wine's library does not take "any".
void AdviseVariable(VarRef variable) {
    if (MacroThreadContext()) return;
    if (variable) return AdviseItem(GetRefName(variable));
    for (const auto& [item, count] : std::map(g_AdviseLoops)) AdviseItem(item);
}

// Assignments cost nothing extra while nobody watches.
void CountAdviseLoop(HSZ item, int change) {
    const std::string name = ItemText(item);
    if ((g_AdviseLoops[name] += change) <= 0) g_AdviseLoops.erase(name);
    g_Hooks.variableChanged = g_AdviseLoops.empty() ? nullptr : AdviseVariable;
}

HDDEDATA ListConversations(HSZ topic, HSZ service, UINT format) {
    if (service && !IsName(service, g_Service)) return nullptr;
    HSZPAIR pairs[] = {{g_Service.Get(), g_Topic.Get()}, {}};
    const auto list = std::span(pairs).subspan(!topic || IsName(topic, g_Topic) ? 0 : 1);
    return DdeCreateDataHandle(g_DdeInst, reinterpret_cast<BYTE*>(list.data()),
                               static_cast<DWORD>(list.size_bytes()), 0, nullptr, format, 0);
}

HDDEDATA Request(HSZ item, UINT format) {
    auto bytes = format == CF_TEXT ? DdeRequestItem(ItemText(item)) : std::nullopt;
    if (!bytes) return nullptr;
    return DdeCreateDataHandle(g_DdeInst, reinterpret_cast<BYTE*>(bytes->data()),
                               static_cast<DWORD>(bytes->size()), 0, item, CF_TEXT, 0);
}

// The library asks twice about a command that has to wait: CBR_BLOCK is the first answer.
HDDEDATA Execute(HCONV conversation, HSZ topic, HDDEDATA data) {
    if (const auto answer = TakeExecuteAnswer(conversation)) return Answer(*answer, DDE_FACK);
    if (!IsName(topic, g_Topic)) return Answer(false);
    const auto succeeded = ExecuteForClient(conversation, std::string(UpToNul(DdeBytes(data))));
    return succeeded ? Answer(*succeeded, DDE_FACK) : CBR_BLOCK;
}

bool Poke(HSZ topic, HSZ item, UINT format, HDDEDATA data) {
    const std::string bytes = DdeBytes(data);
    if (format != CF_TEXT || bytes.empty()) return false;
    const std::string name = ItemText(item);
    if (const auto block = DdeItemMemory(name)) {
        std::memcpy(block->data(), bytes.data(), std::min(bytes.size(), block->size()));
        return true;
    }
    if (!DdePokeItem(name, UpToNul(bytes))) return false;
    DdePostAdvise(g_DdeInst, topic, item);
    return true;
}

// A name that the library does not take leaves both as they are.
void SetNames(const std::string& service, const std::string& topic) {
    DdeName newService = MakeDdeName(service.empty() ? kDefaultService : service);
    DdeName newTopic = MakeDdeName(topic.empty() ? kDefaultTopic : topic);
    if (!newService || !newTopic) return;
    if (g_Service) DdeNameService(g_DdeInst, nullptr, nullptr, DNS_UNREGISTER);
    g_Service = std::move(newService);
    g_Topic = std::move(newTopic);
    DdeNameService(g_DdeInst, g_Service.Get(), nullptr, DNS_REGISTER);
}

// DdeSetName service [, topic]; the same for DdeListen
Error DdeSetName(Invocation& invocation) {
    if (g_DdeInst != 0) SetNames(invocation.Text(0), invocation.Text(1));
    return Error::None;
}

// !DDEidInst
Error DdeInstance(Invocation& invocation) { return invocation.Return(g_DdeInst); }

constexpr Builtin kDdeServerBuiltins[] = {
    {Command::DdeListen, DdeSetName},
    {Command::DdeSetName, DdeSetName},
};

constexpr SystemVariable kDdeVariables[] = {
    {SysVar::DDEidInst, DdeInstance},
};

}  // namespace

// Exported (exports.def), for macros that open an instance of their own with it.
extern "C" HDDEDATA CALLBACK DdeCallback(UINT type, UINT format, HCONV conversation, HSZ topic,
                                         HSZ name, HDDEDATA data, ULONG_PTR detail, ULONG_PTR) try {
    switch (type) {
        case XTYP_CONNECT: return Answer(IsName(topic, g_Topic));
        case XTYP_WILDCONNECT: return ListConversations(topic, name, format);
        case XTYP_ADVSTART: CountAdviseLoop(name, +1); return Answer(true);
        case XTYP_ADVSTOP: CountAdviseLoop(name, -1); break;
        case XTYP_REQUEST:
        case XTYP_ADVREQ: return Request(name, format);
        case XTYP_EXECUTE: return Execute(conversation, topic, data);
        case XTYP_POKE: return Answer(Poke(topic, name, format, data), DDE_FACK);
        case XTYP_DISCONNECT: ForgetConversation(conversation); break;
        case XTYP_ERROR:
            if (LOWORD(detail) == DMLERR_LOW_MEMORY) ShowMessageBox("DDE Low Memory", "", MB_OK);
    }
    return nullptr;
} catch (const std::bad_alloc&) {
    return nullptr;
}

bool DdeServerInit() {
    if (DdeInitializeA(&g_DdeInst, DdeCallback, APPCMD_FILTERINITS, 0) != DMLERR_NO_ERROR) {
        g_DdeInst = 0;
        return false;
    }
    SetNames({}, {});
    return true;
}

void DdeServerUninit() {
    if (g_DdeInst == 0) return;
    DropWaitingExecutes();
    DdeNameService(g_DdeInst, nullptr, nullptr, DNS_UNREGISTER);
    g_Service.Reset();
    g_Topic.Reset();
    DdeUninitialize(g_DdeInst);
    g_DdeInst = 0;
    g_AdviseLoops.clear();
    g_Hooks.variableChanged = nullptr;
}

void RegisterDdeServerBuiltins() {
    RegisterBuiltins(kDdeServerBuiltins);
    RegisterSystemVariables(kDdeVariables);
}
