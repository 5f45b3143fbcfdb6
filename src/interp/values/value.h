// The value of an expression.
//
// Most are plain reals and touch nothing but `kind` and `re`. A Value owns nothing: blocks belong
// to a variable or to the temporary array pool, and texts to a variable or the string scratch area,
// so a value is good until the end of the statement that made it.
#pragma once

#include "algorithms/functions/complex.h"
#include "base/arithmetic/r80.h"
#include "interp/values/variable.h"
#include "interp/values/vector.h"

enum class ValueKind : uint8_t {
    Empty,  // There was no expression. Counts as 0.
    Real,
    Complex,
    Array,      // An operand of array arithmetic: doubles, R80 values, a matrix or an Hn number.
    Block,      // A block of any element type that no operator has seen yet, or a byte string.
    Text,       // In `text`.
    Variable,   // A string, BigString or vector variable that stands alone, in `var`.
    Undefined,  // A name that no variable bears.
};

// The element types that array arithmetic works on.
constexpr bool IsOperandType(ElemType type) {
    return type == ElemType::Double || type == ElemType::Extended || type == ElemType::Hn ||
           type == ElemType::RealMatrix || type == ElemType::ComplexMatrix;
}

struct Value {
    ValueKind kind = ValueKind::Empty;
    bool borrowed = false;   // `block` belongs to the variable `var`: copy it before writing.
    bool isAddress = false;  // Made by the operator &.
    PackedR80 ext;           // The real part with all its bits, if HasValue().
    double re = 0;           // Of an array, its first element; of an Hn number, its value.
    double imag = 0;
    VectorBlock* block = nullptr;
    const char* text = nullptr;
    VarRef var;

    static Value FromReal(double x) { return {.kind = ValueKind::Real, .re = x}; }

    static Value FromR80(R80 x) {
        return {.kind = ValueKind::Real, .ext = PackR80(x), .re = static_cast<double>(x)};
    }

    static Value FromComplex(Complex z) {
        return {.kind = ValueKind::Complex, .re = z.re, .imag = z.im};
    }

    // The text must stay where it is until the statement ends; see Evaluator::KeepText.
    static Value FromText(const char* text) { return {.kind = ValueKind::Text, .text = text}; }

    static Value FromVariable(VarRef var) { return {.kind = ValueKind::Variable, .var = var}; }

    // Of a block from the temporary array pool.
    static Value FromArray(VectorBlock* block);
    static Value FromBlock(VectorBlock* block);

    // A variable's own block, which must be of a type that array arithmetic takes.
    static Value Lend(VarRef var);

    bool IsPlainReal() const { return kind == ValueKind::Real && !ext.HasValue(); }
    bool IsComplex() const { return kind == ValueKind::Complex; }
    bool IsScalar() const { return kind <= ValueKind::Complex; }
    bool IsArray() const { return kind == ValueKind::Array; }
    bool IsHn() const;

    Complex AsComplex() const { return {re, IsComplex() ? imag : 0}; }
    R80 AsR80() const { return ext.HasValue() ? UnpackR80(ext) : re; }

    // The block of an array, a block or an object variable; otherwise null.
    VectorBlock* Vector() const { return kind == ValueKind::Variable ? var.Vector() : block; }

    // The characters of a text, a byte string or a string variable; otherwise null.
    const char* Text() const;

    // Macro code that ran meanwhile may have moved a borrowed block. Finds it again, and fails if
    // the variable has become something else.
    Error Refresh();
};

// What a call's arguments and the caches take as a number. A NaN may be a handle, which a variable
// that takes it may own.
inline bool IsPlainNumber(const Value& value) {
    return value.IsPlainReal() && !value.isAddress && value.re == value.re;
}
