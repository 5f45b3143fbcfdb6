// One invocation of a built-in: its parameters as the handler reads them, and the value it
// returns. (A call is what the macro's own functions get: see run/calls/.)
//
//     // StrFillUp(text, length, character)
//     Error StrFillUp(Invocation& invocation) {
//         std::string text = invocation.Text(0);
//         ...
//         return invocation.SetText(0, text);
//     }
//
// Parameters are numbered from 0 and were parsed by the built-in's signature (see
// resources/commands.txt). One that was left out reads as 0, as the empty text or as null, and
// writing to it does nothing, so a handler needs Has() only where that differs from a given 0.
//
// Every accessor looks the variable up afresh. What it returns (a text, an address, a block) is
// good until a variable is created or grown, or macro code runs: ask again after that.
#pragma once

#include <new>
#include <optional>
#include <string_view>

#include "base/bytes.h"
#include "base/error.h"
#include "base/flags.h"
#include "base/numbers/convert.h"
#include "interp/parse/keyword.h"
#include "interp/run/context.h"
#include "interp/values/reference.h"
#include "interp/values/value.h"

struct Param {
    char letter = 0;  // Of the signature, in lower case.

    // For a parameter given as a variable: kind Variable and `var`. Otherwise what was evaluated.
    Value value;

    LabelId label = kNoEntry;        // Letter n.
    std::string_view raw;            // Letter a.
    WriteBack* writeBack = nullptr;  // An element or a character given for letter v.

    // The element behind `writeBack`, or a subscripted range given for letter m or $. Only the
    // assigning commands get ranges.
    Reference part;
};

constexpr int kMaxParams = 32;

// How a number becomes an integer parameter or a condition. Macros rely on halves going to the even
// integer here: `If 0.5` is false.
inline int64_t RoundToIntegerParam(double x) {
    const int64_t truncated = TruncToInt64(x);
    return static_cast<double>(truncated) == x ? truncated : TruncToInt64(RoundHalfEven(x));
}

class Invocation {
public:
    Invocation(MacroContext& context, Command command) : context(context), command(command) {}
    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;
    ~Invocation() {
        if (ownedBlocks_ != 0) GiveBackBlocks();
    }

    MacroContext& context;
    Command command;
    Keyword keyword;  // Of an external function: which one it is.
    Value result = Value::FromReal(0);

    TempArrayPool& Pool() const { return context.eval->pool; }
    ResultCells& Cells() const { return context.run->cells; }
    StringLists& Lists() const { return context.run->lists; }
    ObjectTable& Objects() const { return context.run->objects; }

    // What was given.

    int Count() const { return count_; }
    bool Has(int k) const { return k < count_; }
    const Param& operator[](int k) const { return Has(k) ? params_[k] : kOmitted; }

    // These tell the kinds of a "?" parameter apart. A BigString is both a text and a vector.
    bool IsNumber(int k) const;  // Real or complex, a value or a variable; also when left out.
    bool IsText(int k) const { return Given(k).Text() != nullptr; }
    bool IsVector(int k) const { return Vector(k) != nullptr; }
    bool IsNumberVariable(int k) const;  // Or an element that stands in for one.
    bool IsVariable(int k) const {
        return Given(k).kind == ValueKind::Variable || (*this)[k].writeBack;
    }

    // The variable that was passed, or whose block an array operand borrows. Otherwise empty, also
    // for an element that stands in for a number variable.
    VarRef Variable(int k) const { return Given(k).var; }

    // Reading.

    // With its imaginary part, its extended copy or its block.
    const Value& Given(int k) const { return (*this)[k].value; }

    double Number(int k) const;
    Complex ComplexNumber(int k) const { return {Number(k), Given(k).AsComplex().im}; }

    // Rounded to the nearest integer, halves to the even one. Of a text or a vector: its address.
    int64_t Int64(int k) const {
        if (!Has(k)) return 0;
        return Given(k).IsPlainReal() ? RoundToIntegerParam(Given(k).re) : OtherInt64(k);
    }
    int32_t Int(int k) const { return static_cast<int32_t>(Int64(k)); }
    uint32_t UInt32(int k) const { return static_cast<uint32_t>(Int64(k)); }
    bool Bool(int k) const { return Int64(k) != 0; }

    template <typename Bit>
    Flags<Bit> Options(int k) const {
        return Flags<Bit>::FromBits(Int64(k));
    }

    // Never null. A number that is the address of a readable text gives that text.
    const char* Text(int k) const;

    // The unevaluated text of letter a. It does not end in a NUL.
    std::string_view Raw(int k) const { return (*this)[k].raw; }

    // The block of an object variable or an array expression; otherwise null.
    VectorBlock* Vector(int k) const { return Given(k).Vector(); }

    // Memory. The address is the number that was given, or else where the variable's number, the
    // text or the vector's data lie. The checked forms fail for bytes that cannot be touched, a
    // negative count, and bytes beyond the room of a string or vector that was passed as such.
    void* Address(int k) const;
    std::optional<ByteView> ReadableBytes(int k, int64_t count) const;
    std::optional<ByteSpan> WritableBytes(int k, int64_t count) const;

    // All that can be read from the address on, however far a text there goes. Empty for a bad one.
    ByteView ReadableRest(int k) const;

    // Writing. These also tell DDE clients of the change.

    void SetNumber(int k, double value);
    Error SetText(int k, std::string_view text);
    void NotifyChange(int k) const;

    // The cell to hand to VectAlloc, for a parameter of letter m or M. It is never null itself: an
    // array expression or an omitted parameter gives a temporary.
    VectorBlock*& Holder(int k);

    // Returning. All give the code for the handler to return.

    Error Return(double x) { return Return(Value::FromReal(x)); }
    Error Return(Complex z) { return Return(Value::FromComplex(z)); }
    Error Return(const Value& value) {
        result = value;
        return Error::None;
    }
    Error ReturnR80(R80 x) { return Return(Value::FromR80(x)); }
    Error ReturnAddress(const void* address);
    Error ReturnText(std::string_view text);

    // A block from Pool(), as an array operand or as it is. Null is error 37.
    Error ReturnArray(VectorBlock* block);
    Error ReturnBlock(VectorBlock* block);

    // Building a call without parsing, as VectFn and the array functions do for every element.

    Param& Add(const Value& value = {}) { return *new (&params_[count_++]) Param{.value = value}; }
    Value& MutableValue(int k) { return params_[k].value; }

private:
    static const Param kOmitted;

    int64_t OtherInt64(int k) const;
    void GiveBackBlocks();
    std::optional<size_t> Room(int k) const;

    int count_ = 0;
    uint32_t ownedBlocks_ = 0;  // Bit k: Holder has taken the block of parameter k from the pool.
    VectorPtr spare_;
    union {
        Param params_[kMaxParams];  // Only the first count_ are constructed.
    };
};
