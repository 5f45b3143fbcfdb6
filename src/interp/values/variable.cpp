#include "interp/values/variable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/bytes.h"
#include "base/text.h"
#include "platform/win32.h"

// A string's text block is a 16-bit capacity, the characters and a NUL. It lies directly behind the
// name, or, with a capacity of 1, inside the value.

namespace {

constexpr uint32_t kPrefix = sizeof(VarEntry);
constexpr uint32_t kCapacityBytes = sizeof(uint16_t);
constexpr size_t kFirstCapacity = 20;
constexpr size_t kSpareCapacity = 20;

constexpr uint32_t TextBlockSize(size_t capacity) {
    return static_cast<uint32_t>(kCapacityBytes + capacity + 1);
}

// The variables that describe external functions can only be found once the first is made.
void NoteDeclaration(std::string_view name) {
    if (name.size() > kDeclarationPrefix.size()) {
        if (StartsWithNoCase(name, kDeclarationPrefix)) g_RunHasDeclarations = true;
    }
}

// A string variable together with its pool, for as long as the pool does not move.
struct StringPlace {
    explicit StringPlace(VarRef variable)
        : names(variable.Table()->Names()),
          entry(*variable.Entry()),
          nameEnd(names.NameOffset(variable.Index()) +
                  static_cast<uint32_t>(variable.Name().size()) + 1) {}

    bool IsInValue() const { return entry.string.offset < nameEnd; }

    size_t Capacity() const {
        return LoadUnaligned<uint16_t>(names.Pool() + entry.string.offset - kCapacityBytes);
    }

    // Whether nothing lies in the pool behind this variable.
    bool IsLast() const {
        return nameEnd + (IsInValue() ? 0 : TextBlockSize(Capacity())) == names.PoolUsed();
    }

    void UseBlockBehindName() { entry.string.offset = nameEnd + kCapacityBytes; }

    void UseBlockBehindName(size_t capacity) {
        UseBlockBehindName();
        StoreUnaligned(names.Pool() + nameEnd, static_cast<uint16_t>(capacity));
        names.Pool()[entry.string.offset + capacity] = '\0';
    }

    void UseValue(char first) {
        const auto offset = static_cast<uint32_t>(entry.string.text - names.Pool());
        entry.string = {offset, 1, {first, '\0'}};
    }

    // A block in the middle of the pool cannot be given back, but it can be taken up again.
    void LeaveBlock() {
        if (IsInValue()) return;
        entry.hasOldText = !IsLast() || Failed(names.SetPoolUsed(nameEnd));
    }

    NameTable& names;
    VarEntry& entry;
    uint32_t nameEnd;
};

// The notes of ForgetTextLengths(), in a few places that variables share by their numbers. A note
// counts while the epoch is the one it was made in.
struct LengthNote {
    uint32_t tableId = 0;
    EntryNumber entry = kNoEntry;
    const char* text = nullptr;
    size_t length = 0;
    uint32_t epoch = 0;
};

constexpr size_t kLengthNotes = 64;
std::array<LengthNote, kLengthNotes> g_LengthNotes;
std::atomic<uint32_t> g_LengthEpoch = 1;
const DWORD g_NotingThread = GetCurrentThreadId();

bool NotesCount() { return g_RunningThreadMask == 0 && GetCurrentThreadId() == g_NotingThread; }

LengthNote& NoteOf(VarRef variable) {
    return g_LengthNotes[(variable.Table()->Id() * 31 + variable.Index()) % kLengthNotes];
}

bool IsNoteOf(const LengthNote& note, VarRef variable) {
    return note.entry == variable.Index() && note.tableId == variable.Table()->Id();
}

// The text must be the variable's: a plain string's or a BigString's.
void NoteLength(VarRef variable, const char* text, size_t length) {
    if (!NotesCount()) return ForgetTextLengths();
    NoteOf(variable) = {variable.Table()->Id(), variable.Index(), text, length, g_LengthEpoch};
}

std::optional<size_t> KnownLength(VarRef variable, const char* text, size_t capacity) {
    if (!NotesCount()) return std::nullopt;
    const LengthNote& note = NoteOf(variable);
    if (!IsNoteOf(note, variable) || note.text != text || note.epoch != g_LengthEpoch) {
        return std::nullopt;
    }
    if (note.length > capacity || text[note.length] != '\0') return std::nullopt;
    return note.length;
}

// Makes the variable a number that owns nothing.
void ReleaseValue(VarRef variable) {
    VarEntry& entry = *variable.Entry();
    if (entry.kind == VarKind::String) {
        variable.ForgetLength();
        StringPlace(variable).LeaveBlock();
    }
    if (entry.kind == VarKind::Object) VectFree(*variable.Holder());  // Forgets its length.
    entry.kind = VarKind::Number;
    entry.number = 0;
}

void InstallBlock(VarRef variable, VectorPtr block) {
    ReleaseValue(variable);
    variable.Entry()->kind = VarKind::Object;
    variable.Entry()->vector = block.Release();
}

void MakeString(VarRef variable) {
    ReleaseValue(variable);
    variable.ForgetLength();  // Its place may have held a text that was noted, and then removed.
    StringPlace place(variable);
    place.entry.kind = VarKind::String;
    place.entry.hasOldText ? place.UseBlockBehindName() : place.UseValue('\0');
    place.entry.hasOldText = false;
}

std::string_view BytesAsText(const VectorBlock* block) {
    if (!block) return {};
    return {block->Data<char>(), StrLenLimit(block->Data<char>(), block->DataCapacity() - 1)};
}

// A text at the end of the pool grows where it is; the pool itself grows by half its size, so
// appending to such a text costs the same however long it is. Anywhere else the text moves behind
// the pool's last name, with some room to spare.
Error GrowPlainString(VarRef variable, size_t length) {
    const StringPlace old(variable);
    const uint32_t oldOffset = old.entry.string.offset;
    const size_t oldCapacity = old.Capacity();
    size_t capacity = length;
    if (old.IsLast()) {
        if (old.IsInValue()) capacity = std::max(length, kFirstCapacity);
        RETURN_IF_FAILED(old.names.SetPoolUsed(old.nameEnd + TextBlockSize(capacity)));
    } else {
        capacity = std::min(length + kSpareCapacity, kMaxStringCapacity);
        RETURN_IF_FAILED(old.names.Relocate(variable.Index(), kPrefix, TextBlockSize(capacity)));
    }
    StringPlace grown(variable);
    grown.UseBlockBehindName(capacity);
    grown.entry.hasOldText = false;

    // The old bytes are still there: the pool keeps what it moves, and a move leaves them behind.
    char* const text = grown.names.Pool() + grown.entry.string.offset;
    const char* const before = grown.names.Pool() + oldOffset;
    if (text != before) std::memcpy(text, before, oldCapacity);
    std::memset(text + oldCapacity, 0, capacity - oldCapacity);
    return Error::None;
}

Error GrowBigString(VectorBlock*& block, size_t length) {
    if (length >= kMaxVectorCount) return Error::StringOverflow;

    // The text may have been written past the bytes in use, and only those are kept.
    const int64_t count = block->count;
    block->bytesUsed = std::max<int64_t>(block->bytesUsed, BytesAsText(block).size());
    const Error error = VectAlloc(block, length + 1, ElemType::UInt8, VectOption::Keep);
    block->count = block->bytesUsed = count;
    return Failed(error) ? Error::OutOfMemory : Error::None;
}

// The position is 0 or the text's length: no NUL lies before it.
Error WriteTextAt(VarRef variable, size_t position, std::string_view text) {
    std::string copy;
    if (!variable.HasText() || variable.Capacity() < position + text.size()) {
        text = copy = text;  // It may lie in what is about to move.
        if (!variable.HasText()) MakeString(variable);
        RETURN_IF_FAILED(variable.GrowStringVar(position + text.size()));
    }
    char* const bytes = variable.Text();
    std::memmove(bytes + position, text.data(), text.size());
    variable.SetLength(position + text.size());
    if (text.find('\0') == std::string_view::npos) {
        NoteLength(variable, bytes, position + text.size());
    }
    return Error::None;
}

}  // namespace

std::string_view VarRef::Name() const { return Exists() ? Table()->Names().Name(entry_) : ""; }

void VarRef::SetNumber(double value) const {
    VarEntry* entry = Entry();
    if (!entry) return;
    if (entry->kind != VarKind::Number) ReleaseValue(*this);
    entry->number = value;
}

VectorBlock** VarRef::Holder() const {
    if (Kind() != VarKind::Object) return nullptr;
    ForgetLength();
    return reinterpret_cast<VectorBlock**>(Entry());
}

bool VarRef::IsBigString() const {
    const VectorBlock* block = Vector();
    return block && block->elemType == ElemType::UInt8 && block->IsBigString();
}

char* VarRef::Text() const {
    ForgetLength();
    return TextBytes();
}

const char* VarRef::TextToRead() const { return TextBytes(); }

char* VarRef::TextBytes() const {
    if (Kind() == VarKind::String) return Table()->Names().Pool() + Entry()->string.offset;
    if (IsBigString()) return Vector()->Data<char>();
    static char nowhere;
    nowhere = '\0';
    return &nowhere;
}

size_t VarRef::Capacity() const {
    if (Kind() == VarKind::String) return LoadUnaligned<uint16_t>(TextBytes() - kCapacityBytes);
    return IsBigString() ? Vector()->DataCapacity() - 1 : 0;
}

size_t VarRef::Length() const {
    const char* const text = TextBytes();
    const size_t capacity = Capacity();
    if (!HasText()) return 0;
    if (const std::optional<size_t> known = KnownLength(*this, text, capacity)) return *known;
    const size_t length = StrLenLimit(text, capacity);
    NoteLength(*this, text, length);
    return length;
}

Error VarRef::GrowStringVar(size_t length) const {
    if (!HasText()) return Error::StringOverflow;
    if (length <= Capacity()) return Error::None;
    if (IsBigString()) return GrowBigString(*Holder(), length);
    return length > kMaxStringCapacity ? MakeBigString(length) : GrowPlainString(*this, length);
}

void VarRef::SetLength(size_t length) const {
    length = std::min(length, Capacity());
    Text()[length] = '\0';  // What the caller wrote may hold a NUL.
    if (!IsBigString()) return;
    VectorBlock& block = *Vector();
    block.count = block.bytesUsed = block.cols = static_cast<int64_t>(length);
}

void VarRef::ForgetLength() const {
    if (!NotesCount()) return ForgetTextLengths();
    if (!Exists()) return;
    if (LengthNote& note = NoteOf(*this); IsNoteOf(note, *this)) note.entry = kNoEntry;
}

void ForgetTextLengths() { ++g_LengthEpoch; }

Error VarRef::SetText(std::string_view text) const {
    return Exists() ? WriteTextAt(*this, 0, text) : Error::None;
}

bool VarRef::HasFreshRoomFor(size_t length) const {
    const VarTable* table = Table();
    return table && length <= kMaxStringCapacity &&
           table->TextRoom(entry_) == std::max(length, kFirstCapacity);
}

// What SetText would leave in that room, but for the length notes, which it would forget more
// often on the way.
void VarRef::TakeTextAsFresh(std::string_view text) const {
    VarEntry& entry = *Entry();
    entry.string = {entry.string.offset, 0, {}};
    entry.hasOldText = entry.permanent = entry.global = false;
    char* const bytes = Table()->Names().Pool() + entry.string.offset;
    const size_t room = LoadUnaligned<uint16_t>(bytes - kCapacityBytes);
    std::memmove(bytes, text.data(), text.size());
    std::memset(bytes + text.size(), 0, room - text.size() + 1);
    if (text.find('\0') == std::string_view::npos) {
        NoteLength(*this, bytes, text.size());
    } else {
        ForgetLength();
    }
}

// The text ends at its first NUL, wherever a write through its address has put one. The note of
// its length keeps appends to a text that nothing else has touched from measuring it again.
Error VarRef::AppendText(std::string_view text) const {
    if (!Exists()) return Error::None;
    return WriteTextAt(*this, Length(), text);
}

Error VarRef::ChangeVarKind(VarKind kind) const {
    const VarEntry* entry = Entry();
    if (!entry) return Error::WrongParameterType;
    if (entry->kind == kind) return Error::None;

    if (kind == VarKind::Object) {
        VectorPtr placeholder;
        if (Failed(VectAllocPlaceholder(placeholder.Holder()))) return Error::CannotCreateVector;
        InstallBlock(*this, std::move(placeholder));
    } else if (kind == VarKind::String) {
        if (entry->kind == VarKind::Object && entry->hasOldText) return MakePlainString();
        MakeString(*this);
    } else {
        ReleaseValue(*this);
        Entry()->kind = kind;
    }
    return Error::None;
}

Error VarRef::MakeBigString(size_t capacity) const {
    if (IsBigString()) return GrowStringVar(capacity);
    if (!Exists()) return Error::WrongParameterType;
    if (capacity >= kMaxVectorCount) return Error::StringOverflow;

    const size_t length = Length();
    ForgetLength();
    VectorPtr block;
    if (Failed(VectAlloc(block.Holder(), std::max(capacity, length) + 1, ElemType::UInt8))) {
        return Error::OutOfMemory;
    }
    std::memcpy(block->Data(), TextBytes(), length);
    block->flags = VectFlag::BigString;
    block->cols = static_cast<int64_t>(length);
    InstallBlock(*this, std::move(block));
    return Error::None;
}

Error VarRef::MakePlainString() const {
    if (Kind() != VarKind::Object) return ChangeVarKind(VarKind::String);
    const std::string text(BytesAsText(Vector()));
    if (IsBigString() && text.size() > kMaxStringCapacity) return Error::None;
    MakeString(*this);
    return SetText(text);
}

Error VarRef::ShrinkToOneCharacter() const {
    if (!Exists()) return Error::WrongParameterType;
    const char first = *TextBytes();
    ReleaseValue(*this);
    ForgetLength();
    Entry()->kind = VarKind::String;
    StringPlace(*this).UseValue(first);
    return Error::None;
}

void* VarRef::Address() const {
    switch (Kind()) {
        case VarKind::String: return Text();
        case VarKind::Object: return Vector() ? Vector()->Data() : nullptr;
        default: return Entry();
    }
}

// VarTable::Add stands here, beside the rest that knows how a text is laid out.
VarRef VarTable::Add(std::string_view name, VarKind kind, std::optional<uint32_t> hash) {
    const SharedGrowthLock growing;
    if (IsFull()) return {};
    if (names_->IsCrowded() && Failed(names_->Grow())) return {};

    const uint32_t tail = kind == VarKind::String ? TextBlockSize(kFirstCapacity) : 0;
    const VarRef variable = (*this)[names_->Append(name, kPrefix, tail, hash)];
    if (!variable) return {};

    NoteDeclaration(name);
    // Its number may have belonged to a text that was noted, and then removed. Any other kind
    // forgets when it becomes a text.
    if (kind == VarKind::String) variable.ForgetLength();
    variable.Entry()->kind = kind;
    if (kind == VarKind::String) StringPlace(variable).UseBlockBehindName(kFirstCapacity);
    if (kind == VarKind::Object && Failed(VectAllocPlaceholder(*variable.Holder()))) {
        variable.Entry()->kind = VarKind::Declared;
        return {};
    }
    return variable;
}

VarRef VarTable::WakeResting(std::string_view name, VarKind kind, uint32_t hash) {
    if (kind != VarKind::Declared && kind != VarKind::Number) return {};
    const SharedGrowthLock growing;
    // Add would grow a crowded table first, which is then left to it.
    if (IsFull() || names_->IsCrowded()) return {};
    const EntryNumber entry = names_->Wake(name, kPrefix, hash);
    if (entry == kNoEntry) return {};
    NoteDeclaration(name);
    EntryAt(entry)->kind = kind;
    return (*this)[entry];
}

size_t VarTable::TextRoom(EntryNumber entry) const {
    const VarEntry* variable = EntryAt(entry);
    if (!variable || variable->kind != VarKind::String) return 0;
    const uint32_t nameEnd = names_->NameOffset(entry) + names_->Name(entry).size() + 1;
    if (variable->string.offset != nameEnd + kCapacityBytes) return 0;
    return LoadUnaligned<uint16_t>(names_->Pool() + nameEnd);
}

uint32_t VarTable::TextRoomEnd(EntryNumber entry, uint32_t nameEnd) const {
    const size_t room = TextRoom(entry);
    return room ? nameEnd + TextBlockSize(room) : 0;
}
