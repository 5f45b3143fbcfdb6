// The look-ups of a name table.
#include "interp/values/name_table.h"

#include "algorithms/text/rtf.h"
#include "algorithms/text/rtf_match.h"

namespace {

// Whether the text, which is at least as long as the item, begins with it. Unlike a name, an item
// of a list has no case above 0x7F.
bool BeginsWith(const char* text, std::string_view item, const NameSearch& search) {
    for (const uint8_t wanted : item) {
        const uint8_t c = *text++;
        const bool folds = !search.caseSensitive && c >= 'A' && c <= 0x7F;
        if (c != wanted && !(folds && (c ^ wanted) == kCaseBit)) return false;
    }
    return true;
}

}  // namespace

EntryNumber NameTable::Find(std::string_view name, uint32_t hash) const {
    const HashChains& byName = NameIndex();
    for (uint32_t at = byName.First(hash); at; at = byName.Next(at)) {
        const Node& node = nodes_[at];
        if (node.hash != hash || node.entry > highest_) continue;  // It may rest.
        const std::string_view stored(Pool() + entries_[node.entry].offset, node.length);
        if (MatchNameNoCase(name, stored)) return node.entry;
    }
    return kNoEntry;
}

EntryNumber NameTable::FindEqual(std::string_view text, NameSearch search) const {
    if (text.empty()) return kNoEntry;
    const HashChains& byName = NameIndex();
    for (uint32_t at = byName.First(Hash(text)); at; at = byName.Next(at)) {
        const Node& node = nodes_[at];
        if (node.length != text.size() || node.entry > highest_) continue;
        if (!BeginsWith(text.data(), Name(node.entry), search)) continue;
        if (search.skip-- == 0) return node.entry;
    }
    return kNoEntry;
}

std::optional<NameMatch> NameTable::Match(std::string_view text, NameSearch search,
                                          size_t positions) const {
    if (!searchesInside_ || flags_.Has(TableFlag::WholeTextOnly)) {
        text = text.substr(0, text.find('\0'));
        const EntryNumber entry = FindEqual(text, search);
        if (entry == kNoEntry) return std::nullopt;
        return NameMatch{entry, 0, text.size()};
    }
    if (positions == 0 || positions > text.size()) positions = text.size();
    for (size_t offset = 0; offset < positions; ++offset) {
        auto match = MatchAtStart(text.substr(offset), search);
        if (!match && flags_.Has(TableFlag::OneLetterNames)) {
            match = MatchAtStart(text.substr(offset, 1), search);
        }
        if (match) return NameMatch{match->entry, offset, match->length};
    }
    return std::nullopt;
}

std::optional<NameMatch> NameTable::MatchRtf(std::string_view rtf, bool caseSensitive) const {
    for (size_t offset = 0; offset < rtf.size(); ++offset) {
        const auto match = MatchRtfAtStart(rtf.substr(offset), caseSensitive);
        if (match) return NameMatch{match->entry, offset, match->length};
    }
    return std::nullopt;
}

std::optional<NameMatch> NameTable::MatchRtfAtStart(std::string_view rtf,
                                                    bool caseSensitive) const {
    std::optional<NameMatch> best;
    const auto keepLongest = [&](EntryNumber entry) {
        const auto length = RtfStartsWith(rtf, Name(entry), caseSensitive);
        if (length > (best ? best->length : 0)) best = NameMatch{entry, 0, *length};
        return true;
    };
    size_t at = 0;
    const char first = RtfNextChar(rtf, at).value_or('\0');
    ForEachCandidate(first, RtfNextChar(rtf, at).value_or('\0'), keepLongest);
    if (!best && flags_.Has(TableFlag::OneLetterNames)) ForEachCandidate(first, '\0', keepLongest);
    return best;
}

// The name that equals the text, or else the longest one that the text begins with.
std::optional<NameMatch> NameTable::MatchAtStart(std::string_view text, NameSearch& search) const {
    const auto at = [&](size_t index) { return index < text.size() ? text[index] : '\0'; };
    std::optional<NameMatch> best;
    ForEachCandidate(at(0), at(1), [&](EntryNumber entry) {
        const std::string_view name = Name(entry);
        if (name.size() <= (best ? best->length : 0) || name.size() > text.size()) return true;
        if (!BeginsWith(text.data(), name, search)) return true;
        const bool isWholeText = at(name.size()) == '\0';
        if (isWholeText && search.skip > 0) {
            --search.skip;
            return true;
        }
        best = NameMatch{entry, 0, name.size()};
        return !isWholeText;
    });
    return best;
}

// The first character without its case, and the place of the second in the alphabet.
uint32_t NameTable::TwoLetterHash(char first, char second) {
    return first ? (first & 0x5F) << 5 | (second & 0x1F) : 0;
}
