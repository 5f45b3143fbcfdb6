// Making string lists, and adding, reading, moving and removing their items.
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/run/status_cells.h"
#include "interp/values/string_list.h"

namespace {

// ListInit list [, flags]
Error ListInit(Call& call) {
    double handle = call.Number(0);
    RETURN_IF_FAILED(call.Lists().Init(handle, call.Int(1)));
    call.SetNumber(0, handle);
    return Error::None;
}

// ListDelete list
Error ListDelete(Call& call) {
    call.Lists().Delete(call.Number(0));
    call.SetNumber(0, 0);
    return Error::None;
}

// IsList(number)
Error IsList(Call& call) { return call.Return(call.Lists().Table(call.Number(0)) != nullptr); }

// ListSize(list)
Error ListSize(Call& call) {
    const NameTable* list = call.Lists().Table(call.Number(0));
    call.Cells().oleError = ErrorStatus(list ? Error::None : Error::WrongParameterType);
    return call.Return(list ? list->Highest() : 0);
}

// ListAdd list, text
Error ListAdd(Call& call) { return call.Lists().AddItem(call.Number(0), call.Text(1)); }

// ListAddStr list, item number variable, text
Error ListAddStr(Call& call) {
    const double handle = call.Number(0);
    RETURN_IF_FAILED(call.Lists().AddItem(handle, call.Text(2)));
    call.SetNumber(1, call.Lists().Table(handle)->Highest());
    return Error::None;
}

// ListGetStr list, string variable, item number
Error ListGetStr(Call& call) {
    std::string_view item;
    RETURN_IF_FAILED(call.Lists().GetItem(call.Number(0), call.Int(2), item));
    return call.SetText(1, item);
}

// ListInsert list, item number, text
Error ListInsert(Call& call) {
    RETURN_IF_FAILED(call.Lists().AddItem(call.Number(0), call.Text(2)));
    return call.Lists().MoveItem(call.Number(0), kLastListItem, call.Int(1));
}

// ListRemove list, item number
Error ListRemove(Call& call) { return call.Lists().RemoveItem(call.Number(0), call.Int(1)); }

// ListReplace list, item number, text
Error ListReplace(Call& call) {
    return call.Lists().ReplaceItem(call.Number(0), call.Int(1), call.Text(2));
}

// ListSwap list, item number, item number
Error ListSwap(Call& call) {
    return call.Lists().MoveItem(call.Number(0), call.Int(1), call.Int(2));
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
