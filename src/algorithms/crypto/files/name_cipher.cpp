#include "algorithms/crypto/files/name_cipher.h"

#include <algorithm>
#include <optional>

#include "algorithms/crypto/key_stream.h"
#include "algorithms/crypto/lanes.h"

namespace {

constexpr uint8_t kLowerCaseBit = 0x20;
constexpr uint8_t kWithoutCase = 0xDF;
constexpr size_t kMostShuffled = 256;

struct CharacterClass {
    std::string_view members;  // Of letters, the capitals.
    bool letters;
};

constexpr std::array<CharacterClass, 4> kClasses = {{
    {" !#$%&'()+,-.0123456789;=@[]^_`{}~\x7F", false},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
    {"\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
     "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBF\xD7\xDF\xF7\xFF",
     false},
    {"\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
     "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE",
     true},
}};

struct Membership {
    uint8_t classNumber;
    uint8_t index;
};

constexpr auto kMemberships = [] {
    std::array<std::optional<Membership>, 256> table;
    for (uint8_t number = 0; number < kClasses.size(); ++number) {
        const auto [members, letters] = kClasses[number];
        for (uint8_t index = 0; index < members.size(); ++index) {
            const uint8_t member = members[index];
            table[member] = table[letters ? member | kLowerCaseBit : member] =
                Membership{number, index};
        }
    }
    return table;
}();

struct Permutation {
    std::array<uint8_t, 256> forward, inverse;

    void Draw(KeyStream& stream, size_t size) {
        stream.KeyedShuffle(ByteSpan(forward).first(size), inverse);
    }
};

// How one character moves within its class: permuted, shifted, permuted and shifted again.
struct Substitution {
    const Permutation* first;  // May be missing.
    const Permutation& second;
    int size, firstShift, secondShift;

    int Encrypt(int index) const {
        if (first) index = first->forward[index];
        return (second.forward[(index + firstShift) % size] + secondShift) % size;
    }

    int Decrypt(int index) const {
        index = (second.inverse[(index + size - secondShift) % size] + size - firstShift) % size;
        return first ? first->inverse[index] : index;
    }
};

// What a pass remembers of the characters behind it. Both values treat bytes as signed.
struct PassHistory {
    uint32_t chain = 0;
    int8_t caseMixer = 0;

    void Add(int8_t plain, int8_t encrypted, uint32_t laneBits) {
        chain = (plain | encrypted << 8) & (kWithoutCase << 8 | kWithoutCase);
        caseMixer = (caseMixer >> 5 | caseMixer << 3) ^ ((plain ^ laneBits) & kLowerCaseBit) ^
                    caseMixer >> 2;
    }
};

class NameCipher {
public:
    NameCipher(CryptDirection direction, std::string_view password, NameLanes lanes)
        : encrypt_(direction == CryptDirection::Encrypt),
          compact_(lanes == NameLanes::Compact),
          stream_(AsBytes(password)) {
        for (size_t number = 0; number < kClasses.size(); ++number) {
            for (Permutation& permutation : keys_.permutations[number]) {
                permutation.Draw(stream_, kClasses[number].members.size());
            }
        }
        stream_.Fill(compact_ ? BytesOf(keys_.compactLanes) : BytesOf(keys_.regularLanes));
    }

    void Substitute(ByteSpan name, CipherPass pass) {
        const bool backward = pass == CipherPass::Backward;
        PassHistory history;
        size_t substituted = 0;
        for (size_t step = 0; step < name.size(); ++step) {
            uint8_t& character = name[backward ? name.size() - 1 - step : step];
            if (!kMemberships[character]) continue;
            const uint32_t laneBits =
                compact_ ? keys_.compactLanes[backward].CipherLaneNext(substituted++, history.chain)
                         : keys_.regularLanes.MwcLaneNext(pass, step, history.chain);
            const uint8_t before = character;
            character = Replacement(before, laneBits, history.caseMixer, backward);
            encrypt_ ? history.Add(before, character, laneBits)
                     : history.Add(character, before, laneBits);
        }
    }

    // The order depends on sums over the characters, which are the same in any order.
    void Shuffle(ByteSpan name) {
        name = name.first(std::min(name.size(), kMostShuffled));
        uint32_t sum = 0, sumOfSquares = 0;
        for (const uint8_t character : name) {
            const uint32_t value = character & kWithoutCase;
            sum += value;
            sumOfSquares += value * value;
        }
        stream_.Mix({static_cast<uint32_t>(name.size()), sum, sumOfSquares});

        Permutation order;
        order.Draw(stream_, name.size());
        std::array<uint8_t, kMostShuffled> before;
        std::ranges::copy(name, before.begin());
        for (size_t i = 0; i < name.size(); ++i)
            name[i] = before[(encrypt_ ? order.inverse : order.forward)[i]];
    }

private:
    uint8_t Replacement(uint8_t character, uint32_t laneBits, int8_t caseMixer,
                        bool backward) const {
        const auto [number, index] = *kMemberships[character];
        const auto [members, letters] = kClasses[number];
        const auto& pair = keys_.permutations[number];
        const int size = members.size();
        const Substitution substitution = {.first = compact_ ? nullptr : &pair[laneBits >> 17 & 1],
                                           .second = pair[compact_ ? backward : laneBits >> 16 & 1],
                                           .size = size,
                                           .firstShift = uint8_t(laneBits) % size,
                                           .secondShift = uint8_t(laneBits >> 8) % size};

        const uint8_t member =
            members[encrypt_ ? substitution.Encrypt(index) : substitution.Decrypt(index)];
        return letters ? member | ((character ^ laneBits ^ caseMixer) & kLowerCaseBit) : member;
    }

    struct Keys {
        std::array<std::array<Permutation, 2>, kClasses.size()> permutations;
        RegularLanes regularLanes;
        std::array<CompactLanes<3>, 2> compactLanes;
    };

    bool encrypt_;
    bool compact_;
    KeyStream stream_;
    Secret<Keys> keys_;
};

// Windows drops blanks and dots at the end of a name, so two characters of no class stand in.
void ExchangeBlanksAndDots(std::string& name) {
    for (char& c : name) {
        switch (c) {
            case ' ': c = '\xBC'; break;
            case '\xBC': c = ' '; break;
            case '.': c = '\xBE'; break;
            case '\xBE': c = '.'; break;
        }
    }
}

}  // namespace

void CryptFileName(CryptDirection direction, std::string& name, std::string_view password,
                   NameLanes lanes) {
    NameCipher cipher(direction, password, lanes);
    const ByteSpan bytes = AsWritableBytes(name);
    if (direction == CryptDirection::Encrypt) {
        cipher.Substitute(bytes, CipherPass::Forward);
        cipher.Substitute(bytes, CipherPass::Backward);
        cipher.Shuffle(bytes);
        ExchangeBlanksAndDots(name);
    } else {
        ExchangeBlanksAndDots(name);
        cipher.Shuffle(bytes);
        cipher.Substitute(bytes, CipherPass::Backward);
        cipher.Substitute(bytes, CipherPass::Forward);
    }
}
