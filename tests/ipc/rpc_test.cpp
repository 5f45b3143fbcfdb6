// RPC between processes. The macros in tests/macros/rpc show the forms of values and the rights.

#include <list>

#include "base/scoped.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/context.h"
#include "interp/values/vector.h"
#include "ipc/peer.h"
#include "services/ipc/rpc/rpc_binding.h"
#include "services/ipc/rpc/rpc_cipher.h"
#include "services/ipc/rpc/rpc_client.h"

namespace {

using namespace std::string_literals;

std::string Words(std::initializer_list<int32_t> words) {
    return {reinterpret_cast<const char*>(words.begin()), words.size() * sizeof(int32_t)};
}

struct RawReply {
    RPC_STATUS status;
    std::string bytes;
};

class Rpc : public testing::Test {
protected:
    ~Rpc() override { RpcUnconnect(kRpcAllChannels); }

    std::string OnChannel(const std::string& macro) const {
        return "channel = " + std::to_string(channel) + "\ndone = 0\n" + macro + "\n";
    }

    // Repeats `work` until a client sets `done`.
    std::string Server(const std::string& start, const std::string& work = "Pause 1000") const {
        return OnChannel(start + "\nLoop\n" + work + "\nIf (done) BreakLoop\nEndLoop");
    }

    void Connect(const char* password = "") {
        RpcConnect(channel, "", password, RpcData::Encrypted);
        RpcReply reply;
        ASSERT_TRUE(Eventually([&] { return SendRpcRequest(0, {}, reply) == RPC_S_OK; }));
    }

    RpcReply Send(uint32_t code, const std::string& text, ByteView data = {}, int32_t room = 0) {
        RpcReply reply;
        EXPECT_EQ(
            SendRpcRequest(0, {ToRpcBytes(AsBytes(text)), code, ToRpcBytes(data), room}, reply),
            RPC_S_OK);
        return reply;
    }

    int32_t Execute(const std::string& command, int timeoutMs = 30'000) {
        return Send('E' | timeoutMs << 8, command).result;
    }

    // Any bytes as the message of an operation.
    RawReply Call(RpcOperation operation, std::string_view bytes) const {
        RpcBytes reply;
        const RPC_STATUS status = RpcBinding("", channel).Call(operation, AsBytes(bytes), reply);
        return {status, std::string(AsText(reply))};
    }

    TestHost host;
    const int32_t channel = UniqueNumber();
};

TEST_F(Rpc, AMacroUsesQuodrexWithAndWithoutAPassword) {
    for (const auto& [password, options] :
         {std::pair{"", "0"}, {"sesame", "0"}, {"sesame", "256"}}) {
        const std::string secret = "password = \""s + password + "\"\n";
        const Peer server(Server(secret + R"(
            n = 0
            s = ""
            VectInit v, 40, 0, 8
            RpcListen channel, 7, password)",
                                 "RpcWait 1000"),
                          QUODREX_PATH);
        Connect(password);
        ExpectToPass(host,
                     OnChannel(secret + R"(RpcConnect channel, "", password, )" + options + R"(
            text = "a text of 20 letters"
            w = [1, 2, 3]
            RpcSet "n", 20
            RpcSet "s", text
            RpcSet "v", w
            Assert text = "a text of 20 letters" and w = [1, 2, 3], "the sender's are not encrypted"
            RpcExecute "[n += Len(s)] [s = ""another text""] [v = v * 2]", 0, 100000
            Assert !Error = 0 and RpcGetVal("n") = 40
            RpcGet "s", text
            RpcGet "v", w
            Assert text = "another text" and w = [2, 4, 6]
            RpcExecute "n = (1", 0, 30000
            Assert !Error = 15 and !Result[0] = 15)"));
        Connect(password);
        EXPECT_EQ(Execute("done = 1"), 0);
    }
}

TEST_F(Rpc, SpeaksNdrAndRefusesWhatIsMalformed) {
    const Peer server(Server("s = \"hello\"\nRpcListen channel, 7", "RpcWait 1000"));
    Connect();
    const std::string name = Words({2, 0, 2}) + "s\0\0\0"s;
    const std::string read = name + Words({'R', 0, 0, INT32_MAX});
    EXPECT_EQ(Call(kRpcTransfer, read).bytes,
              Words({6, INT32_MAX, 0, 6}) + "hello\0\0\0"s + Words({5}));
    EXPECT_EQ(Call(kRpcTransfer, name + Words({'X', 0, 0, 9})).bytes,
              Words({6, 9, 0, 6}) + "ZYX\0\0\0\0\0"s + Words({7}));
    EXPECT_EQ(AsText(Send('X', "", {}, 2).data), "ZY");

    std::vector<std::string> malformed = {
        name + Words({'R', 0, 0, -1}),
        name + Words({'W', -4, -4, 0}),
        name + Words({'W', 8, 4, 0, 0, 0}),
        name + Words({'W', INT32_MAX, INT32_MAX, 0}),
        Words({2, 0, 2}) + "ss\0\0"s + Words({'R', 0, 0, 8}),
        Words({1, 0, 2}) + "s\0\0\0"s + Words({'R', 0, 0, 8}),
        Words({2, 1, 2}) + "s\0\0\0"s + Words({'R', 0, 0, 8}),
        Words({0, 0, 0, 'R', 0, 0, 8}),
    };
    for (size_t size = 0; size < read.size(); size += 5) malformed.push_back(read.substr(0, size));
    for (const std::string& message : malformed) {
        EXPECT_EQ(Call(kRpcTransfer, message).status, RPC_X_BAD_STUB_DATA)
            << testing::PrintToString(message);
    }

    EXPECT_EQ(Send('W', "s", AsBytes("abc")).result, 20);
    EXPECT_EQ(Execute("Assert s = \"abc\""), 0);
    EXPECT_EQ(Send('W', "s", AsBytes(std::string(21, 'x'))).result, 20);
    EXPECT_EQ(Execute("Assert Len(s) = 20"), 0);
    EXPECT_EQ(Execute("done = 1" + std::string(248, ' ')), kRpcRefused);
    EXPECT_EQ(Execute("done = 1" + std::string(247, ' ')), 0);
}

TEST(RpcReply, MustNotExceedTheRoomOrContradictItself) {
    EXPECT_TRUE(UnmarshalReply(AsBytes(Words({4, 4, 0, 4, 1, 0})), 4));
    EXPECT_FALSE(UnmarshalReply(AsBytes(Words({4, 4, 0, 4, 1, 0})), 3));
    EXPECT_FALSE(UnmarshalReply(AsBytes(Words({2, 4, 0, 4, 1, 0})), 4));
    EXPECT_FALSE(UnmarshalReply(AsBytes(Words({4, 4, 0, 4, 1})), 4));
}

TEST_F(Rpc, TakesOnlyAWholeAndConsistentBlock) {
    const Peer server(Server("v = [1, 2; 3, 4]\nRpcListen channel, 7", "RpcWait 1000"));
    Connect();
    const RpcBytes before = Send('R', "v", {}, 1000).data;
    const auto write = [&](void (*change)(VectorBlock&), size_t size = 0) {
        RpcBytes block = before;
        change(*reinterpret_cast<VectorBlock*>(block.data()));
        if (size != 0) block.resize(size);
        return Send('W', "v", block).result;
    };
    for (const auto lie : std::initializer_list<void (*)(VectorBlock&)>{
             [](VectorBlock& v) { v.count = 1000; },
             [](VectorBlock& v) { v.count = 1000, v.bytesUsed = 8000; },
             [](VectorBlock& v) { v.count += 1LL << 61; },
             [](VectorBlock& v) { v.rows = 3; },
             [](VectorBlock& v) { v.rows = v.cols = -2; },
             [](VectorBlock& v) { v.elemType = ElemType{40}; },
             [](VectorBlock& v) { v.elemType = ElemType::Hn, v.count = 8, *v.Data() = 100; },
         }) {
        EXPECT_EQ(write(lie), kRpcRefused);
    }
    EXPECT_EQ(write([](VectorBlock&) {}, 63), kRpcRefused);
    const auto size = static_cast<int32_t>(LoadUnaligned<VectorBlock>(before.data()).BlockSize());
    EXPECT_EQ(write([](VectorBlock&) {}, size + 64), size + INT32_MIN);

    const auto claimMemory = [](VectorBlock& v) {
        v.hMem = &v;
        v.bytesAlloc = 1 << 30;
        v.blockFlags = BlockFlag::Pooled | BlockFlag::IndexDescriptor;
        v.flags.Set(VectFlag::LockedPages);
    };
    EXPECT_EQ(write(claimMemory), size);
    EXPECT_EQ(Send('R', "v", {}, 1000).data, before);
    EXPECT_EQ(Execute("done = 1"), 0);
}

TEST_F(Rpc, APasswordHidesNamesAndValues) {
    const Peer server(
        Server("s = \"a secret of some length\"\nRpcListen channel, 7, \"key\"", "RpcWait 1000"));
    Connect("key");
    RpcRequest request{ToRpcBytes(AsBytes("s")), 'R' | kRpcEncryptedData, {}, 100};
    RpcCipher(*MakeRpcKey("key")).SealText(request.text);
    EXPECT_EQ(request.text.size(), 20u);
    for (const uint8_t character : request.text) EXPECT_TRUE(character & 0x40);

    const auto ask = [&] {
        return UnmarshalReply(AsBytes(Call(kRpcTransfer, AsText(MarshalRequest(request))).bytes),
                              100)
            .value();
    };
    EXPECT_EQ(ask().result, 23);
    EXPECT_EQ(AsText(ask().data).find("secret"), std::string::npos);
    request.text[3] ^= 1;
    EXPECT_EQ(ask().result, kRpcBadPassword);
    request.text.pop_back();
    EXPECT_EQ(ask().result, kRpcBadPassword);
    EXPECT_EQ(Execute("done = 1"), 0);
}

TEST_F(Rpc, OnlyAPeerWhoMayRunCommandsStopsTheServer) {
    ASSERT_FALSE(Failed(ExecCommandString("channel = " + std::to_string(channel))));
    for (const char* terms : {"3", "7, \"key\""}) {
        ASSERT_FALSE(Failed(ExecCommandString("RpcListen channel, "s + terms)));
        EXPECT_EQ(Call(kRpcServerStop, "").status, RPC_S_ACCESS_DENIED);
    }
    ASSERT_FALSE(Failed(ExecCommandString("RpcListen channel, 7")));
    Connect();
    EXPECT_EQ(Execute("x = 1"), kRpcNoMacro);
    EXPECT_EQ(Send('I', "channel").result, kRpcNoMacro);

    EXPECT_EQ(Call(kRpcServerStop, "").status, RPC_S_OK);
    EXPECT_NE(Call(kRpcTransfer, AsText(MarshalRequest({}))).status, RPC_S_OK);
    ASSERT_FALSE(Failed(ExecCommandString("RpcListen channel, 7")));
    Connect();
}

TEST_F(Rpc, ACommandWaitsForItsTurnWhileVariablesAreServed) {
    const Peer server(
        Server("n = 0\ngo = 0\nDisableMsg 1\nRpcListen channel, 7", "If (go) Pause 20"));
    Connect();
    EXPECT_EQ(Execute("n += 1", 20), kRpcUnfinished);
    EXPECT_EQ(Execute("n += 10", 20), kRpcBusy);
    double go = 1;
    EXPECT_EQ(Send('W', "go", BytesOf(go)).result, 8);
    EXPECT_EQ(Execute("Assert n = 1"), 0);
    EXPECT_EQ(Execute("[RpcUnlisten] [done = 1]"), 0);
}

// Shows a box until `done` is set. The box after that asks the program to quit.
struct ModalHost : TestHost {
    int ShowBox(HWND, const std::string&, const std::string&, UINT) override {
        const VarRef done = g_Run.currentMacro->locals->Find("done");
        if (done.GetNumber() != 0) PostQuitMessage(0);
        for (MSG message; done.GetNumber() == 0 && GetMessageA(&message, nullptr, 0, 0);) {
            DispatchMessageA(&message);
        }
        return IDOK;
    }
};

TEST_F(Rpc, ServesInsideAModalLoopAndALongPause) {
    const Peer client(OnChannel(R"(
        RpcConnect channel, "", ""
        Loop
            RpcSet "done", 1
            If (!Error = 0) BreakLoop
            Pause 20
        EndLoop
        Loop
            If (RpcGetVal("pausing")) BreakLoop
        EndLoop
        RpcExecute "OkBox ""second""", 0, 30000
        Assert !Error = 0)"));
    const ScopedValue firstHost(g_Host);
    ModalHost().Run(OnChannel(R"(
        RpcListen channel, 7: OkBox "first"
        Pause 1
        pausing = 1: Pause 1e9)"));
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) continue;
}

// The server keeps moving its variables and replacing a block whose elements are always equal.
TEST_F(Rpc, EightClientsLoseNoRequest) {
    const Peer server(Server(R"(
        total = 0
        pass = 0
        v = [0, 0]
        Loop 8
            own[!ix] = 0
        EndLoop
        RpcListen channel, 7, "key")",
                             R"(
        pass += 1
        grown[pass MOD 20000] = "a string that fills the pool"
        VectInit v, 2 + pass MOD 200, pass, 0x108)"));
    Connect("key");
    {
        std::list<Peer> clients;
        for (int i = 0; i < 8; ++i) {
            clients.emplace_back(OnChannel("name = \"own[" + std::to_string(i) + R"(]"
                RpcConnect channel, "", "key"
                VectInit v, 300, 0, 8
                Loop 40
                    RpcExecute "total += 1", 0, 60000
                    Assert !Error = 0
                    RpcExecute "x = (1", 0, 60000
                    Assert !Error = 15
                    RpcSet name, !ix
                    Assert RpcGetVal(name) = !ix
                    RpcGet "v", v
                    Assert !Error = 0 and v[0] = v[Len(v) - 1]
                EndLoop)"));
        }
    }
    EXPECT_EQ(Execute("Assert total = 8 * 40"), 0);
    EXPECT_EQ(Execute("done = 1"), 0);
}

}  // namespace
