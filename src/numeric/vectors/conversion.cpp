// Between vectors and text, and between element types.
#include <new>

#include "algorithms/vectors/conversion.h"
#include "algorithms/vectors/number_reader.h"
#include "algorithms/vectors/number_writer.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "interp/values/vector_views.h"
#include "numeric/builtins.h"
#include "numeric/destinations.h"
#include "platform/memory/address_probe.h"

namespace {

constexpr int32_t kLengthForExactCount = -1;
constexpr int64_t kGuardedCount = (int64_t{1} << 30) + 1;
constexpr double kEndMarker = 1;

std::optional<std::string_view> TextToRead(const Invocation& invocation) {
    const int32_t length = invocation.Int(2);
    if (!IsReadable(invocation.Address(1), std::max(length, 1))) return std::nullopt;
    size_t limit = length > 0 ? length : SIZE_MAX;
    if (invocation.IsVector(1) && !invocation.IsText(1)) {
        limit = std::min(limit, ElementsOf(invocation.Vector(1)).Bytes().size());
    }
    return ReadableText(invocation.Address(1), limit);
}

ReadRequest RequestOf(const Invocation& invocation, ElementView destination) {
    ReadRequest request{.options = invocation.Options<ReadOption>(6),
                        .separator = static_cast<char>(invocation.Int(6)),
                        .maxCount = invocation.Int(3),
                        .type = destination.type};
    if (request.options.Has(ReadOption::Rows)) {
        request.skipFirst = invocation.Int(4);
        request.rowWidth = invocation.Int(5);
    } else {
        request.skipBetween = invocation.Int(4);
        request.skipFirst = invocation.Int(5);
    }
    if (invocation.context.flags.Has(ContextFlag::CommandsInterrupt)) {
        const int64_t guard = std::max(destination.count, kGuardedCount);
        if (request.maxCount <= 0 || request.maxCount > guard) request.maxCount = guard;
    }
    return request;
}

// A matrix of several rows keeps its row length if at least one row was read.
Error ShapeMatrix(VectorBlock*& holder, int64_t rows, int64_t cols, int64_t stored, bool exact) {
    const int64_t parts = holder->IsComplex() ? 2 : 1;
    const int64_t elements = stored / parts;
    if (exact || rows < 2 || cols <= 0 || elements < cols) cols = elements;
    rows = cols < 2 ? elements : (elements + cols - 1) / cols;
    RETURN_IF_FAILED(ResizeVector(holder, rows * cols * parts));
    holder->rows = rows;
    holder->cols = cols;
    return Error::None;
}

Error StoreNumbers(VectorBlock*& holder, const NumberList& list, const ReadRequest& request,
                   bool cutsOff) {
    const int64_t stored = std::ssize(list.values);
    if (IsUnused(holder) || stored > ElementsOf(holder).count) {
        RETURN_IF_FAILED(ResizeVector(holder, stored, request.type));
    }
    const int64_t rows = holder->rows, cols = holder->cols;
    for (int64_t at = 0; at < stored; ++at) {
        RETURN_IF_FAILED(VectSetDouble(holder, at, list.values[at]));
    }
    if (request.options.Has(ReadOption::EndMarker) && list.droppedLast) {
        ElementsOf(holder).Set(stored, kEndMarker);
    }

    const bool exact = request.options.Has(ReadOption::ExactCount);
    if (exact || cutsOff) RETURN_IF_FAILED(ResizeVector(holder, stored));
    const bool isMatrix = request.type == ElemType::RealMatrix || holder->IsComplex();
    return isMatrix ? ShapeMatrix(holder, rows, cols, stored, exact) : Error::None;
}

// VectFromAscii vector, text [, length, maximum count, skip B, skip A, flags]
Error VectFromAscii(Invocation& invocation) try {
    const auto text = TextToRead(invocation);
    if (!text) return Error::BadAddress;
    const ReadRequest request = RequestOf(invocation, ElementsOf(invocation.Vector(0)));
    const NumberList list = ReadNumbers(*text, request);
    RETURN_IF_FAILED(StoreNumbers(invocation.Holder(0), list, request,
                                  invocation.Int(2) == kLengthForExactCount));

    ResultCells& cells = invocation.Cells();
    cells.results[0] = static_cast<int32_t>(list.values.size());
    cells.results[1] = static_cast<int32_t>(list.end);
    cells.MarkCellsUnsigned(2);
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::CannotCreateVector;
}

// VectToAscii bytes, vector, numbers per line, separator [, count, start, flags]
Error VectToAscii(Invocation& invocation) try {
    const ElementView source = ElementsOf(invocation.Vector(1));
    const int64_t start = invocation.Int(5);
    int64_t end = start + invocation.Int(4);
    if (end == 0 || end > source.count) end = source.count;
    if (end <= 0) return Error::None;

    const std::string text =
        WriteNumbers(source, start, end,
                     {invocation.Int(2), invocation.Text(3), invocation.Options<WriteOption>(6)});
    VectorBlock*& holder = invocation.Holder(0);
    RETURN_IF_FAILED(ResizeVector(holder, text.size() + 1, ElemType::UInt8));
    std::memcpy(holder->Data(), text.c_str(), text.size() + 1);
    if (holder->IsBigString()) holder->cols = std::ssize(text);
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::CannotCreateVector;
}

ElemType TypeOfCode(int32_t code) { return ElemType(std::clamp<int32_t>(code, 1, UINT16_MAX)); }

// MemCopyConv destination, source, count, destination type, source type and flags
Error MemCopyConv(Invocation& invocation) try {
    const int32_t count = invocation.Int(2), sourceCode = std::max(invocation.Int(4), 0);
    if (count < 0) return Error::BadParameters;
    const Conversion conversion{TypeOfCode(invocation.Int(3)), TypeOfCode(uint8_t(sourceCode)),
                                Flags<ConvertOption>::FromBits(sourceCode)};
    const uint64_t written = conversion.DestinationBytes(count),
                   read = conversion.SourceBytes(count);
    if (std::max(written, read) > UINT32_MAX) return Error::BadParameters;

    const auto destination = invocation.WritableBytes(0, written);
    const auto source = invocation.ReadableBytes(1, read);
    if (!destination || !source) return Error::BadAddress;
    ::MemCopyConv(destination->data(), source->data(), count, conversion);
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

constexpr Builtin kVectorConversionBuiltins[] = {
    {Command::MemCopyConv, MemCopyConv},
    {Command::VectFromAscii, VectFromAscii},
    {Command::VectToAscii, VectToAscii},
};

}  // namespace

void RegisterVectorConversionBuiltins() { RegisterBuiltins(kVectorConversionBuiltins); }
