#include "algorithms/gzip/huffman.h"

#include <algorithm>
#include <tuple>

namespace deflate {
namespace {

uint16_t Reversed(unsigned code, int bits) {
    unsigned reversed = 0;
    for (; bits > 0; --bits, code >>= 1) reversed = reversed << 1 | (code & 1);
    return static_cast<uint16_t>(reversed);
}

struct Node {
    uint32_t weight = 0;
    int height = 0;
    int parent = 0;
    int bits = 0;
};

// The subtrees that have no parent yet, lightest first. Which of two equal ones comes first shows
// in the output, so this is not left to the standard library's heap.
class Forest {
public:
    Forest(const std::vector<Node>& nodes, std::vector<int> roots)
        : nodes_(nodes), heap_(std::move(roots)) {
        for (size_t at = heap_.size() / 2; at-- > 0;) Sink(at);
    }

    size_t Size() const { return heap_.size(); }
    int Lightest() const { return heap_.front(); }

    void RemoveLightest() {
        const int last = heap_.back();
        heap_.pop_back();
        ReplaceLightest(last);
    }

    void ReplaceLightest(int node) {
        heap_.front() = node;
        Sink(0);
    }

private:
    bool Before(int a, int b) const {
        return std::tie(nodes_[a].weight, nodes_[a].height) <
               std::tie(nodes_[b].weight, nodes_[b].height);
    }

    void Sink(size_t at) {
        for (size_t child; (child = 2 * at + 1) < heap_.size(); at = child) {
            if (child + 1 < heap_.size() && !Before(heap_[child], heap_[child + 1])) ++child;
            if (!Before(heap_[child], heap_[at])) break;
            std::swap(heap_[at], heap_[child]);
        }
    }

    const std::vector<Node>& nodes_;
    std::vector<int> heap_;
};

// The symbols that occur, made up to two with symbols of weight 1.
std::vector<int> PlantLeaves(std::span<const uint32_t> frequencies, std::vector<Node>& nodes) {
    std::vector<int> leaves;
    for (size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        nodes.push_back({.weight = frequencies[symbol]});
        if (frequencies[symbol] != 0) leaves.push_back(static_cast<int>(symbol));
    }
    while (leaves.size() < 2) {
        const int next = leaves.empty() ? 0 : leaves.back() + 1;
        leaves.push_back(next <= 2 ? next : 0);
        nodes[leaves.back()].weight = 1;
    }
    return leaves;
}

// Joins the leaves to one tree. Returns every node but the root, from the lightest up.
std::vector<int> JoinLeaves(std::vector<Node>& nodes, const std::vector<int>& leaves) {
    std::vector<int> order;
    for (Forest forest(nodes, leaves); forest.Size() > 1;) {
        const int a = forest.Lightest();
        forest.RemoveLightest();
        const int b = forest.Lightest();
        order.insert(order.end(), {a, b});

        const int parent = nodes[a].parent = nodes[b].parent = static_cast<int>(nodes.size());
        nodes.push_back({.weight = nodes[a].weight + nodes[b].weight,
                         .height = std::max(nodes[a].height, nodes[b].height) + 1});
        forest.ReplaceLightest(parent);
    }
    return order;
}

// Each round pushes a leaf one level down, which makes room beside it for one that lay too deep.
void MakeRoom(LengthCounts& counts, int tooDeep, int maxBits) {
    for (; tooDeep > 0; tooDeep -= 2) {
        int bits = maxBits - 1;
        while (counts[bits] == 0) --bits;
        --counts[bits];
        counts[bits + 1] += 2;
        --counts[maxBits];
    }
}

}  // namespace

LengthCounts CountLengths(CodeLengths lengths) {
    LengthCounts counts{};
    for (const uint8_t length : lengths) ++counts[length];
    counts[0] = 0;
    return counts;
}

std::array<uint16_t, kLiteralSymbols> AssignCodes(CodeLengths lengths) {
    const LengthCounts counts = CountLengths(lengths);
    std::array<unsigned, kMaxCodeBits + 1> next{};
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        next[bits] = (next[bits - 1] + counts[bits - 1]) << 1;
    }
    std::array<uint16_t, kLiteralSymbols> codes{};
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        codes[symbol] = Reversed(next[lengths[symbol]]++, lengths[symbol]);
    }
    return codes;
}

std::vector<uint8_t> ChooseCodeLengths(std::span<const uint32_t> frequencies, int maxBits) {
    std::vector<Node> nodes;
    const std::vector<int> leaves = PlantLeaves(frequencies, nodes);
    const std::vector<int> order = JoinLeaves(nodes, leaves);
    const auto isLeaf = [&](int node) { return node < std::ssize(frequencies); };

    LengthCounts counts{};
    int tooDeep = 0;
    for (auto node = order.rbegin(); node != order.rend(); ++node) {
        const int depth = nodes[nodes[*node].parent].bits + 1;
        tooDeep += depth > maxBits;
        nodes[*node].bits = std::min(depth, maxBits);
        if (isLeaf(*node)) ++counts[nodes[*node].bits];
    }
    MakeRoom(counts, tooDeep, maxBits);

    // If the tree had to change, the rarest symbols get its longest codes.
    std::vector<uint8_t> lengths(std::ranges::max(leaves) + 1);
    int bits = maxBits;
    for (const int node : order) {
        if (!isLeaf(node)) continue;
        while (counts[bits] == 0) --bits;
        --counts[bits];
        lengths[node] = static_cast<uint8_t>(tooDeep > 0 ? bits : nodes[node].bits);
    }
    return lengths;
}

}  // namespace deflate
