// The short texts of values, which displays, reports and variable lists are made of.
#pragma once

#include <string>
#include <vector>

#include "base/numbers/number_display.h"
#include "interp/run/display_flags.h"
#include "interp/values/value.h"

enum class ValueClass { Undefined, Number, List, Object, Text, Hn, Vector };

ValueClass Classify(const Value& value, Flags<Display> flags);

DisplayStyle NumberStyleOf(Flags<Display> flags);

// A real or a complex number.
std::string NumberText(const Value& value, DisplayStyle style);

// `cut` as for HnToDecimalText. Empty if the user stops the conversion.
std::string HnText(const VectorBlock& number, Flags<Display> flags, int32_t cut);

// "Object #1: point"
std::string ObjectTitle(double handle);

// The elements of a block, however its header may lie. A complex element counts as one.
class ShownElements {
public:
    explicit ShownElements(const VectorBlock& block);

    int64_t Count() const { return count_; }

    // Whether the elements lie in rows. Only a matrix follows SetMatrixBase; an array does not.
    bool HasRows() const;
    int FirstIndex() const;

    // Of a real element, or of one part of a complex one.
    std::string Text(int64_t part, DisplayStyle style) const;

private:
    const VectorBlock& block_;
    int64_t count_;
};

// One line that stands for the value: the value itself, or what sort of thing it is.
std::string DisplayText(const Value& value, Flags<Display> flags);

// The lines for the output box's list: the first items of a string list or elements of a vector.
std::vector<std::string> DisplayItems(const Value& value, Flags<Display> flags);
