// What a name in the macro text refers to: a variable, a part of one, or a system variable.
//
// A reference holds no address and no copy of the block it selects from, so it stays safe while
// further expressions run. Whoever uses one checks it against the variable as it is then.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "interp/values/language_tables.h"
#include "interp/values/variable.h"

enum class RangeFlag : uint16_t {
    ColsDescend = 0x010,
    RowsDescend = 0x020,
    ColsWrap = 0x040,
    RowsWrap = 0x080,
    Linear = 0x200,  // One range over all the elements of a matrix.
};
DECLARE_FLAGS(RangeFlag);

// An index descriptor: the part of a block or a text that a subscript selects.
struct IndexSelection {
    int32_t firstCol = 0;
    int32_t firstRow = 0;
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t wrapCol = 0;
    int32_t wrapRow = 0;
    Flags<RangeFlag> indexFlags;
    VectorBlock* indexBlock = nullptr;  // Doubles in the pool: a Logical mask or an IndexList.
};

enum class RefKind : uint8_t {
    Missing,    // No such variable.
    Variable,   // The whole of `var`.
    Element,    // Element `index` of a plain vector: v[3].
    Character,  // Character `index` of a string: s[3].
    Substring,  // s[2:4], in `selection`.
    Selection,  // v[2:4], A[1, 2], v[v > 0], in `selection`.
    ListItem,   // Item `index` of the string list whose handle `var` holds.
    System,     // `sysVar` with the argument `index`: !Result[3].
};

struct Reference {
    RefKind kind = RefKind::Missing;
    SysVar sysVar = SysVar::None;
    int32_t index = 0;
    VarRef var;
    IndexSelection selection;
};
