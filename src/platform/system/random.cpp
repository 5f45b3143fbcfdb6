#include "platform/system/random.h"

#include <chrono>

#include "algorithms/random/scalar_random.h"
#include "platform/system/elapsed_time.h"
#include "platform/system/system_random.h"

namespace {

int64_t Milliseconds() {
    return std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
}

uint64_t Entropy() {
    uint8_t bytes[sizeof(uint64_t)];
    return FillWithSystemRandom(bytes) ? LoadUnaligned<uint64_t>(bytes) : ReadTimestampCounter();
}

constexpr RandomSources kMachine = {Milliseconds, ReadPerformanceCounter, Entropy};

constinit RandomFiller g_Filler(kMachine);
constinit ScalarRandom g_Scalar(kMachine);
constinit RandomState g_SharedState;

}  // namespace

bool VectRandom(ByteSpan elements, ElemType type, RandomMode mode, Flags<RandomOption> options,
                RandomState* state, const KeepGoing& keepGoing) {
    return g_Filler.Fill(elements, type, mode, options, state ? *state : g_SharedState, keepGoing);
}

double Random(int32_t range, int32_t request) { return g_Scalar.Draw(range, request); }
