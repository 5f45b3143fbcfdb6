#include "ipc/peer.h"

namespace {

bool Exists(const std::string& name) {
    return bool(KernelHandle(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str())));
}

TEST(SharedMemory, IsSeenByAnotherProcessAndKeptOverOneEndOfARun) {
    const std::string name = "Block" + std::to_string(UniqueNumber());
    const std::string named = "name = \"" + name + "\"\n";
    TestHost host;
    ExpectToPass(host, named + R"(
        PokeL CreateSharedMemory(3, name, 64, 1), 1234
        Assert CreateSharedMemory(4, name + "Unkept", 64))");
    EXPECT_FALSE(Exists(name + "Unkept"));

    Peer(named + R"(
        block = CreateSharedMemory(0, name, 64)
        Assert PeekL(block) = 1234
        PokeL block + 60, 5678)");
    ExpectToPass(host, named + "Assert PeekL(CreateSharedMemory(0, name, -64) + 60) = 5678");
    EXPECT_FALSE(Exists(name));
}

}  // namespace
