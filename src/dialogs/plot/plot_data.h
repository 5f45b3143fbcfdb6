// The values that Plot shows, as a copy of its own.
//
// Macro code can run before they are drawn - in an option's expression, or in a dialog's callback
// when the plot window appears - and may change the variable that they came from.
#pragma once

#include "algorithms/vectors/element_span.h"
#include "interp/values/vector.h"

class PlotData {
public:
    // 80-bit elements become doubles, and the words of an Hn number plain integers.
    Error CopyFrom(VectorBlock& block);

    Error ConvertToDoubles();

    explicit operator bool() const { return static_cast<bool>(copy_); }
    ElementView Elements() const;
    bool IsComplex() const { return Elements().type == ElemType::ComplexMatrix; }

    // A complex element counts as one.
    int64_t Count() const { return Elements().count / (IsComplex() ? 2 : 1); }

    // What is no matrix has one row.
    int64_t cols = 0;
    int64_t rows = 0;

private:
    Error Store(ElementView elements, ElemType type);

    VectorPtr copy_;
};
