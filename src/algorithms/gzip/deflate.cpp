#include "algorithms/gzip/deflate.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

#include "algorithms/gzip/block_writer.h"

namespace deflate {
namespace {

struct Effort {
    int good;  // After a match this long, only a quarter of the chain is searched for a better one.
    int lazy;  // A match this long is taken at once (greedy levels: longer ones are not hashed).
    int nice;  // A match this long ends the search.
    int chain;  // The most places that are compared.
};

constexpr Effort kEfforts[] = {{4, 4, 8, 4},      {4, 5, 16, 8},        {4, 6, 32, 32},
                               {4, 4, 16, 16},    {8, 16, 32, 32},      {8, 16, 128, 128},
                               {8, 32, 128, 256}, {32, 128, 258, 1024}, {32, 258, 258, 4096}};
constexpr int kFirstLevelEndingEarly = 3;
constexpr int kFirstLazyLevel = 4;

constexpr int kHalfWindow = 32768;
constexpr int kMinLookahead = kMaxMatch + kMinMatch + 1;
constexpr int kMaxDistance = kHalfWindow - kMinLookahead;
constexpr int kMaxDistanceOfShortest = 4096;  // Beyond it, three literals are cheaper.
constexpr int kHashShift = 5;
constexpr int kHashSize = 1 << kMinMatch * kHashShift;
constexpr int kEndOfChain = 0;

struct Match {
    int length = kMinMatch - 1;
    int distance = 0;

    explicit operator bool() const { return length >= kMinMatch; }
};

int CommonLength(const uint8_t* a, const uint8_t* b) {
    for (int length = 0; length < kMaxMatch; length += sizeof(uint64_t)) {
        const auto differing =
            LoadUnaligned<uint64_t>(a + length) ^ LoadUnaligned<uint64_t>(b + length);
        if (differing != 0) return std::min(length + std::countr_zero(differing) / 8, kMaxMatch);
    }
    return kMaxMatch;
}

class Compressor {
public:
    Compressor(ByteView input, int level, std::vector<uint8_t>& out)
        : input_(input),
          effort_(kEfforts[level - 1]),
          blocks_(out, level >= kFirstLevelEndingEarly) {}

    // Takes every match as it comes.
    void RunGreedy() {
        while (FillWindow()) {
            const Match match = LongestMatch(Insert(at_), Match{}.length);
            match ? blocks_.AddMatch(match.length, match.distance)
                  : blocks_.AddLiteral(window_[at_]);
            const bool due = IsBlockDue();
            if (match && match.length <= effort_.lazy) InsertFollowing(match.length - 1);
            at_ += match ? match.length : 1;
            if (due) FlushBlock(false);
        }
        FlushBlock(true);
    }

    // Holds each match back for one byte, in case a longer one begins there.
    void RunLazy() {
        Match held;
        bool byteWaits = false;
        while (FillWindow()) {
            const Match match = BetterMatch(Insert(at_), held);
            if (held && match.length <= held.length) {
                blocks_.AddMatch(held.length, held.distance);
                const bool due = IsBlockDue();
                InsertFollowing(held.length - 2);
                at_ += held.length - 1;
                if (due) FlushBlock(false);
                held = {};
                byteWaits = false;
                continue;
            }
            if (byteWaits) {
                blocks_.AddLiteral(window_[at_ - 1]);
                if (IsBlockDue()) FlushBlock(false);
            }
            held = match;
            byteWaits = true;
            ++at_;
        }
        if (byteWaits) blocks_.AddLiteral(window_[at_ - 1]);
        FlushBlock(true);
    }

private:
    // Returns whether any input is left.
    bool FillWindow() {
        while (end_ - at_ < kMinLookahead && !drained_) ReadInput();
        return at_ < end_;
    }

    void ReadInput() {
        if (at_ >= kHalfWindow + kMaxDistance) Slide();
        const size_t count = std::min<size_t>(input_.size(), 2 * kHalfWindow - end_);
        std::ranges::copy(input_.first(count), &window_[end_]);
        input_ = input_.subspan(count);
        end_ += static_cast<int>(count);
        drained_ = count == 0;
        if (drained_) std::fill_n(&window_[end_], kMinMatch - 1, 0);
    }

    void Slide() {
        std::copy_n(&window_[kHalfWindow], kHalfWindow, window_.begin());
        at_ -= kHalfWindow;
        end_ -= kHalfWindow;
        blockStart_ -= kHalfWindow;
        const auto move = [](uint16_t& place) { place = std::max<int>(place - kHalfWindow, 0); };
        std::ranges::for_each(heads_, move);
        std::ranges::for_each(links_, move);
    }

    // Puts a place at the head of its chain, and returns the one that was there.
    int Insert(int place) {
        const uint8_t* bytes = &window_[place];
        const int hash = (bytes[0] << 2 * kHashShift ^ bytes[1] << kHashShift ^ bytes[2]);
        uint16_t& head = heads_[hash & (kHashSize - 1)];
        return links_[place & (kHalfWindow - 1)] = std::exchange(head, place);
    }

    void InsertFollowing(int count) {
        for (int place = at_ + 1; count > 0; --count) Insert(place++);
    }

    // A match counts only when it is longer than `toBeat`.
    Match LongestMatch(int place, int toBeat) const {
        if (place == kEndOfChain || at_ - place > kMaxDistance) return {};
        const int oldest = std::max(at_ - kMaxDistance, kEndOfChain);
        const uint8_t* const here = &window_[at_];
        int tries = toBeat >= effort_.good ? effort_.chain / 4 : effort_.chain;
        Match best{toBeat, 0};
        do {
            // Most places already fail where they would have to outdo the best one.
            const uint8_t* const there = &window_[place];
            if (LoadUnaligned<uint16_t>(there + best.length - 1) !=
                LoadUnaligned<uint16_t>(here + best.length - 1)) {
                continue;
            }
            const int length = CommonLength(here, there);
            if (length <= best.length) continue;
            best = {length, at_ - place};
            if (length >= effort_.nice) break;
        } while ((place = links_[place & (kHalfWindow - 1)]) > oldest && --tries != 0);

        best.length = std::min(best.length, end_ - at_);
        return best.distance != 0 && best ? best : Match{};
    }

    Match BetterMatch(int place, Match held) const {
        if (held.length >= effort_.lazy) return {};
        const Match match = LongestMatch(place, held.length);
        return match.length == kMinMatch && match.distance > kMaxDistanceOfShortest ? Match{}
                                                                                    : match;
    }

    bool IsBlockDue() const { return blocks_.IsDue(at_ - blockStart_); }

    void FlushBlock(bool final) {
        std::optional<ByteView> input;
        if (blockStart_ >= 0) input.emplace(&window_[blockStart_], &window_[at_]);
        blocks_.FlushBlock(input, final);
        blockStart_ = at_;
    }

    ByteView input_;
    bool drained_ = false;
    const Effort effort_;
    BlockWriter blocks_;

    int at_ = 0;
    int end_ = 0;
    int blockStart_ = 0;  // Negative once the start has slid out of the window.

    // Comparisons may run on for one match behind the end of the input.
    std::array<uint8_t, 2 * kHalfWindow + kMaxMatch + sizeof(uint64_t)> window_{};
    std::array<uint16_t, kHashSize> heads_{};
    std::array<uint16_t, kHalfWindow> links_{};
};

}  // namespace

void Compress(ByteView input, int level, std::vector<uint8_t>& out) {
    const auto compressor = std::make_unique<Compressor>(input, level, out);
    level < kFirstLazyLevel ? compressor->RunGreedy() : compressor->RunLazy();
}

}  // namespace deflate
