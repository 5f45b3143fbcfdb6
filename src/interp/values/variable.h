// Variables, and the tables that hold them.
//
// A variable is an entry of a name table: eight bytes of value and a type byte lie in front of its
// name, and a string's text lies behind it. Macros take addresses inside these pools, and pools
// move as they grow, so everything else names a variable by a VarRef: two small numbers that stay
// good for as long as the variable exists, and name nothing afterwards.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/error.h"
#include "interp/values/name_table.h"
#include "interp/values/vector.h"

enum class VarKind : uint8_t {
    None = 0,
    Number = 1,
    String = 2,
    Object = 3,     // Owns a vector block: a vector, matrix, BigString or Hn number.
    Reference = 5,  // A parameter that stands for another variable.
    Declared = 6,   // Takes the kind of its first use.
};

class VarTable;
struct VarEntry;

// A longer text turns its variable into a BigString.
constexpr size_t kMaxStringCapacity = 32767;

class VarRef {
public:
    constexpr VarRef() = default;
    constexpr VarRef(uint32_t tableId, EntryNumber entry) : tableId_(tableId), entry_(entry) {}

    // Whether a variable was ever named. Exists() tells whether it is still there.
    explicit constexpr operator bool() const { return entry_ != kNoEntry; }
    friend constexpr bool operator==(VarRef, VarRef) = default;

    // A variable that is gone has kind None, reads as 0 or as the empty text, and ignores writes.
    bool Exists() const { return Entry() != nullptr; }
    VarKind Kind() const;
    std::string_view Name() const;
    VarTable* Table() const;
    EntryNumber Index() const { return entry_; }

    // Null if the variable is gone. Good until the next variable is made or a string grows.
    VarEntry* Entry() const;

    // Numbers.
    double GetNumber() const;
    void SetNumber(double value) const;  // Makes the variable a number if it is not one.

    // Objects. Null for any other kind; the holder is good as long as Entry() is. The holder is
    // for writing: a BigString's length is measured again afterwards.
    VectorBlock* Vector() const;
    VectorBlock** Holder() const;

    // Texts: these treat strings and BigStrings alike. A text ends in a NUL, is writable up to its
    // capacity, and moves when it grows.
    bool IsBigString() const;
    bool HasText() const { return Kind() == VarKind::String || IsBigString(); }
    char* Text() const;  // For writing: the text's length is measured again afterwards.
    const char* TextToRead() const;
    size_t Capacity() const;
    size_t Length() const;

    // Makes room for so many characters and keeps the text. On failure nothing has changed.
    Error GrowStringVar(size_t length) const;

    // Ends the text after `length` characters, which the caller has written into Text().
    void SetLength(size_t length) const;

    // After the text was written through Text() behind a call of Length().
    void ForgetLength() const;

    // These make the variable a string if it has no text. The source may be its own text.
    Error SetText(std::string_view text) const;
    Error AppendText(std::string_view text) const;

    // A string parameter that a frame keeps for the next call lies where a fresh one would, and
    // takes its new text there if it has just the room that a fresh string given that text would
    // get. The rest of the room is zeroed then, as it is in a fresh string.
    bool HasFreshRoomFor(size_t length) const;
    void TakeTextAsFresh(std::string_view text) const;

    // Turns the variable into a number (0), a string (empty, or the text it once had) or an object
    // (a placeholder block), unless it is one. Its name, number and marks stay.
    Error ChangeVarKind(VarKind kind) const;

    // The forms that StrDef asks for. All keep the text, the last only its first character.
    Error MakeBigString(size_t capacity) const;
    Error MakePlainString() const;
    Error ShrinkToOneCharacter() const;

    // The address that a macro knows it by: of the double, the text or the block's data.
    void* Address() const;

private:
    char* TextBytes() const;

    uint32_t tableId_ = 0;
    EntryNumber entry_ = kNoEntry;
};

// The length of a text, plain or BigString, is where its first NUL lies, and measuring a long one
// for every append, range or subscript would cost the square of its length. So the writers of
// texts note the lengths they leave, Length() notes what it measures, and both trust a note for as
// long as nothing else can have written into the text: memory commands, libraries, dialogs and RPC
// clients write through addresses. Every built-in that is not known to leave texts alone
// therefore forgets all notes before and after it runs, and so does every library call and every
// message that the pump dispatches. Notes count on the interpreter thread alone, and not while
// macro threads run; a thread forgets them as it ends. Any thread may call this.
void ForgetTextLengths();

#pragma pack(push, 1)
struct VarEntry {
    // Where a string's text lies, with room for the text itself while it is that short.
    struct TextSlot {
        uint32_t offset;
        uint16_t capacity;
        char text[2];
    };

    union {
        double number;
        TextSlot string;
        VectorBlock* vector;
        uint64_t bits;  // Of a reference: the VarRef of its target.
    };
    VarKind kind : 4;
    bool hasOldText : 1;  // The text from when it was a string still lies behind the name.
    bool : 1;
    bool permanent : 1;
    bool global : 1;

    uint8_t TypeByte() const { return reinterpret_cast<const uint8_t*>(this)[sizeof bits]; }
    char* Name() { return reinterpret_cast<char*>(this + 1); }
};
#pragma pack(pop)
static_assert(sizeof(VarEntry) == 9);

// Where a table stands in the run, which VarType reports.
enum class TableRole { Locals, Frame, Members, Globals };

// Owns its variables, and with them their blocks.
class VarTable {
public:
    // `roleIndex` is the call level of a frame or the slot of an object. Null without memory.
    static std::shared_ptr<VarTable> Create(TableRole role, int roleIndex, TableSize size,
                                            Flags<TableFlag> flags = {});
    VarTable(const VarTable&) = delete;
    VarTable& operator=(const VarTable&) = delete;
    ~VarTable();

    uint32_t Id() const { return id_; }
    TableRole Role() const { return role_; }
    int RoleIndex() const { return roleIndex_; }
    NameTable& Names() const { return *names_; }

    // Variables are numbered from 1 to Count(), in the order in which they were made.
    EntryNumber Count() const { return names_->Highest(); }
    VarRef operator[](EntryNumber entry) const { return {id_, entry}; }

    // Null if there is no such variable.
    VarEntry* EntryAt(EntryNumber entry) const {
        const uint32_t offset = names_->NameOffset(entry);
        return offset ? reinterpret_cast<VarEntry*>(names_->Pool() + offset) - 1 : nullptr;
    }

    // Both give an empty reference when they fail.
    VarRef Find(std::string_view name) const { return Find(name, NameTable::Hash(name)); }
    VarRef Find(std::string_view name, uint32_t hash) const {
        return {id_, names_->Find(name, hash)};
    }
    VarRef Add(std::string_view name, VarKind kind, std::optional<uint32_t> hash = std::nullopt);

    // The variables behind `last` rest, and the pool ends at `end`: see NameTable::Rest. They must
    // be numbers or declared, and lie as Add made them.
    bool Rest(EntryNumber last, uint32_t end) { return names_->Rest(last, end, sizeof(VarEntry)); }

    // The next resting variable, if it rests under exactly this name, made the new variable that
    // Add would make of it, and in the same place; else an empty reference. Only numbers and
    // declared variables wake: Add gives others room that resting variables do not have.
    VarRef Wake(std::string_view name, VarKind kind, uint32_t hash) {
        return names_->HasResting() ? WakeResting(name, kind, hash) : VarRef();
    }

    // Where the variable ends, if it begins at `start` and holds what Add and a first assignment
    // left there: its value and name, and for a string the room of its text, right behind the
    // name. 0 if it does not.
    uint32_t EndIfAt(EntryNumber entry, uint32_t start) const {
        const uint32_t nameOffset = names_->NameOffset(entry);
        if (nameOffset == 0 || nameOffset != start + sizeof(VarEntry)) return 0;
        const auto nameEnd = static_cast<uint32_t>(nameOffset + names_->Name(entry).size() + 1);
        return EntryAt(entry)->kind == VarKind::String ? TextRoomEnd(entry, nameEnd) : nameEnd;
    }

    // The capacity of a string whose text lies right behind its name, or 0.
    size_t TextRoom(EntryNumber entry) const;

    // The most that a frame or an object can hold: a reference word has 14 bits for them.
    static constexpr EntryNumber kMaxMembers = 0x3FFF;

    // Deletes all variables.
    void Clear();

    // Deletes all variables and starts again with other dimensions. Old references stay dead.
    Error Recreate(TableSize size, Flags<TableFlag> flags);

    // Whether a number in any table but `except` has exactly these bits. The variables of calls
    // may be left out.
    static bool AnyHolds(double handle, const VarTable* except, bool framesToo = true);

private:
    friend class VarRef;

    // An id is a place in `live_` and, above that, a count of how often the place was taken.
    static constexpr uint32_t kMaxTables = 0x10000;
    static inline std::array<VarTable*, kMaxTables> live_{};

    VarTable(TableRole role, int roleIndex) : role_(role), roleIndex_(roleIndex) {}
    bool IsFull() const {
        return role_ != TableRole::Locals && role_ != TableRole::Globals && Count() >= kMaxMembers;
    }
    VarRef WakeResting(std::string_view name, VarKind kind, uint32_t hash);
    uint32_t TextRoomEnd(EntryNumber entry, uint32_t nameEnd) const;
    bool Enrol();
    void Withdraw();
    void FreeBlocks();

    uint32_t id_ = 0;
    std::unique_ptr<NameTable> names_;
    TableRole role_;
    int roleIndex_;
};

// The variables that describe external functions have names that begin like this. Until one has
// been made in a run, no call of that run needs to look for them.
constexpr std::string_view kDeclarationPrefix = "Fn_";

// Whether such a variable has been made since the run began: while not, repeated lines keep their
// calls. It lives here, beside the tables that make the variables, and lasts as long as the run,
// whose start (PrepareRun) clears it. A macro thread may set it too.
inline std::atomic<bool> g_RunHasDeclarations = false;

// The word by which macros know a variable (VarType 0x100): its number, and for a member or a
// Local variable the number of its table as well.
constexpr uint32_t kWordHasTable = 1 << 29;
constexpr int kWordTableShift = 14;
constexpr uint32_t kWordTableMask = kWordHasTable - (1 << kWordTableShift);
constexpr uint32_t kFirstFrameTable = 30719;  // Deeper call levels count down from here.
uint32_t ReferenceWord(VarRef variable);

inline VarTable* VarRef::Table() const {
    VarTable* table = VarTable::live_[tableId_ % VarTable::kMaxTables];
    return table && table->id_ == tableId_ ? table : nullptr;
}

inline VarEntry* VarRef::Entry() const {
    const VarTable* table = Table();
    return table ? table->EntryAt(entry_) : nullptr;
}

inline VarKind VarRef::Kind() const {
    const VarEntry* entry = Entry();
    return entry ? entry->kind : VarKind::None;
}

inline double VarRef::GetNumber() const {
    const VarEntry* entry = Entry();
    return entry && entry->kind == VarKind::Number ? entry->number : 0;
}

inline VectorBlock* VarRef::Vector() const {
    const VarEntry* entry = Entry();
    return entry && entry->kind == VarKind::Object ? entry->vector : nullptr;
}
