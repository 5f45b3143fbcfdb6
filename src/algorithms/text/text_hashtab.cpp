/*
 * Fills a hash table with places in the text and finds phrases through it. Both sides derive
 * hashing, step and probe limit from the table's size and entry 0, so these must not change in
 * between. Storing walks the text by steps and puts each gram's place into a free entry of its
 * chain. Searching takes grams from the phrase, follows their chains, goes back to where the
 * phrase would begin and compares there. Chains that lost a place are tried only if the others
 * neither found the phrase nor ruled it out.
 */
#include "algorithms/text/text_hashtab.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "base/bytes.h"

namespace {

constexpr size_t kGramLength = 4;
constexpr uint32_t kOverflowed = 0x80000000;
constexpr std::string_view kLineEnds = "\r\n";

using Gram = uint32_t;  // The first character is its lowest byte.

// What follows from a table's size and options.
class Layout {
public:
    // The slots are an odd number and leave out entry 0: 6 entries give 5 slots, 5 entries give 3.
    explicit Layout(std::span<const uint32_t> table)
        : options_(table[0]), slots_((table.size() - 2) | 1) {}

    size_t Step() const { return kGramLength - (options_ >> kStepShift) % kGramLength; }

    size_t MaxProbes() const {
        const auto limit = static_cast<uint16_t>(options_);
        // The cap keeps the probes from coming round to the home again in a small table.
        return std::min<size_t>(limit ? limit : kDefaultChainLimit, slots_);
    }

    Spacing GramSpacing() const {
        if (options_ & kNoPunctuation) return Spacing::NoPunctuation;
        return options_ & kNoBlanks ? Spacing::NoBlanks : Spacing::SingleBlanks;
    }

    // The entry that a probe looks at; probe 0 is the gram's home.
    size_t Slot(Gram gram, size_t probe) const {
        // The product wraps at 32 bits, and the final + 1 keeps entry 0 out of reach.
        return (gram * kHashFactor % slots_ + probe) % slots_ + 1;
    }

private:
    static constexpr uint32_t kDefaultChainLimit = 100;
    static constexpr int kStepShift = 16;
    static constexpr uint32_t kNoBlanks = 1 << 19;
    static constexpr uint32_t kNoPunctuation = 1 << 20;
    static constexpr uint32_t kHashFactor = 2060844179;

    uint32_t options_;
    size_t slots_;
};

// `at` is a copy, so the caller's place stays put while Read advances it. The characters "abcd"
// give 0x64636261, as a little-endian load of them does in WalkChains.
Gram GramAt(const NormalForm& form, size_t at) {
    Gram gram = 0;
    for (size_t k = 0; k < kGramLength; ++k) gram |= Gram{uint8_t(form.Read(at))} << 8 * k;
    return gram;
}

class TableWriter {
public:
    explicit TableWriter(std::span<uint32_t> table)
        : table_(table), layout_(table), chainLengths_(table.size()) {}

    // Probes below the chain's length are known to be full, since each store fills the first free
    // entry from there on. So a chain has no gap, and WalkChain may stop at the first zero.
    bool Store(Gram gram, size_t position) {
        const size_t home = layout_.Slot(gram, 0);
        if (table_[home] & kOverflowed) return false;
        for (size_t probe = chainLengths_[home]; probe < layout_.MaxProbes(); ++probe) {
            uint32_t& entry = table_[layout_.Slot(gram, probe)];
            if (entry != 0) continue;
            entry = static_cast<uint32_t>(position);
            ++chainLengths_[home];
            return true;
        }
        // No entry within the limit was free, so the home already holds a place and only gains the
        // bit. Later grams of this home are lost at once.
        table_[home] |= kOverflowed;
        return false;
    }

private:
    std::span<uint32_t> table_;
    Layout layout_;
    std::vector<uint16_t> chainLengths_;
};

// Passes over empty lines too. Without a further line it gives the text's size, which ends the
// caller's loop.
size_t StartOfNextLine(std::string_view text, size_t at) {
    return std::min(text.find_first_not_of(kLineEnds, text.find_first_of(kLineEnds, at)),
                    text.size());
}

class PhraseFinder {
public:
    PhraseFinder(std::string_view text, std::string_view phrase, std::span<const uint32_t> table,
                 SearchRange range, Spacing spacing)
        : text_(text),
          table_(table),
          layout_(table),
          form_(text, layout_.GramSpacing()),
          range_(range),
          spacing_(spacing),
          phrase_(NormalForm(phrase, spacing).Text()),
          grams_(NormalForm(phrase, layout_.GramSpacing()).Text()) {}

    HashtabResult Find() {
        // In the text, a leading "e" may be the second letter of an umlaut.
        const size_t firstGram = grams_.starts_with('e');
        // Each phase needs a gram of its own: with step 4 the phrase must have 7 characters, or 8
        // with a leading "e".
        if (grams_.size() < firstGram + layout_.Step() + kGramLength - 1) return {};

        Confirm(0);  // The one place that a table cannot hold.
        WalkChains(firstGram, Chains::Whole);
        if (!best_ && AreAll(wholePhases_)) return {.position = {}, .isCertain = true};
        if (!best_) WalkChains(firstGram, Chains::Overflowed);
        return {best_, best_ && AreAll(settledPhases_)};
    }

private:
    enum class Chains { Whole, Overflowed };
    using Phases = std::bitset<kGramLength>;

    bool AreAll(Phases phases) const { return phases.count() == layout_.Step(); }

    void WalkChains(size_t offset, Chains which) {
        // Offsets that differ by a multiple of the step share a phase, so a longer phrase gives an
        // unsettled phase another try.
        for (; offset + kGramLength <= grams_.size() && !AreAll(settledPhases_); ++offset) {
            const auto gram = LoadUnaligned<Gram>(&grams_[offset]);
            const bool isWhole = !(table_[layout_.Slot(gram, 0)] & kOverflowed);
            if (isWhole != (which == Chains::Whole)) continue;

            const bool isSettled = WalkChain(gram, offset);
            if (!isWhole) continue;
            wholePhases_.set(offset % layout_.Step());
            if (isSettled) settledPhases_.set(offset % layout_.Step());
        }
    }

    // True if the chain leads to the phrase, or does not have the gram at all.
    bool WalkChain(Gram gram, size_t offset) {
        bool hasGram = false, hasPhrase = false;
        for (size_t probe = 0; probe < layout_.MaxProbes(); ++probe) {
            const size_t position = table_[layout_.Slot(gram, probe)] & ~kOverflowed;
            if (position == 0) break;
            // Chains of other grams run through the same entries, so the text has to tell whose
            // place this is.
            if (GramAt(form_, position) != gram) continue;
            hasGram = true;
            hasPhrase |= ConfirmBefore(position, offset);
        }
        return hasPhrase || !hasGram;
    }

    // The phrase begins `offset` characters before the gram, or with one of the dropped characters
    // on either side of that.
    bool ConfirmBefore(size_t gramPosition, size_t offset) {
        size_t first = form_.NextKept(gramPosition);
        for (; offset > 0; --offset) {
            const auto before = form_.KeptBefore(first);
            if (!before) return false;
            first = *before;
        }
        const auto before = form_.KeptBefore(first);
        const size_t end = form_.NextKept(first + 1);
        for (size_t at = before ? *before + 1 : 0; at < end; ++at) {
            if (Confirm(at)) return true;
        }
        return false;
    }

    bool Confirm(size_t at) {
        // Subtracting avoids the overflow that start + count could have with the default count of
        // SIZE_MAX.
        if (at < range_.start || at - range_.start >= range_.count) return false;
        const NormalForm rest(text_.substr(at), spacing_);
        // The candidate is place 0 of this form and must itself be kept, so no match begins with a
        // dropped character.
        if (!rest.KeptBefore(1) || !rest.EndOfMatch(0, phrase_)) return false;
        best_ = std::min(at, best_.value_or(at));
        return true;
    }

    const std::string_view text_;
    const std::span<const uint32_t> table_;
    const Layout layout_;
    const NormalForm form_;
    const SearchRange range_;
    const Spacing spacing_;
    const std::string phrase_;  // As it is compared.
    const std::string grams_;   // As it is looked up.

    std::optional<size_t> best_;
    Phases wholePhases_;  // A chain that lost nothing was walked for them.
    Phases settledPhases_;
};

}  // namespace

HashtabCounts MakeTextHashtab(std::string_view text, std::span<uint32_t> table, uint32_t options,
                              std::string_view separators) {
    // Has to come first, as Layout and TableWriter read the options from this entry.
    table[0] = options;
    const Layout layout(table);
    const NormalForm form(text, layout.GramSpacing());
    const size_t step = layout.Step();
    TableWriter writer(table);
    HashtabCounts counts;

    // With no separators this is npos, and the whole text is indexed.
    size_t separator = text.find_first_of(separators);
    for (size_t at = 1; at + kGramLength <= text.size();) {
        if (at >= separator) {
            const size_t line = StartOfNextLine(text, separator);
            separator = text.find_first_of(separators, line);
            // Rounds up to a multiple of the step: with step 4, a line at 10 is indexed from 12
            // on.
            at = (line + step - 1) / step * step;
            continue;
        }
        ++(writer.Store(GramAt(form, at), at) ? counts.stored : counts.lost);
        // The step counts characters of the normal form, which may span more bytes of the text.
        for (size_t k = 0; k < step; ++k) form.Read(at);
    }
    return counts;
}

HashtabResult HashtabSearch(std::string_view text, std::string_view phrase,
                            std::span<const uint32_t> table, SearchRange range, Spacing spacing) {
    if (text.empty() || table.size() < kLeastHashtabEntries) return {};
    return PhraseFinder(text, phrase, table, range, spacing).Find();
}
