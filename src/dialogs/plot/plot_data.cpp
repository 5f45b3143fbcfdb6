/*
 * Copies a vector into storage of its own, in a type that the plot code can read, and works out
 * columns and rows.
 */
#include "dialogs/plot/plot_data.h"

#include "algorithms/vectors/conversion.h"
#include "interp/values/vector_views.h"

Error PlotData::CopyFrom(VectorBlock& block) {
    ElementView elements = ElementsOf(&block);
    if (elements.type == ElemType::Hn) elements.type = ElemType::UInt32;
    RETURN_IF_FAILED(
        Store(elements, elements.type == ElemType::Extended ? ElemType::Double : elements.type));

    const bool claimsRows =
        block.IsMatrix() || block.IsComplex() || block.elemType == ElemType::RealMatrix;
    // Dividing avoids an overflow. Twelve elements that claim 5 columns and 3 rows fail, as 12 / 5
    // is 2, and become one row.
    const bool hasRows =
        claimsRows && block.cols > 0 && block.rows > 0 && block.rows <= Count() / block.cols;
    cols = hasRows ? block.cols : Count();
    rows = hasRows ? block.rows : 1;
    return Error::None;
}

Error PlotData::ConvertToDoubles() { return Store(Elements(), ElemType::Double); }

ElementView PlotData::Elements() const { return ElementsOf(copy_.Get()); }

Error PlotData::Store(ElementView elements, ElemType type) {
    VectorPtr copy;
    RETURN_IF_FAILED(VectAlloc(copy.Holder(), elements.count, type));
    MemCopyConv(copy->Data(), elements.data, elements.count, {type, elements.type});
    // Replaced last, because the elements may lie in the old copy.
    copy_ = std::move(copy);
    return Error::None;
}
