// VectReadFile and VectWriteFile: a whole file as one vector.
//
// A stand-alone program carries its data files as resources, packed like its macros. VectReadFile
// finds them under the names of the files, so the same macro runs before and after it is built.

#include <algorithm>

#include "interp/dispatch.h"
#include "interp/run/source/macro_loader.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/system/resource.h"
#include "services/builtins.h"
#include "services/files/block_transfer.h"
#include "services/files/file_information.h"

namespace {

// Any other mode reads the file, and gives its flags and attributes.
enum ReadMode : int32_t { kFileFirst = 0, kResourceFirst = -1, kResourceOnly = -2, kFileOnly = -3 };

// How much of `available` bytes a count asks for: -1 is all of them, -2 one less, and so on.
int64_t BytesMeant(int64_t count, int64_t available) {
    const int64_t meant = count < 0 ? available + count + 1 : count == 0 ? available : count;
    return std::max<int64_t>(std::min(meant, available), 0);
}

// Only what the builder has stored counts, not the program's own tables.
std::optional<ByteView> FindDataResource(std::string_view name) {
    const auto resource = FindRcData(SplitPath(name).name);
    return resource && UnpackedLength(*resource) > 0 ? resource : std::nullopt;
}

// Fills one variable from a file or a resource.
class VectorReader {
public:
    VectorReader(ResultCells& cells, VarRef variable, int64_t count, int64_t offset)
        : cells_(cells),
          variable_(variable),
          count_(count),
          offset_(offset),
          asText_(count < 0 || variable.IsBigString()) {}

    Error Read(const std::string& name, int32_t mode) {
        const bool takesResource =
            mode == kFileFirst || mode == kResourceFirst || mode == kResourceOnly;
        const auto resource = takesResource ? FindDataResource(name) : std::nullopt;
        if (mode == kResourceOnly || (mode == kResourceFirst && resource)) {
            return ReadResource(resource);
        }

        // The folder knows a file's size for sure only once it is closed.
        const auto path = CompletePath(name);
        if (path) g_WriteHandle.CloseIfHolding(*path);
        const auto [size, status] = FileSize(path, cells_);
        if (resource && status != SizeStatus::Found) return ReadResource(resource);

        const bool isDevice =
            mode == kFileFirst && status == SizeStatus::InvalidName && path && count_ > 0 &&
            FileExist(*path, ExistOption::Details | ExistOption::NoSearch, &cells_);
        const DWORD attributes = takesResource || mode == kFileOnly ? 0 : mode;
        return ReadFromFile(name, isDevice ? count_ : size - offset_, attributes);
    }

private:
    Error ReadFromFile(const std::string& name, int64_t available, DWORD attributes) {
        BlockReader reader(cells_);
        if (const IoStatus status = reader.Open(name, offset_, attributes);
            status != IoStatus::Ok) {
            return DeliverNothing(status);
        }
        const int64_t length = BytesMeant(count_, available);
        RETURN_IF_FAILED(MakeRoom(length));
        SetIoStatus(cells_, reader.Read({variable_.Vector()->Data(), static_cast<size_t>(length)}));
        EndAt(cells_.results[0]);
        return Error::None;
    }

    Error ReadResource(std::optional<ByteView> resource) {
        if (!resource) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return DeliverNothing(IoStatus::NotOpened);
        }
        const Unpacked content = Unpack(WithoutResourceTrailer(*resource));
        if (content.damaged) cells_.SetStrResult(content.gzipMessage);
        const int64_t start = std::clamp<int64_t>(offset_, 0, content.bytes.size());
        const int64_t length = BytesMeant(count_, content.bytes.size() - start);
        RETURN_IF_FAILED(MakeRoom(length));
        content.bytes.copy(variable_.Vector()->Data<char>(), length, start);
        EndAt(length);
        PublishByteCount(cells_, length);
        SetLastError(content.damaged ? ERROR_INVALID_DATA : NO_ERROR);
        return EndWithStatus(cells_, OkIf(length > 0 && !content.damaged));
    }

    Error DeliverNothing(IoStatus status) {
        SetIoStatus(cells_, status);
        PublishByteCount(cells_, 0);
        RETURN_IF_FAILED(MakeRoom(0));
        EndAt(0);
        return Error::None;
    }

    // A vector of just the right size keeps its type and its shape: that is how numbers are read.
    Error MakeRoom(int64_t length) {
        constexpr int64_t kMaxLength = 0x7FFF0000;
        if (length > kMaxLength) return Error::OutOfMemory;
        RETURN_IF_FAILED(variable_.ChangeVarKind(VarKind::Object));
        VectorBlock*& vector = *variable_.Holder();
        if (!asText_ && !vector->IsPlaceholder() && vector->bytesUsed == length) return Error::None;
        RETURN_IF_FAILED(VectAlloc(vector, length + asText_, ElemType::UInt8));
        ForgetShape(*vector);
        vector->flags.Set(VectFlag::BigString, asText_);
        return Error::None;
    }

    void EndAt(int64_t length) {
        VectorBlock& vector = *variable_.Vector();
        if (asText_) return variable_.SetLength(length);
        if (length < vector.DataCapacity()) vector.Data()[length] = 0;
        if (length == vector.bytesUsed) return;

        // What is left of a matrix or an Hn number is neither.
        if (vector.elemType >= ElemType::Hn) {
            vector.elemType = vector.IsHn() ? ElemType::UInt32 : ElemType::Double;
        }
        ForgetShape(vector);
        vector.count = length / VectElemSize(vector.elemType);
        vector.bytesUsed = vector.count * VectElemSize(vector.elemType);
    }

    static void ForgetShape(VectorBlock& vector) {
        vector.flags.Clear(VectFlag::Matrix | VectFlag::HasResolution);
        vector.cols = vector.rows = 0;
    }

    ResultCells& cells_;
    const VarRef variable_;
    const int64_t count_;
    const int64_t offset_;
    const bool asText_;
};

// VectReadFile variable, file [, byte count, offset, mode]
Error VectReadFile(Invocation& invocation) {
    if (invocation.Given(0).kind != ValueKind::Variable) return Error::WrongParameterType;
    const auto offset = ToFileOffset(invocation.Number(3));
    if (!offset) return EndWithStatus(invocation.Cells(), IoStatus::BadOffset);
    VectorReader reader(invocation.Cells(), invocation.Variable(0), invocation.Int64(2), *offset);
    RETURN_IF_FAILED(reader.Read(invocation.Text(1), invocation.Int(4)));
    invocation.NotifyChange(0);
    return Error::None;
}

std::optional<ByteView> BytesToWrite(const Invocation& invocation, int64_t count) {
    ByteView bytes;
    if (invocation.IsText(0)) {
        // Of a plain string, a negative count starts from its NUL.
        const std::string_view text = invocation.Text(0);
        bytes = AsBytes({text.data(), text.size() + (count < 0 && !invocation.IsVector(0))});
    } else if (const VectorBlock* vector = invocation.Vector(0)) {
        if (!vector->IsPlaceholder()) bytes = vector->Bytes();
    } else {
        return std::nullopt;
    }
    return bytes.first(BytesMeant(count, bytes.size()));
}

// VectWriteFile vector or string, file [, byte count, offset, attributes]
Error VectWriteFile(Invocation& invocation) {
    const auto bytes = BytesToWrite(invocation, invocation.Int64(2));
    if (!bytes) return Error::WrongParameterType;
    const auto offset = ToFileOffset(std::max(invocation.Number(3), 0.0));
    if (!offset) return EndWithStatus(invocation.Cells(), IoStatus::BadOffset);

    Flags options = WriteOption::CloseAfter;
    options.Set(WriteOption::Truncate, invocation.Number(3) == 0);
    return EndWithStatus(invocation.Cells(),
                         WriteFileBin(invocation.Cells(), invocation.Text(1), *bytes, *offset,
                                      options, invocation.UInt32(4)));
}

constexpr Builtin kVectorFileBuiltins[] = {
    {Command::VectReadFile, WithCachedFiles<VectReadFile>},
    {Command::VectWriteFile, WithCachedFiles<VectWriteFile>},
};

}  // namespace

void RegisterVectorFileBuiltins() { RegisterBuiltins(kVectorFileBuiltins); }
