// Seven threads that share long computations with the interpreter's own.
//
// The first computation of a macro run that is long enough starts them, and the end of the run
// stops them. In between each waits for a job, which it takes without any lock.
#pragma once

#include <cstddef>
#include <functional>

// Works on the items from `first` up to, but without, `end`. It must not throw, and may write only
// what belongs to these items.
using ChunkWork = std::function<void(size_t first, size_t end)>;

// Cuts the items into eight chunks and returns when all are done. The calling thread does what no
// worker takes: everything, if there are fewer than a thousand items or the pool is in use.
void ShareAmongWorkers(size_t count, const ChunkWork& work);

size_t WorkerCount();
void StopAllWorkers();
