// Making string lists, and adding, reading, moving and removing their items.
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "interp/values/string_list.h"

namespace {

// ListInit list [, flags]
Error ListInit(Invocation& invocation) {
    double handle = invocation.Number(0);
    RETURN_IF_FAILED(invocation.Lists().Init(handle, invocation.Int(1)));
    invocation.SetNumber(0, handle);
    return Error::None;
}

// ListDelete list
Error ListDelete(Invocation& invocation) {
    invocation.Lists().Delete(invocation.Number(0));
    invocation.SetNumber(0, 0);
    return Error::None;
}

// IsList(number)
Error IsList(Invocation& invocation) {
    return invocation.Return(invocation.Lists().Table(invocation.Number(0)) != nullptr);
}

// ListSize(list)
Error ListSize(Invocation& invocation) {
    const NameTable* list = invocation.Lists().Table(invocation.Number(0));
    invocation.Cells().oleError = ErrorStatus(list ? Error::None : Error::WrongParameterType);
    return invocation.Return(list ? list->Highest() : 0);
}

// ListAdd list, text
Error ListAdd(Invocation& invocation) {
    return invocation.Lists().AddItem(invocation.Number(0), invocation.Text(1));
}

// ListAddStr list, item number variable, text
Error ListAddStr(Invocation& invocation) {
    const double handle = invocation.Number(0);
    RETURN_IF_FAILED(invocation.Lists().AddItem(handle, invocation.Text(2)));
    invocation.SetNumber(1, invocation.Lists().Table(handle)->Highest());
    return Error::None;
}

// ListGetStr list, string variable, item number
Error ListGetStr(Invocation& invocation) {
    std::string_view item;
    RETURN_IF_FAILED(invocation.Lists().GetItem(invocation.Number(0), invocation.Int(2), item));
    return invocation.SetText(1, item);
}

// ListInsert list, item number, text
Error ListInsert(Invocation& invocation) {
    RETURN_IF_FAILED(invocation.Lists().AddItem(invocation.Number(0), invocation.Text(2)));
    return invocation.Lists().MoveItem(invocation.Number(0), kLastListItem, invocation.Int(1));
}

// ListRemove list, item number
Error ListRemove(Invocation& invocation) {
    return invocation.Lists().RemoveItem(invocation.Number(0), invocation.Int(1));
}

// ListReplace list, item number, text
Error ListReplace(Invocation& invocation) {
    return invocation.Lists().ReplaceItem(invocation.Number(0), invocation.Int(1),
                                          invocation.Text(2));
}

// ListSwap list, item number, item number
Error ListSwap(Invocation& invocation) {
    return invocation.Lists().MoveItem(invocation.Number(0), invocation.Int(1), invocation.Int(2));
}

constexpr Builtin kListBuiltins[] = {
    {Command::ListInit, ListInit},
    {Command::ListDelete, ListDelete},
    {Command::IsList, IsList, Attribute::HandlesArrays},
    {Command::ListSize, ListSize},
    {Command::ListAdd, ListAdd},
    {Command::ListAddStr, ListAddStr},
    {Command::ListGetStr, ListGetStr},
    {Command::ListInsert, ListInsert},
    {Command::ListRemove, ListRemove},
    {Command::ListReplace, ListReplace},
    {Command::ListSwap, ListSwap},
};

}  // namespace

void RegisterListBuiltins() { RegisterBuiltins(kListBuiltins); }
