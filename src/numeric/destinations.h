// Where the numeric commands write: vectors that they resize, and memory that a macro points to.
#pragma once

#include <optional>

#include "interp/invocation.h"

// Whether a command may choose the vector's type and size as it likes.
inline bool IsUnused(const VectorBlock* block) { return !block || block->IsPlaceholder(); }

// Keeps the contents and adds zeros. A matrix whose shape no longer fits becomes one row.
// Fails with CannotCreateVector.
Error ResizeVector(VectorBlock*& holder, int64_t count, ElemType type = ElemType::None);

// Writable memory. Where the address is that of a vector's data, also as a plain number, the bytes
// must be in use by that vector.
std::optional<ByteSpan> CheckWritable(void* address, int64_t size);
std::optional<ByteSpan> CheckWritable(const Invocation& invocation, int k, int64_t size);
