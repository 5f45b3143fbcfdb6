#include "platform/native/worker_pool.h"

#include <array>
#include <atomic>
#include <span>

#include "base/arithmetic/r80.h"
#include "base/scoped.h"
#include "platform/handle.h"

namespace {

constexpr size_t kChunks = 8;
constexpr size_t kFewestSharedItems = 1000;
constexpr DWORD kStopTimeoutMs = 500;
constexpr SIZE_T kWorkerStackSize = 1024 * 1024;

struct Job {
    const ChunkWork* work;
    size_t first;
    size_t end;

    void Run() const { (*work)(first, end); }
};

class Worker {
public:
    bool Start() {
        running_ = true;
        busy_ = false;
        wake_.Reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
        if (!wake_) return false;
        thread_.Reset(CreateThread(nullptr, kWorkerStackSize, WorkerThreadProc, this,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
        return static_cast<bool>(thread_);
    }

    // False leaves the job with the caller.
    bool HandOff(const Job& job) {
        if (busy_) return false;
        job_ = job;
        busy_ = true;
        if (SetEvent(wake_.Get())) return true;
        busy_ = false;
        return false;
    }

    // The caller has just done a chunk of the same size, so this rarely takes long.
    void WaitIdle() const {
        while (busy_) Sleep(0);
    }

    void Stop() {
        running_ = false;
        SetEvent(wake_.Get());
        if (WaitForSingleObject(thread_.Get(), kStopTimeoutMs) != WAIT_OBJECT_0) {
            TerminateThread(thread_.Get(), 0);
        }
        thread_.Reset();
        wake_.Reset();
    }

private:
    static DWORD WINAPI WorkerThreadProc(void* argument) {
        Worker& worker = *static_cast<Worker*>(argument);
        R80SetPrecision();
        while (WaitForSingleObject(worker.wake_.Get(), INFINITE) == WAIT_OBJECT_0 &&
               worker.running_) {
            worker.job_.Run();
            worker.busy_ = false;
        }
        return 0;
    }

    KernelHandle thread_;
    KernelHandle wake_;
    std::atomic<bool> running_;
    std::atomic<bool> busy_;  // While it is set, the job and its results belong to the worker.
    Job job_{};
};

std::array<Worker, kChunks - 1> g_Workers;
size_t g_WorkerCount = 0;

// A macro thread can ask for the pool while the interpreter's thread is using it.
std::atomic_flag g_PoolInUse;

std::span<Worker> StartedWorkers() { return std::span(g_Workers).first(g_WorkerCount); }

void StartWorkers() {
    while (g_WorkerCount < g_Workers.size() && g_Workers[g_WorkerCount].Start()) ++g_WorkerCount;
}

void RunChunk(const Job& job) {
    for (Worker& worker : StartedWorkers()) {
        if (worker.HandOff(job)) return;
    }
    job.Run();
}

}  // namespace

void ShareAmongWorkers(size_t count, const ChunkWork& work) {
    if (count < kFewestSharedItems || g_PoolInUse.test_and_set()) return work(0, count);
    const ScopeExit release([] { g_PoolInUse.clear(); });
    if (g_WorkerCount == 0) StartWorkers();

    const size_t size = count / kChunks;
    for (size_t chunk = 0; chunk < kChunks; ++chunk) {
        RunChunk({&work, chunk * size, chunk + 1 < kChunks ? (chunk + 1) * size : count});
    }
    for (const Worker& worker : StartedWorkers()) worker.WaitIdle();
}

size_t WorkerCount() { return g_WorkerCount; }

void StopAllWorkers() {
    for (Worker& worker : StartedWorkers()) worker.Stop();
    g_WorkerCount = 0;
    g_PoolInUse.clear();
}
