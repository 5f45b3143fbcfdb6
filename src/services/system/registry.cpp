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

Error EndWithOutcome(const Invocation& invocation, LSTATUS status) {
    invocation.Cells().oleError = AsOleError(status);
    return Error::None;
}

// Opens the key of the first parameter and lets the action work on it.
template <typename Action>
Error WithKey(const Invocation& invocation, KeyUse use, Action action) {
    RegistryKey key;
    const LSTATUS status = OpenRegKey(use, invocation.Text(0), key);
    return EndWithOutcome(invocation, status == ERROR_SUCCESS ? action(key.Get()) : status);
}

RegistryValue ValueOfParameter(const Invocation& invocation, int k) {
    if (invocation.IsText(k)) return {REG_SZ, std::string(invocation.Text(k)) + '\0'};
    if (invocation.IsVector(k))
        return {REG_BINARY, std::string(AsText(invocation.Vector(k)->Bytes()))};
    const int32_t number = invocation.Int(k);
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

// RegWrite key, name, value [, type]
Error RegWrite(Invocation& invocation) {
    RegistryValue value = ValueOfParameter(invocation, 2);
    if (const DWORD type = invocation.UInt32(3);
        type >= REG_SZ && type <= REG_RESOURCE_REQUIREMENTS_LIST) {
        value.type = type;
    }
    return WithKey(invocation, KeyUse::ChangeOrCreate, [&](HKEY key) {
        const ByteView bytes = AsBytes(value.data);
        return RegSetValueExA(key, invocation.Text(1), 0, value.type, bytes.data(), bytes.size());
    });
}

LSTATUS MoreDataIf(bool isCut) { return isCut ? ERROR_MORE_DATA : ERROR_SUCCESS; }

Error ReadIntoString(Invocation& invocation, int k, const RegistryValue& value) {
    constexpr size_t kLongestGrowth = 4095;
    std::string_view text = value.data;
    const bool isTextType =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    if (isTextType && text.ends_with('\0')) text.remove_suffix(1);

    const VarRef string = invocation.Variable(k);
    const size_t room =
        string.IsBigString() ? text.size() : std::max(string.Capacity(), kLongestGrowth);
    if (Failed(invocation.SetText(k, text.substr(0, room))))
        return EndWithOutcome(invocation, ERROR_NOT_ENOUGH_MEMORY);
    return EndWithOutcome(invocation, MoreDataIf(text.size() > room));
}

// What no longer has its size is no longer a matrix or an Hn number either.
ElemType PlainElemType(const VectorBlock& vector) {
    if (vector.IsHn()) return ElemType::UInt32;
    return vector.elemType > ElemType::Hn ? ElemType::Double : vector.elemType;
}

Error ReadIntoVector(Invocation& invocation, VectorBlock*& vector, std::string_view data) {
    if (vector->IsPlaceholder() || vector->Bytes().size() != data.size()) {
        const ElemType type = PlainElemType(*vector);
        const size_t elementSize = VectElemSize(type);
        const size_t count = (data.size() + elementSize - 1) / elementSize;
        if (Failed(VectAlloc(vector, count, type, VectOption::NewBlock))) {
            PassError(invocation.context, Error::CannotCreateVector);
            return EndWithOutcome(invocation, ERROR_NOT_ENOUGH_MEMORY);
        }
    }
    std::ranges::copy(data, vector->Data<char>());
    return EndWithOutcome(invocation, ERROR_SUCCESS);
}

// RegRead key, name [, variable]
Error RegRead(Invocation& invocation) {
    RegistryValue value;
    const LSTATUS status = ReadRegValue(invocation.Text(0), invocation.Text(1), value);
    FillResultCells(invocation.Cells(), 0, value.AsInteger(), value.data.size(), value.type);
    invocation.Cells().MarkCellsUnsigned(3);
    if (status != ERROR_SUCCESS) return EndWithOutcome(invocation, status);

    if (invocation.IsNumberVariable(2)) {
        invocation.SetNumber(2, value.AsInteger());
        return EndWithOutcome(invocation, MoreDataIf(value.data.size() > sizeof(int32_t)));
    }
    if (invocation.Variable(2).HasText()) return ReadIntoString(invocation, 2, value);
    if (invocation.Variable(2).Vector())
        return ReadIntoVector(invocation, invocation.Holder(2), value.data);

    constexpr size_t kLongestWithoutVariable = 256;
    return EndWithOutcome(invocation, MoreDataIf(value.data.size() > kLongestWithoutVariable));
}

// RegDelete key, name [, mode]
Error RegDelete(Invocation& invocation) {
    enum Mode { kValue = 0, kSubkey = 1 };
    return WithKey(invocation, KeyUse::Change, [&](HKEY key) -> LSTATUS {
        switch (invocation.Int(2)) {
            case kValue: return RegDeleteValueA(key, invocation.Text(1));
            case kSubkey: return RegDeleteKeyA(key, invocation.Text(1));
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
Error ListReg(Invocation& invocation) {
    std::vector<std::string> names;
    const LSTATUS status = CollectNames(invocation.Text(2), invocation.Int(3), names);

    double list = invocation.Number(0);
    RETURN_IF_FAILED(invocation.Lists().Init(list));
    invocation.SetNumber(0, list);
    for (const std::string& name : names) RETURN_IF_FAILED(invocation.Lists().AddItem(list, name));
    invocation.SetNumber(1, names.size());
    return EndWithOutcome(invocation, status);
}

// RegSave key, file
Error RegSave(Invocation& invocation) {
    const auto file = CompletePath(invocation.Text(1));
    if (!file) return EndWithOutcome(invocation, GetLastError());
    CloseHandlesOfFile(*file);
    return WithKey(invocation, KeyUse::Read, [&](HKEY key) { return SaveRegKey(key, *file); });
}

// RegRestore key, file
Error RegRestore(Invocation& invocation) {
    constexpr LSTATUS kNoSuchFile = -1;
    const auto file = CompletePath(invocation.Text(1));
    if (!file || !FindFile(*file)) return EndWithOutcome(invocation, kNoSuchFile);
    CloseHandlesOfFile(*file);
    return WithKey(invocation, KeyUse::ChangeOrCreate,
                   [&](HKEY key) { return RestoreRegKey(key, *file); });
}

constexpr Builtin kRegistryBuiltins[] = {
    {Command::ListReg, ListReg}, {Command::RegDelete, RegDelete},
    {Command::RegRead, RegRead}, {Command::RegRestore, RegRestore},
    {Command::RegSave, RegSave}, {Command::RegWrite, RegWrite},
};

}  // namespace

void RegisterRegistryBuiltins() { RegisterBuiltins(kRegistryBuiltins); }
