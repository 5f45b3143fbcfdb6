/*
 * Sorts line numbers by keys that are cut out of the lines beforehand. SortLines has KeyRules
 * unpack the flags and work out the Keys of each listed line, then sorts with IsBefore, which goes
 * on to the next criterion only while the last one was equal. The keys are views, so the text must
 * stay in place during the sort.
 */
#include "algorithms/text/line_order.h"

#include <algorithm>
#include <vector>

#include "base/numbers/number_text.h"

namespace {

constexpr int kKeyLengthShift = 8, kKeyShift = 16, kSecondKeyShift = 24;
constexpr uint32_t kKeyMask = 0x7F;
constexpr uint32_t kFirstOffsetKey = 16;
constexpr int kGroupShift = 24;
constexpr int32_t kRankMask = (1 << kGroupShift) - 1;

// The line from the start of a key on; empty if it does not get that far.
std::string_view FromKey(std::string_view line, uint32_t key) {
    // Key 16 begins at character 0 and key 20 at character 4. The limit matters because substr
    // throws for a start beyond the end.
    if (key >= kFirstOffsetKey) {
        return line.substr(std::min<size_t>(key - kFirstOffsetKey, line.size()));
    }
    // Keys 0 and 1 both give the line from its start; key 3 drops everything through the second
    // tab.
    for (; key > 1; --key) {
        const size_t tab = line.find('\t');
        line.remove_prefix(tab == line.npos ? line.size() : tab + 1);
    }
    return line;
}

// What is compared of a line, worked out once.
struct Keys {
    std::string_view first;
    std::string_view second;
    int32_t number = 0;
    int32_t value = 0;
};

class KeyRules {
public:
    KeyRules(Flags<LineOrder> flags, Collation collation)
        : flags_(flags),
          collation_(collation),
          length_(static_cast<uint8_t>(flags.Bits() >> kKeyLengthShift)),
          key_(flags.Bits() >> kKeyShift & kKeyMask),
          secondKey_(flags.Bits() >> kSecondKeyShift & kKeyMask),
          endsAtTab_(key_ != 0 || flags.Has(LineOrder::KeyEndsAtTab)) {}

    Keys KeysOf(std::string_view line, int32_t value) const {
        // The second key runs to the end of the line: neither the tab nor the length cuts it.
        Keys keys{.first = FromKey(line, key_), .second = FromKey(line, secondKey_)};
        if (endsAtTab_) keys.first = keys.first.substr(0, keys.first.find('\t'));
        // Parsed before the length is applied, so a limit on characters does not shorten the
        // number.
        if (flags_.Has(LineOrder::Numeric)) keys.number = ParseDecimalInt(keys.first).value;
        if (length_ != 0) keys.first = keys.first.substr(0, length_);
        if (flags_.Has(LineOrder::ByValues)) keys.value = value;
        return keys;
    }

    bool IsBefore(const Keys& a, const Keys& b) const {
        // Once the groups differ, comparing the whole values orders them by group: 0x01000009
        // comes before 0x02000005. The shift keeps the sign, so groups from 0x80 on come first.
        if (a.value >> kGroupShift != b.value >> kGroupShift) return a.value < b.value;
        if (const int order = CompareFirst(a, b)) {
            // Only unequal keys are turned round. Equal ones must never count as before each
            // other, or the sort would lose its strict order.
            return (order < 0) != flags_.Has(LineOrder::Descending);
        }
        if (const int order = CompareSecond(a, b)) {
            return (order < 0) != flags_.Has(LineOrder::SecondDescending);
        }
        return (a.value & kRankMask) < (b.value & kRankMask);
    }

private:
    int CompareFirst(const Keys& a, const Keys& b) const {
        if (flags_.Has(LineOrder::Numeric)) return (a.number > b.number) - (a.number < b.number);
        if (flags_.Has(LineOrder::MatchCase)) return a.first.compare(b.first);
        const bool isWholeLine = length_ == 0 && !endsAtTab_;
        return (isWholeLine ? collation_.byLocale : collation_.byCodes)(a.first, b.first);
    }

    int CompareSecond(const Keys& a, const Keys& b) const {
        if (secondKey_ == 0) return 0;
        if (flags_.Has(LineOrder::SecondMatchCase)) return a.second.compare(b.second);
        return collation_.byLocale(a.second, b.second);
    }

    Flags<LineOrder> flags_;
    Collation collation_;
    size_t length_;
    uint32_t key_;
    uint32_t secondKey_;
    bool endsAtTab_;
};

}  // namespace

void SortLines(std::span<int32_t> order, std::span<const std::string_view> lines,
               std::span<const int32_t> values, Flags<LineOrder> flags, Collation collation) {
    const KeyRules rules(flags, collation);
    // Indexed by line number, so every number in `order` must be below the number of lines.
    std::vector<Keys> keys(lines.size());
    for (const int32_t k : order) keys[k] = rules.KeysOf(lines[k], values.empty() ? 0 : values[k]);
    std::ranges::stable_sort(
        order, [&](int32_t a, int32_t b) { return rules.IsBefore(keys[a], keys[b]); });
}
