// Not built yet.
#include "interp/values/string_list.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

sthashlist* ListTable(double handle) { return {}; }
Error GetListItem(double handle, int32_t number, std::string_view& item) {
    return Error::NotSupported;
}
Error ListInit(double& handle, int32_t flags) { return Error::NotSupported; }
Error AddListItem(double handle, std::string_view text) { return Error::NotSupported; }
void DeleteAllLists() {}
