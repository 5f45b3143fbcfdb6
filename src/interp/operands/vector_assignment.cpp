// Not built yet.
#include "interp/operands/vector_assignment.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

Error AssignVector(stvector*& target, const stvector& source, AssignMode mode) {
    return Error::NotSupported;
}
Error AssignTextToVector(stvector*& target, std::string_view text) { return Error::NotSupported; }
void FillVector(stvector& target, const MCVal& scalar) {}
