#include "interp/operands/vector_assignment.h"

#include <cstring>
#include <string>

#include "algorithms/hn/layout.h"
#include "algorithms/hn/rounding.h"
#include "algorithms/vectors/element_span.h"
#include "base/text.h"
#include "interp/operands/array_elements.h"
#include "interp/values/hn_block.h"

namespace {

enum class Change {
    Replace,
    Append,
    Copy,  // Of a whole vector, which brings its own shape.
};

bool IsMissing(const VectorBlock* block) { return !block || block->IsPlaceholder(); }

int64_t CountBeforeAppend(const VectorBlock* block) {
    return IsMissing(block) ? 0 : VectElemCount(*block);
}

// Replacing leaves the elements undefined, and a block of the right size where it is.
Error Resize(VectorBlock*& block, int64_t count, ElemType type, Change change) {
    if (!IsMissing(block) && block->count == count && block->elemType == type) return Error::None;
    Flags<VectOption> options;
    if (change == Change::Append && !IsMissing(block)) options = VectOption::Keep;
    if (block && block->flags.Has(VectFlag::LockedPages)) options.Set(VectOption::NoShrink);
    return Failed(VectAlloc(block, count, type, options)) ? Error::CannotCreateVector : Error::None;
}

// The same, but the shape and the flags outlast a move of the block.
Error ResizeKeepingKind(VectorBlock*& block, int64_t count, Change change) {
    const VectorBlock old = *block;
    RETURN_IF_FAILED(Resize(block, count, old.elemType, change));
    const bool isLocked = block->flags.Has(VectFlag::LockedPages);
    block->CopyShapeFrom(old);
    block->flags.Set(VectFlag::LockedPages, isLocked);
    return Error::None;
}

// The elements lie row by row, so a matrix keeps the length of its rows and gains or loses rows. A
// column stays a column; anything else becomes one row. Appending to a single row lengthens it:
// were it to keep its length, what is appended could not be read until a second row was full. A
// copy keeps its shape, also with the elements that wait in it for their row to be full.
void FitShape(VectorBlock& block, Change change) {
    if (block.elemType != ElemType::RealMatrix && !block.IsComplex()) return;
    const int64_t count = ElementCount(block);
    const int64_t shaped = block.rows * block.cols;
    const bool waitForRow = change == Change::Copy && count - shaped < block.cols;
    if (HasSoundShape(block) && (shaped == count || waitForRow)) return;
    const bool keepsRowLength =
        block.cols > 1 &&
        (change == Change::Append ? block.rows > 1 : !block.IsComplex() && count % block.cols == 0);
    if ((block.cols == 1 && block.rows > 1) || keepsRowLength) {
        block.rows = count / block.cols;
    } else {
        block.cols = count;
        block.rows = 1;
    }
}

int64_t TextLength(const VectorBlock& bytes) {
    return StrLenLimit(bytes.Data<char>(), bytes.DataCapacity() - 1);
}

void FinishChange(VectorBlock& block, Change change) {
    FitShape(block, change);
    if (block.elemType != ElemType::UInt8 || !block.IsBigString()) return;
    block.Data()[block.count] = '\0';
    block.cols = TextLength(block);
}

// The header may lag behind the limbs of an Hn number, or behind the text of a BigString.
int64_t SourceCount(const VectorBlock& source) {
    if (source.IsHn()) {
        const int64_t words = source.Data<HnStoredHeader>()->count + HnStoredHeader::kExtraWords;
        if (words * int64_t{sizeof(Limb)} <= source.DataCapacity()) return words;
    } else if (source.elemType == ElemType::UInt8 && source.IsBigString()) {
        return std::max(VectElemCount(source), TextLength(source));
    }
    return VectElemCount(source);
}

void StoreElements(VectorBlock& target, int64_t at, ElementView source) {
    const bool holdDoubles = HoldsDoubles(target.elemType) && HoldsDoubles(source.type);
    if (target.elemType == source.type || holdDoubles) {
        // Not std::ranges::copy, which copies a span byte by byte.
        const std::span bytes = source.Bytes();
        std::memmove(target.Data() + at * source.ElementSize(), bytes.data(), bytes.size());
        return;
    }
    DispatchElemType(target.elemType, [&]<typename To>() {
        DispatchElemType(source.type, [&]<typename From>() {
            To* next = target.Data<To>() + at;
            for (const From x : source.As<From>()) {
                if constexpr (kIsWideElement<From> && kIsWideElement<To>) {
                    *next++ = ToElement<To>(ElementToDouble(x), PackR80(ElementToR80(x)));
                } else {
                    *next++ = ToElement<To>(ElementToDouble(x));
                }
            }
        });
    });
}

Error TakeOver(VectorBlock*& target, const VectorBlock& source) {
    const int64_t count = SourceCount(source);
    RETURN_IF_FAILED(Resize(target, count, source.elemType, Change::Replace));
    StoreElements(*target, 0, {source.Data(), count, source.elemType});
    TakeShapeOver(*target, source);
    return Error::None;
}

Error StoreKeepingKind(VectorBlock*& target, ElementView source, Change change) {
    const int64_t at = change == Change::Append ? CountBeforeAppend(target) : 0;
    RETURN_IF_FAILED(ResizeKeepingKind(target, at + source.count, change));
    StoreElements(*target, at, source);
    FinishChange(*target, change);
    return Error::None;
}

Error StoreAtResolution(VectorBlock*& target, const VectorBlock& source) {
    const HnNumber number = LoadHnNumber(HnWords(source));
    return StoreHnNumber(HnTruncateLimbs(number, HnBlockResolution(*target)), target);
}

Error StoreValues(VectorBlock*& target, const VectorBlock& source, Change change) {
    if (IsMissing(target)) return TakeOver(target, source);
    if (target->IsHn() && source.IsHn()) return StoreAtResolution(target, source);

    ElementView elements{source.Data(), SourceCount(source), source.elemType};
    if (source.IsBigString() && elements.count == TextLength(source)) ++elements.count;  // Its NUL.
    VectorPtr copy;
    if (&source == target) {
        RETURN_IF_FAILED(TakeOver(copy.Holder(), source));
        elements.data = copy->Data();
    }
    return StoreKeepingKind(target, elements, change);
}

// The NUL follows the elements without being one of them.
Error StoreText(VectorBlock*& target, std::string_view text, Change change) {
    const std::string copy(text);  // It may lie in the target.
    if (IsMissing(target)) RETURN_IF_FAILED(Resize(target, 0, ElemType::UInt8, Change::Replace));
    const ElementView codes{AsBytes(copy).data(), std::ssize(copy), ElemType::UInt8};
    RETURN_IF_FAILED(StoreKeepingKind(target, codes, change));
    std::memset(target->Data() + target->bytesUsed, 0, VectElemSize(target->elemType));
    return Error::None;
}

}  // namespace

bool OverwritesOnly(const VectorBlock* target, ElemType type, int64_t count) {
    return !IsMissing(target) && !target->IsIndexDescriptor() && target->elemType == type &&
           target->count == count;
}

void TakeShapeOver(VectorBlock& target, const VectorBlock& source) {
    const bool isLocked = target.flags.Has(VectFlag::LockedPages);
    target.CopyShapeFrom(source);
    target.flags.Set(VectFlag::LockedPages, isLocked);
    FinishChange(target, Change::Copy);
}

Error AssignVector(VectorBlock*& target, const VectorBlock& source, AssignMode mode) {
    if (&source == target) return Error::None;
    return mode == AssignMode::Convert ? TakeOver(target, source)
                                       : StoreValues(target, source, Change::Replace);
}

Error AssignTextToVector(VectorBlock*& target, std::string_view text) {
    return StoreText(target, text, Change::Replace);
}

void FillVector(VectorBlock& target, const Value& scalar) {
    if (target.IsComplex()) {
        std::ranges::fill(target.Elements<Complex>(), scalar.AsComplex());
        return;
    }
    // Where all its bytes would be alike, an element takes the low bits and does not saturate.
    const int size = VectElemSize(target.elemType);
    const auto bits = static_cast<uint16_t>(RoundToInt(scalar.re));
    const auto low = static_cast<uint8_t>(bits);
    if (size == 1 || (size == 2 && bits >> 8 == low)) {
        std::ranges::fill(target.Bytes(), low);
        return;
    }
    DispatchElemType(target.elemType, [&]<typename T>() {
        std::ranges::fill(target.Elements<T>(), ToElement<T>(scalar.re, scalar.ext));
    });
}

Error AppendVector(VectorBlock*& target, const VectorBlock& source) {
    return StoreValues(target, source, Change::Append);
}

Error AppendTextToVector(VectorBlock*& target, std::string_view text) {
    return StoreText(target, text, Change::Append);
}

Error AppendNumber(VectorBlock*& target, const Value& scalar) {
    if (IsMissing(target)) RETURN_IF_FAILED(Resize(target, 0, ElemType::Int16, Change::Replace));
    const int64_t at = CountBeforeAppend(target);
    if (target->IsComplex()) RETURN_IF_FAILED(VectSetDouble(target, at + 1, scalar.AsComplex().im));
    RETURN_IF_FAILED(VectSetDouble(target, at, scalar.re, scalar.ext));
    FitShape(*target, Change::Append);
    return Error::None;
}

void FitShapeToCount(VectorBlock& block) { FitShape(block, Change::Replace); }
