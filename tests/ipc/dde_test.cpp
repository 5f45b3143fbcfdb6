// The DDE server as a plain DDEML client sees it, and the client built-ins against Quodrex.

#include "interp/hooks.h"
#include "interp/run/lifecycle.h"
#include "interp/values/language_tables.h"
#include "ipc/peer.h"
#include "services/ipc/dde/dde_instance.h"
#include "services/ipc/dde/dde_server.h"

namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

constexpr DWORD kPatienceMs = 30'000;

// Has an instance of its own, as any other program would.
class Client {
public:
    Client(const std::string& service, const std::string& topic)
        : service_(service), topic_(topic) {
        advised.clear();
        DdeInitializeA(&instance_, Callback, APPCMD_CLIENTONLY, 0);
        EXPECT_TRUE(Eventually([&] { return (conversation_ = Connect(service, topic)); }));
    }
    ~Client() {
        DdeDisconnect(conversation_);
        DdeUninitialize(instance_);
    }

    HCONV Connect(const std::string& service, const std::string& topic) {
        return DdeConnect(instance_, Name(service), Name(topic), nullptr);
    }

    HDDEDATA Transact(UINT type, const std::string& item, std::string data = {},
                      UINT format = CF_TEXT) {
        return DdeClientTransaction(data.empty() ? nullptr : reinterpret_cast<BYTE*>(data.data()),
                                    data.size(), conversation_, Name(item), format, type,
                                    kPatienceMs, nullptr);
    }

    bool Execute(const std::string& command) { return Transact(XTYP_EXECUTE, "", command + '\0'); }

    // Wine's library does not pass on whether the server has taken it.
    void Poke(const std::string& item, const std::string& data, UINT format = CF_TEXT) {
        Transact(XTYP_POKE, item, data, format);
    }

    // Ends the conversation: Wine's library follows the data with a stray acknowledgement, which it
    // would take for the answer to the next transaction.
    std::string RequestBytes(const std::string& item, UINT format = CF_TEXT) {
        const DdeData data(Transact(XTYP_REQUEST, item, {}, format));
        if (!data) return "refused";
        DdeDisconnect(conversation_);
        conversation_ = Connect(service_, topic_);
        return DdeBytes(data.Get());
    }
    std::string Request(const std::string& item) { return RequestBytes(item).c_str(); }

    // The next value that the server sends by itself.
    std::string NextAdvice() {
        const bool came = Eventually([] {
            for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
                DispatchMessageA(&message);
            }
            return !advised.empty();
        });
        if (!came) return "nothing";
        const std::string value = advised.front();
        advised.erase(advised.begin());
        return value;
    }

private:
    static inline Texts advised;

    static HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA data, ULONG_PTR,
                                      ULONG_PTR) {
        if (type != XTYP_ADVDATA) return nullptr;
        advised.push_back(DdeBytes(data).c_str());
        return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }

    HSZ Name(const std::string& text) {
        return text.empty() ? nullptr : DdeCreateStringHandleA(instance_, text.c_str(), CP_WINANSI);
    }

    const std::string service_;
    const std::string topic_;
    DWORD instance_ = 0;
    HCONV conversation_ = nullptr;
};

class DdeWithQuodrex : public testing::Test {
protected:
    ~DdeWithQuodrex() override { client.Execute("done = 1"); }

    const std::string service = "Service" + std::to_string(UniqueNumber());
    const Peer server{"service = \"" + service + R"("
        done = 0
        n = 1 / 3
        s = "text"
        a[2] = 7
        VectInit v, 8
        DdeListen service, "Topic"
        Loop
            Pause 20
            If (done) BreakLoop
        EndLoop)",
                      QUODREX_PATH};
    Client client{service, "Topic"};
};

TEST_F(DdeWithQuodrex, ReadsAndWritesItems) {
    ASSERT_TRUE(client.Execute("[long = \"" + std::string(1000, 'x') + "\"] [SetParam 1, 0x41]"));
    const std::pair<const char*, std::string> items[] = {
        {"#n", "0.333333"},         {"$s", "text"},         {"#a[1+1]", "7"},
        {"#unknown", "0"},          {"$unknown", ""},       {"$long", std::string(255, 'x')},
        {"!GetParam[1]", "65"},     {"#s", "refused"},      {"$n", "refused"},
        {"#v", "refused"},          {"n", "refused"},       {"#a[", "refused"},
        {"!Unknown", "refused"},    {"#", "refused"},       {"%MEM 0, 4", "refused"},
        {"%MEM &s, -1", "refused"}, {"%MEM &s", "refused"},
    };
    for (const auto& [item, value] : items) EXPECT_EQ(client.Request(item), value) << item;
    EXPECT_EQ(client.RequestBytes("$s"), "text\0"s);
    EXPECT_EQ(client.RequestBytes("$s", CF_BITMAP), "refused");
    EXPECT_EQ(client.RequestBytes("%P"), "\0\0\0\0A"s + std::string(123, '\0'));
    EXPECT_NE(client.Request("!DDEidInst"), "0");

    client.Poke("$s", std::string(300, 'y') + '\0');
    EXPECT_TRUE(client.Execute("Assert Len(s) = 255"));
    client.Poke("$s", "short");
    client.Poke("#n", "2.5 metres\0"s);
    client.Poke("#n", "no number\0"s);
    client.Poke("#fresh", "4\0"s);
    client.Poke("!StrResult", "poked\0"s);
    client.Poke("#s", "1\0"s);
    client.Poke("#n", "1\0"s, CF_BITMAP);
    EXPECT_TRUE(
        client.Execute(R"(Assert s = "short" and n = 2.5 and fresh = 4 and !StrResult = "poked")"));

    client.Poke("%MEM[&v + 1, 3]", "a\0cdef"s);
    client.Poke("%MEM &v, 8", "12345678", CF_BITMAP);
    client.Poke("%MEM 16, 4", "1234");
    EXPECT_EQ(client.RequestBytes("%MEM &v, 5"), "\0a\0c\0"s);

    // The cells lie in the program's image, above 4 GiB.
    client.Poke("%MEM !DResult[-1] + 56, 8", "\0\0\0\0\0\0\0\x40"s);
    EXPECT_EQ(client.Request("!DResult[7]"), "2");
}

TEST_F(DdeWithQuodrex, ExecutesWholeCommandsOnItsTopic) {
    EXPECT_TRUE(client.Execute("n = 1" + std::string(200, ' ') + "+ 1"));
    EXPECT_EQ(client.Request("#n"), "2");
    EXPECT_FALSE(client.Execute("n = (1"));
    EXPECT_FALSE(client.Execute("n = 5" + std::string(3000, ' ') + "+ 1"));
    EXPECT_EQ(client.Request("#n"), "2");
    EXPECT_FALSE(client.Connect(service, "System"));
}

TEST_F(DdeWithQuodrex, AdvisesOfChanges) {
    for (const char* item : {"#n", "$s", "#a[2]"})
        ASSERT_TRUE(client.Transact(XTYP_ADVSTART, item));
    client.Execute("[other = 1] [n = 5] [s += \"s\"] [a[2] += 1]");
    client.Poke("#n", "none\0"s);
    for (const char* value : {"5", "texts", "8", "5"}) EXPECT_EQ(client.NextAdvice(), value);
    ASSERT_TRUE(client.Transact(XTYP_ADVSTOP, "#n"));
    client.Execute("[n = 6] [s = \"last\"]");
    EXPECT_EQ(client.NextAdvice(), "last");
}

TEST_F(DdeWithQuodrex, ServesTheClientBuiltins) {
    TestHost host;
    ExpectToPass(host, "DdeExecute \"a\", \"b\", \"c\"\nAssert !Error = 0x4003");
    ASSERT_TRUE(DdeServerInit());
    ExpectToPass(host, "service = \"" + service + R"("
        DdeExecute service, "Topic", "n = 6 * 7"
        DdePoke service, "Topic", "$s", "a text that is longer than twenty"
        Assert !Error = 0
        t = "old"
        DdeRequest service, "Topic", "#n", t
        Assert !Error = 0 and t = "42"
        DdeRequest service, "Topic", "$s", t
        Assert t = "a text that is longe"
        DdeRequest service, "Topic", "%MEM &s, 6", t
        Assert t = "a text"
        DdeRequest service, "Topic", "$s", t, 100
        Assert Len(t) = 33
        VectInit bytes, 8
        DdeRequest service, "Topic", "$s", bytes, 3
        Assert bytes[2] = 116 and bytes[3] = 0

        DdeRequest service, "Topic", "nothing", t
        Assert !Error = 0x4009 and Len(t) = 33
        DdeExecute service, "Topic", "n = (1"
        Assert !Error = 0x4009
        DdeExecute service, "Topic", ""
        Assert !Error = 0
        DdePoke service, "Other", "#n", "1"
        Assert !Error = 0x400A
        DdeRequest service, "Topic", "#n", 0, 4
        Assert !Error = 32806
        DdeRequest service, "Topic", "#n", 16, 4
        Assert !Error = 32790
        DdeRequest service, "Topic", "#n", bytes
        Assert !Error = 0xFFFFFFFF)");
    DdeServerUninit();
}

// Between two Quodrex processes. The client gives up on two commands that are still running; the
// server must not answer into conversations that are gone, and answers the next ones as always.
TEST(DdeBetweenQuodrexes, ServerOutlivesAClientThatGivesUp) {
    const std::string service = "Service" + std::to_string(UniqueNumber());
    const Peer server{"DdeListen \"" + service + R"(", "Topic"
        done = 0
        Loop
            Pause 20
            If (done) BreakLoop
        EndLoop)",
                      QUODREX_PATH};
    const Peer client{"service = \"" + service + R"("
        Loop
            DdeExecute service, "Topic", ""
            If (!Error = 0) BreakLoop
            Pause 20
        EndLoop
        DdeExecute service, "Topic", "[Pause 300] [late = 1]", 100
        Assert !Error = 0x4005
        DdeExecute service, "Topic", "[Pause 300] [n = (1]", 100
        Assert !Error = 0x4005
        DdeExecute service, "Topic", "early = 1"
        Assert !Error = 0
        DdeExecute service, "Topic", "n = (1"
        Assert !Error = 0x4009
        late = "0"
        Loop
            DdeRequest service, "Topic", "#late", late
            If (late = "1") BreakLoop
            Pause 20
        EndLoop
        DdeExecute service, "Topic", "done = early")",
                      QUODREX_PATH};
    client.AwaitPumping();
    server.AwaitPumping();
}

class DdeWhileIdle : public testing::Test {
protected:
    DdeWhileIdle() { DdeServerInit(); }
    ~DdeWhileIdle() override { DdeServerUninit(); }

    const PFNCALLBACK callback = reinterpret_cast<PFNCALLBACK>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "DdeCallback")));
    TestHost host;
    const std::string service = "Service" + std::to_string(UniqueNumber());
};

TEST_F(DdeWhileIdle, HasSystemVariablesButNoOthers) {
    host.Run("DdeSetName \"" + service + "\"\nn = 5");
    Client client(service, "System");
    client.Poke("#n", "1\0"s);
    EXPECT_EQ(client.Request("#n"), "0");
    EXPECT_EQ(client.RequestBytes("$s"), "\0"s);
    EXPECT_EQ(client.Request("%MEM missing(1), 4"), "refused");
    EXPECT_EQ(client.Request("!EasterDay[-2024]"), "331");
    for (int number = 1; number < 256; ++number) {
        const std::string name(SysVarName(static_cast<SysVar>(number)));
        if (!name.empty()) client.Request("!" + name);
    }
    EXPECT_FALSE(HasMacroVariables());
    EXPECT_TRUE(host.boxes.empty());

    ASSERT_TRUE(client.Transact(XTYP_ADVSTART, "#n"));
    host.Run("Loop 4\nn = !ix1 * 2\nEndLoop");
    for (const char* value : {"2", "4", "6", "8", "0"}) EXPECT_EQ(client.NextAdvice(), value);
    ASSERT_TRUE(client.Transact(XTYP_ADVSTOP, "#n"));
    EXPECT_FALSE(g_Hooks.variableChanged);
}

TEST_F(DdeWhileIdle, AcknowledgesOnlyWhatItTakes) {
    const auto takes = [&](UINT type, const char* item, std::string text, UINT format = CF_TEXT,
                           const char* topic = "System") {
        const DdeName name = MakeDdeName(item);
        const DdeData data(DdeCreateDataHandle(g_DdeInst, reinterpret_cast<BYTE*>(text.data()),
                                               text.size(), 0, name.Get(), format, 0));
        return callback(type, format, nullptr, MakeDdeName(topic).Get(), name.Get(), data.Get(), 0,
                        0) == reinterpret_cast<HDDEDATA>(DDE_FACK);
    };
    EXPECT_TRUE(takes(XTYP_EXECUTE, "", "[n = 1] [s = \"text\"]"));
    EXPECT_FALSE(takes(XTYP_EXECUTE, "", "n = 2", CF_TEXT, "Other"));
    for (const char* item : {"#n", "$s", "!pi", "%RS"})
        EXPECT_TRUE(takes(XTYP_POKE, item, "x")) << item;
    for (const char* item : {"n", "#s", "$n", "$s[0:1]", "!Unknown", "%MEM 16, 4"}) {
        EXPECT_FALSE(takes(XTYP_POKE, item, "3")) << item;
    }
    EXPECT_FALSE(takes(XTYP_POKE, "#n", "4", CF_BITMAP));
    EXPECT_TRUE(takes(XTYP_EXECUTE, "", "Assert n = 1 and s = \"x\""));
}

TEST_F(DdeWhileIdle, ListsItsNamesThroughTheExportedCallback) {
    const auto list = [&](const char* serviceName, const char* topic) {
        const DdeData data(callback(XTYP_WILDCONNECT, CF_TEXT, nullptr, MakeDdeName(topic).Get(),
                                    MakeDdeName(serviceName).Get(), nullptr, 0, 0));
        const std::string bytes = DdeBytes(data.Get());
        Texts names;
        for (size_t at = 0; at < bytes.size(); at += sizeof(HSZ)) {
            char name[64] = {};
            if (const auto handle = LoadUnaligned<HSZ>(&bytes[at])) {
                DdeQueryStringA(g_DdeInst, handle, name, sizeof name, CP_WINANSI);
            }
            names.push_back(name);
        }
        return names;
    };
    EXPECT_EQ(list("", ""), (Texts{"Quodra", "System", "", ""}));
    EXPECT_EQ(list("quodra", "Other"), (Texts{"", ""}));
    EXPECT_EQ(list("Other", ""), Texts{});

    callback(XTYP_ERROR, 0, nullptr, nullptr, nullptr, nullptr, DMLERR_LOW_MEMORY, 0);
    EXPECT_EQ(host.boxes.at(0).text, "DDE Low Memory");

    const ModuleHandle quodrex(LoadLibraryExA(QUODREX_PATH, nullptr, DONT_RESOLVE_DLL_REFERENCES));
    EXPECT_TRUE(GetProcAddress(quodrex.Get(), "DdeCallback"));
}

}  // namespace
