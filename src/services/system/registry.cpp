// Reads, writes, lists and saves the registry. No command fails: each leaves its outcome in !Error.

#include "platform/system/registry.h"

#include <algorithm>
#include <vector>

#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/run/error_report.h"
#include "interp/values/string_list.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"
#include "platform/system/system_message.h"
#include "services/builtins.h"
#include "services/files/cached_files.h"
#include "services/files/io_status.h"

namespace {

Error EndWithOutcome(const Call& call, LSTATUS status) {
    call.Cells().oleError = AsOleError(status);
    return Error::None;
}

// Opens the key of the first parameter and lets the action work on it.
template <typename Action>
Error WithKey(const Call& call, KeyUse use, Action action) {
    RegistryKey key;
    const LSTATUS status = OpenRegKey(use, call.Text(0), key);
    return EndWithOutcome(call, status == ERROR_SUCCESS ? action(key.Get()) : status);
}

RegistryValue ValueOfParameter(const Call& call, int k) {
    if (call.IsText(k)) return {REG_SZ, std::string(call.Text(k)) + '\0'};
    if (call.IsVector(k)) return {REG_BINARY, std::string(AsText(call.Vector(k)->Bytes()))};
    const int32_t number = call.Int(k);
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

// RegWrite key, name, value [, type]
Error RegWrite(Call& call) {
    RegistryValue value = ValueOfParameter(call, 2);
    if (const DWORD type = call.UInt32(3);
        type >= REG_SZ && type <= REG_RESOURCE_REQUIREMENTS_LIST) {
        value.type = type;
    }
    return WithKey(call, KeyUse::ChangeOrCreate, [&](HKEY key) {
        const ByteView bytes = AsBytes(value.data);
        return RegSetValueExA(key, call.Text(1), 0, value.type, bytes.data(), bytes.size());
    });
}

LSTATUS MoreDataIf(bool isCut) { return isCut ? ERROR_MORE_DATA : ERROR_SUCCESS; }

Error ReadIntoString(Call& call, int k, const RegistryValue& value) {
    constexpr size_t kLongestGrowth = 4095;
    std::string_view text = value.data;
    const bool isTextType =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    if (isTextType && text.ends_with('\0')) text.remove_suffix(1);

    const VarRef string = call.Variable(k);
    const size_t room =
        string.IsBigString() ? text.size() : std::max(string.Capacity(), kLongestGrowth);
    if (Failed(call.SetText(k, text.substr(0, room))))
        return EndWithOutcome(call, ERROR_NOT_ENOUGH_MEMORY);
    return EndWithOutcome(call, MoreDataIf(text.size() > room));
}

// What no longer has its size is no longer a matrix or an Hn number either.
ElemType PlainElemType(const VectorBlock& vector) {
    if (vector.IsHn()) return ElemType::UInt32;
    return vector.elemType > ElemType::Hn ? ElemType::Double : vector.elemType;
}

Error ReadIntoVector(Call& call, VectorBlock*& vector, std::string_view data) {
    if (vector->IsPlaceholder() || vector->Bytes().size() != data.size()) {
        const ElemType type = PlainElemType(*vector);
        const size_t elementSize = VectElemSize(type);
        const size_t count = (data.size() + elementSize - 1) / elementSize;
        if (Failed(VectAlloc(vector, count, type, VectOption::NewBlock))) {
            PassError(call.context, Error::CannotCreateVector);
            return EndWithOutcome(call, ERROR_NOT_ENOUGH_MEMORY);
        }
    }
    std::ranges::copy(data, vector->Data<char>());
    return EndWithOutcome(call, ERROR_SUCCESS);
}

// RegRead key, name [, variable]
Error RegRead(Call& call) {
    RegistryValue value;
    const LSTATUS status = ReadRegValue(call.Text(0), call.Text(1), value);
    FillResultCells(call.Cells(), 0, value.AsInteger(), value.data.size(), value.type);
    call.Cells().MarkCellsUnsigned(3);
    if (status != ERROR_SUCCESS) return EndWithOutcome(call, status);

    if (call.IsNumberVariable(2)) {
        call.SetNumber(2, value.AsInteger());
        return EndWithOutcome(call, MoreDataIf(value.data.size() > sizeof(int32_t)));
    }
    if (call.Variable(2).HasText()) return ReadIntoString(call, 2, value);
    if (call.Variable(2).Vector()) return ReadIntoVector(call, call.Holder(2), value.data);

    constexpr size_t kLongestWithoutVariable = 256;
    return EndWithOutcome(call, MoreDataIf(value.data.size() > kLongestWithoutVariable));
}

// RegDelete key, name [, mode]
Error RegDelete(Call& call) {
    enum Mode { kValue = 0, kSubkey = 1 };
    return WithKey(call, KeyUse::Change, [&](HKEY key) -> LSTATUS {
        switch (call.Int(2)) {
            case kValue: return RegDeleteValueA(key, call.Text(1));
            case kSubkey: return RegDeleteKeyA(key, call.Text(1));
            default: return ERROR_SUCCESS;
        }
    });
}

// The filter of ListReg. Any higher one has a bit for each type of value that is wanted.
constexpr int32_t kListSubkeys = 0, kListAllValues = 1;

LSTATUS CollectNames(std::string_view path, int32_t filter, std::vector<std::string>& names) {
    if (filter == kListSubkeys && (path.empty() || path == "\\")) {
        names = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                 "HKEY_CURRENT_CONFIG"};
        return ERROR_SUCCESS;
    }
    constexpr size_t kLongestValueName = 32767;
    std::string name(kLongestValueName, '\0');
    RegistryKey key;
    LSTATUS status = OpenRegKey(KeyUse::Read, path, key);
    for (DWORD index = 0; status == ERROR_SUCCESS; ++index) {
        DWORD length = name.size(), type = REG_NONE;
        status = filter == kListSubkeys ? RegEnumKeyExA(key.Get(), index, name.data(), &length,
                                                        nullptr, nullptr, nullptr, nullptr)
                                        : RegEnumValueA(key.Get(), index, name.data(), &length,
                                                        nullptr, &type, nullptr, nullptr);
        const bool isWanted = filter <= kListAllValues || TestBit(filter, type);
        if (status == ERROR_SUCCESS && isWanted) names.push_back(name.substr(0, length));
    }
    return status == ERROR_NO_MORE_ITEMS ? ERROR_SUCCESS : status;
}

// ListReg list, count, path [, filter]
Error ListReg(Call& call) {
    std::vector<std::string> names;
    const LSTATUS status = CollectNames(call.Text(2), call.Int(3), names);

    double list = call.Number(0);
    RETURN_IF_FAILED(call.Lists().Init(list));
    call.SetNumber(0, list);
    for (const std::string& name : names) RETURN_IF_FAILED(call.Lists().AddItem(list, name));
    call.SetNumber(1, names.size());
    return EndWithOutcome(call, status);
}

// RegSave key, file
Error RegSave(Call& call) {
    const auto file = CompletePath(call.Text(1));
    if (!file) return EndWithOutcome(call, GetLastError());
    CloseHandlesOfFile(*file);
    return WithKey(call, KeyUse::Read, [&](HKEY key) { return SaveRegKey(key, *file); });
}

// RegRestore key, file
Error RegRestore(Call& call) {
    constexpr LSTATUS kNoSuchFile = -1;
    const auto file = CompletePath(call.Text(1));
    if (!file || !FindFile(*file)) return EndWithOutcome(call, kNoSuchFile);
    CloseHandlesOfFile(*file);
    return WithKey(call, KeyUse::ChangeOrCreate,
                   [&](HKEY key) { return RestoreRegKey(key, *file); });
}

constexpr Builtin kRegistryBuiltins[] = {
    {Command::ListReg, ListReg}, {Command::RegDelete, RegDelete},
    {Command::RegRead, RegRead}, {Command::RegRestore, RegRestore},
    {Command::RegSave, RegSave}, {Command::RegWrite, RegWrite},
};

}  // namespace

void RegisterRegistryBuiltins() { RegisterBuiltins(kRegistryBuiltins); }
