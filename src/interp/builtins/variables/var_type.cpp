// VarType and VarPtr: what a name holds, and where. Most of VarType's codes lay the interpreter's
// own tables open, for macros that debug or extend it.

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/parse/var_ref.h"
#include "interp/values/handles.h"
#include "interp/values/string_list.h"

namespace {

enum class Query {
    Kind = 0,
    DetailedKind = 1,
    DetailedKindWithFlags = 2,
    Flags = 3,
    StoredKind = 4,
    StoredKindWithType = 5,
    StoredKindWithAll = 6,
    FlagsToo = 7,
    StoredKindWithAllToo = 0x10,

    ReferenceWord = 0x100,
    IsInOwnTable = 0x101,
    TableBits = 0x102,
    EntryInTable = 0x103,
    TypeByte = 0x108,
    KindAsRead = 0x109,
    ValueLow = 0x10A,
    ValueHigh = 0x10B,
    NameOffset = 0x10C,
    ValueOffset = 0x10D,
    EntryOffset = 0x10E,
    NameEndOffset = 0x10F,
    NameAddress = 0x110,
    ValueAddress = 0x111,
    EntryAddress = 0x112,
    NameEndAddress = 0x113,

    PoolUsed = 0x1F0,
    PoolSize = 0x1F1,
    Entries = 0x1F2,
    Capacity = 0x1F3,
    Buckets = 0x1F4,
    TableFlags = 0x1F5,
    PoolAddress = 0x1F8,
    BucketsAddress = 0x1FE,
    TableAddress = 0x1FF,

    BlockAddress = 0x200,
    ElemType = 0x201,
    BlockFlags = 0x202,
    Count = 0x203,
    BytesUsed = 0x204,
    BytesAllocated = 0x205,
    DimensionHint = 0x206,
    ValueFlags = 0x207,
    Cols = 0x208,
    Rows = 0x209,
    DataAddress = 0x20A,
    HeaderSize = 0x20B,
    LastOfBlock = 0x21F,
};

enum TypeCode {
    kNumber = 1,
    kString = 2,
    kVector = 3,
    kObject = 4,
    kList = 5,
    kMatrix = 7,

    // Added in the detailed kinds.
    kComplexOrBig = 0x10,
    kHnOrArray = 0x20,
};

constexpr int kTypeShift = 8;
constexpr int kFlagsShift = 16;

int64_t AddressValue(const void* address) { return reinterpret_cast<intptr_t>(address); }

int64_t TableFact(const NameTable& names, Query query) {
    switch (query) {
        case Query::PoolUsed: return names.PoolUsed();
        case Query::PoolSize: return names.PoolSize();
        case Query::Entries: return names.Highest();
        case Query::Capacity: return names.Capacity();
        case Query::Buckets: return names.Buckets();
        case Query::TableFlags: return names.GetFlags().Bits();
        case Query::PoolAddress: return AddressValue(names.Pool());
        case Query::BucketsAddress: return AddressValue(names.BucketHeads());
        case Query::TableAddress: return AddressValue(&names);
        default: return 0;
    }
}

int64_t EntryFact(VarRef variable, Query query) {
    VarEntry& entry = *variable.Entry();
    const NameTable& names = variable.Table()->Names();
    const uint32_t word = ReferenceWord(variable);
    const bool inOwnTable = word & kWordHasTable;
    const int64_t pool = AddressValue(names.Pool());
    const int64_t name = AddressValue(entry.Name());
    const int64_t nameEnd = name + std::ssize(variable.Name()) + 1;
    const int64_t value = variable.HasText() ? AddressValue(variable.Text()) : AddressValue(&entry);

    switch (query) {
        case Query::ReferenceWord: return static_cast<int32_t>(word);
        case Query::IsInOwnTable: return inOwnTable;
        case Query::TableBits: return inOwnTable ? word & kWordTableMask : 0;
        case Query::EntryInTable: return inOwnTable ? variable.Index() : 0;
        case Query::TypeByte: return static_cast<int8_t>(entry.TypeByte());
        case Query::KindAsRead: return variable.HasText() ? kString : static_cast<int>(entry.kind);
        case Query::ValueLow: return static_cast<uint32_t>(entry.bits);
        case Query::ValueHigh: return static_cast<uint32_t>(entry.bits >> 32);
        case Query::NameOffset: return name - pool;
        case Query::ValueOffset: return value - pool;
        case Query::EntryOffset: return AddressValue(&entry) - pool;
        case Query::NameEndOffset: return nameEnd - pool;
        case Query::NameAddress: return name;
        case Query::ValueAddress: return value;
        case Query::EntryAddress: return AddressValue(&entry);
        case Query::NameEndAddress: return nameEnd;
        default: return TableFact(names, query);
    }
}

int DetailedKind(const VectorBlock& block) {
    const int asArray = block.IsMatrix() ? 0 : kHnOrArray;
    switch (block.elemType) {
        case ElemType::RealMatrix: return kMatrix | asArray;
        case ElemType::ComplexMatrix: return kMatrix | kComplexOrBig | asArray;
        case ElemType::RawDouble: return kNumber | kComplexOrBig;
        case ElemType::Hn: return kNumber | kHnOrArray;
        default:
            if (block.elemType == ElemType::UInt8 && block.IsBigString()) {
                return kString | kComplexOrBig;
            }
            return static_cast<int>(block.elemType) << kTypeShift | kVector;
    }
}

int64_t BlockFact(const VectorBlock& block, Query query) {
    const int storedKind = static_cast<uint8_t>(block.elemType) << kTypeShift | kVector;
    const int64_t flags = block.flags.Bits();
    switch (query) {
        case Query::Kind: return DetailedKind(block) % kComplexOrBig;
        case Query::DetailedKind: return DetailedKind(block);
        case Query::DetailedKindWithFlags: return flags << kFlagsShift | DetailedKind(block);
        case Query::Flags:
        case Query::FlagsToo:
        case Query::ValueFlags: return flags;
        case Query::StoredKind: return kVector;
        case Query::StoredKindWithType: return storedKind;
        case Query::StoredKindWithAll:
        case Query::StoredKindWithAllToo:
            return static_cast<int32_t>(flags << kFlagsShift | storedKind);
        case Query::BlockAddress: return AddressValue(block.hMem);
        case Query::ElemType: return static_cast<int>(block.elemType);
        case Query::BlockFlags: return block.blockFlags.Bits();
        case Query::Count: return block.count;
        case Query::BytesUsed: return block.bytesUsed;
        case Query::BytesAllocated: return block.bytesAlloc;
        case Query::DimensionHint: return block.aux;
        case Query::Cols: return block.cols;
        case Query::Rows: return block.rows;
        case Query::DataAddress: return AddressValue(block.Data());
        case Query::HeaderSize: return sizeof block;
        default:
            return query > Query::HeaderSize && query <= Query::LastOfBlock ? DetailedKind(block)
                                                                            : 0;
    }
}

int KindOfNumber(const StringLists& lists, double value) {
    if (kObjectHandles.Slot(value)) return kObject;
    return lists.Table(value) ? kList : kNumber;
}

// Of all that has no block. Elements and characters have no kind.
int SimpleKind(const StringLists& lists, const Reference& reference) {
    if (reference.kind == RefKind::System)
        return IsTextSysVar(reference.sysVar) ? kString : kNumber;
    if (reference.kind == RefKind::Substring || reference.kind == RefKind::ListItem) return kString;
    if (reference.kind != RefKind::Variable) return 0;
    if (reference.var.Kind() == VarKind::Number)
        return KindOfNumber(lists, reference.var.GetNumber());
    return reference.var.Kind() == VarKind::String ? kString : 0;
}

int64_t Answer(const StringLists& lists, const Reference& reference, Query query) {
    const bool isVariable = reference.kind == RefKind::Variable;
    if (query >= Query::ReferenceWord && query <= Query::TableAddress) {
        return isVariable ? EntryFact(reference.var, query) : 0;
    }
    const VectorBlock* block = reference.var.Vector();
    if (block && (isVariable || reference.kind == RefKind::Selection)) {
        return BlockFact(*block, query);
    }
    const bool asksForKind = (query >= Query::Kind && query <= Query::StoredKindWithAll) ||
                             query == Query::StoredKindWithAllToo;
    return asksForKind && query != Query::Flags ? SimpleKind(lists, reference) : 0;
}

// VarType(name [, query])
Error VarType(Invocation& invocation) {
    Reference reference;
    if (Failed(FindVariable(invocation.context, invocation.Text(0), {VarKind::None}, reference))) {
        return invocation.Return(0);
    }
    return invocation.Return(
        static_cast<double>(Answer(invocation.Lists(), reference, Query{invocation.Int(1)})));
}

// VarPtr(variable)
Error VarPtr(Invocation& invocation) {
    const VarRef variable =
        invocation[0].writeBack ? invocation[0].writeBack->target.var : invocation.Variable(0);
    if (!variable) return Error::WrongParameterType;
    const bool isElement = invocation[0].writeBack && variable.Vector();
    return invocation.ReturnAddress(isElement ? variable.Holder() : variable.Address());
}

constexpr Builtin kVarTypeBuiltins[] = {
    {Command::VarType, VarType},
    {Command::VarPtr, VarPtr},
};

}  // namespace

void RegisterVarTypeBuiltins() { RegisterBuiltins(kVarTypeBuiltins); }
