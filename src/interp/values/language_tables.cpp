#include "interp/values/language_tables.h"

#include <cstring>
#include <vector>

#include "interp/values/name_table.h"
#include "platform/system/resource.h"

namespace {

constexpr uint32_t kKeywordCapacity = 720;
constexpr uint32_t kSysVarCapacity = 300;
constexpr uint32_t kBuckets = 503;
constexpr uint16_t kEndMark = 0xFFFF;

std::unique_ptr<NameTable> g_KeywordTable;
std::unique_ptr<NameTable> g_StatVarTable;
std::vector<Signature> g_Signatures;         // By command number.
std::vector<uint16_t> g_CommandOfSignature;  // By the place of its text in the pool; 0 for none.
const Signature kNoSignature{};

// The resource becomes the table's pool as it is: a number before each name, and behind it the
// signature if a record has two texts. Number 0 stands for the next free one.
std::unique_ptr<NameTable> LoadNameTableResource(const char* name, uint32_t capacity,
                                                 int textsPerRecord) {
    const auto resource = FindRcData(name);
    if (!resource) return nullptr;
    const auto size = static_cast<uint32_t>(resource->size());
    auto table = NameTable::Create({capacity, size + 1, kBuckets});
    if (!table) return nullptr;
    char* const pool = table->Pool();
    std::memcpy(pool, resource->data(), size);

    for (uint32_t at = 0; at + sizeof kEndMark <= size;) {
        const auto number = LoadUnaligned<uint16_t>(pool + at);
        if (number == kEndMark) return table;
        at += sizeof number;
        if (Failed(table->Adopt(at, number ? number : table->Highest() + 1))) break;
        for (int text = 0; text < textsPerRecord && at < size; ++text) {
            at += std::strlen(pool + at) + 1;
        }
    }
    return nullptr;
}

size_t PlaceInPool(std::string_view text) {
    return reinterpret_cast<uintptr_t>(text.data()) -
           reinterpret_cast<uintptr_t>(g_KeywordTable->Pool());
}

void ReadSignatures() {
    g_Signatures.resize(kKeywordCapacity);
    g_CommandOfSignature.assign(g_KeywordTable->PoolSize(), 0);
    for (uint32_t number = 0; number < kKeywordCapacity; ++number) {
        const std::string_view text = KeywordSignature(static_cast<Command>(number));
        g_Signatures[number] = Signature(text);
        if (g_KeywordTable->Contains(number)) g_CommandOfSignature[PlaceInPool(text)] = number;
    }
}

}  // namespace

Error LoadLanguageTables() {
    if (!g_KeywordTable) g_KeywordTable = LoadNameTableResource("MaKoLi", kKeywordCapacity, 2);
    if (!g_StatVarTable) g_StatVarTable = LoadNameTableResource("StatVarLi", kSysVarCapacity, 1);
    if (g_KeywordTable && g_Signatures.empty()) ReadSignatures();
    return g_KeywordTable && g_StatVarTable ? Error::None : Error::Internal;
}

Command FindKeyword(std::string_view name) {
    return static_cast<Command>(g_KeywordTable->Find(name));
}

SysVar FindSysVar(std::string_view name) { return static_cast<SysVar>(g_StatVarTable->Find(name)); }

std::string_view KeywordName(Command command) {
    return g_KeywordTable->Name(static_cast<EntryNumber>(command));
}

std::string_view KeywordSignature(Command command) {
    if (!g_KeywordTable->Contains(static_cast<EntryNumber>(command))) return "";
    const std::string_view name = KeywordName(command);
    return name.data() + name.size() + 1;
}

const Signature& BuiltinSignature(Command command) {
    const auto number = static_cast<size_t>(command);
    return number < g_Signatures.size() ? g_Signatures[number] : kNoSignature;
}

const Signature* FindBuiltinSignature(std::string_view text) {
    if (g_CommandOfSignature.empty()) return nullptr;
    const size_t place = PlaceInPool(text);
    if (place >= g_CommandOfSignature.size()) return nullptr;
    const Signature& found = g_Signatures[g_CommandOfSignature[place]];
    const bool isThis = found.Text().data() == text.data() && found.Text().size() == text.size();
    return isThis && g_CommandOfSignature[place] != 0 ? &found : nullptr;
}

std::string_view SysVarName(SysVar variable) {
    return g_StatVarTable->Name(static_cast<EntryNumber>(variable));
}
