#include "services/system/recording.h"

#include <algorithm>

#include "services/files/block_transfer.h"

namespace {

constexpr uint32_t kMagic = 0x63526451;  // "QdRc"
constexpr size_t kWordSize = sizeof(uint32_t);

RecordingHeader* HeaderOf(VectorBlock* words) {
    if (!words || words->elemType != ElemType::UInt32) return nullptr;
    auto* header = words->Data<RecordingHeader>();
    const size_t size = words->Bytes().size();
    const bool isSound = size >= sizeof *header && header->size >= sizeof *header &&
                         header->size <= size && header->size % kWordSize == 0;
    return isSound ? header : nullptr;
}

std::span<InputRecord> RecordsOf(VectorBlock* words) {
    const RecordingHeader* header = HeaderOf(words);
    if (!header) return {};
    const ByteSpan rest = words->Bytes().subspan(header->size);
    return {reinterpret_cast<InputRecord*>(rest.data()), rest.size() / sizeof(InputRecord)};
}

bool IsRecording(VectorBlock* words) {
    return HeaderOf(words) && std::ranges::all_of(RecordsOf(words), [](const InputRecord& record) {
               return record.kind >= InputKind::KeyPolls && record.kind <= InputKind::FedBackValue;
           });
}

Error AllocWords(VectorBlock*& words, size_t bytes, Flags<VectOption> options = {}) {
    const Error error = VectAlloc(words, bytes / kWordSize, ElemType::UInt32, options);
    return Failed(error) ? Error::CannotCreateVector : Error::None;
}

}  // namespace

RecordingHeader* Recording::Header() const { return HeaderOf(variable_.Vector()); }

std::span<InputRecord> Recording::Records() const { return RecordsOf(variable_.Vector()); }

Error Recording::Begin(std::string_view fileName) const {
    constexpr size_t kAlignment = sizeof(InputRecord);
    const size_t size = sizeof(RecordingHeader) + (fileName.size() / kAlignment + 1) * kAlignment;
    VectorPtr words;
    RETURN_IF_FAILED(AllocWords(words.Holder(), size));
    *words->Data<RecordingHeader>() = {.magic = kMagic, .size = static_cast<uint32_t>(size)};
    std::ranges::copy(fileName, words->Data<char>() + sizeof(RecordingHeader));
    return Adopt(*words);
}

Error Recording::Append(const InputRecord& record) const {
    if (!Header()) return Error::CannotCreateVector;
    VectorBlock*& words = *variable_.Holder();
    const size_t end = words->Bytes().size();
    RETURN_IF_FAILED(AllocWords(words, end + sizeof record, VectOption::Keep));
    StoreUnaligned(words->Data() + end, record);
    return Error::None;
}

Error Recording::Load(std::string_view fileName, IoStatus& status, ResultCells& cells) const {
    constexpr int64_t kWholeFile = -1;
    BlockReader file(cells);
    status = file.Open(fileName, 0);
    if (status != IoStatus::Ok) return Error::None;

    VectorPtr words;
    RETURN_IF_FAILED(AllocWords(words.Holder(), file.CountToRead(kWholeFile)));
    status = file.Read(words->Bytes());
    if (status == IoStatus::Ok && !IsRecording(words.Get())) {
        SetLastError(ERROR_INVALID_DATA);
        status = IoStatus::Failed;
    }
    return status == IoStatus::Ok ? Adopt(*words) : Error::None;
}

IoStatus Recording::Save(ResultCells& cells) const {
    const ByteView bytes = variable_.Vector()->Bytes();
    const auto name = AsText(bytes.first(Header()->size).subspan(sizeof(RecordingHeader)));
    return WriteFileBin(cells, name.substr(0, name.find('\0')), bytes, 0,
                        WriteOption::Truncate | WriteOption::CloseAfter);
}

Error Recording::Adopt(const VectorBlock& words) const {
    return Failed(VectCopy(*variable_.Holder(), words)) ? Error::CannotCreateVector : Error::None;
}
