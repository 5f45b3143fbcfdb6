// The chains of a hash table whose nodes are small numbers, with 0 for "none".
//
// The chains are doubly linked and a head links back to its tail, so adding at either end and
// taking a node out cost the same however long a chain is. A list of a hundred thousand equal
// items is one such chain.
#pragma once

#include <cstdint>
#include <vector>

class HashChains {
public:
    HashChains() = default;

    // The bucket count is a power of two; the nodes are numbered 1..nodeCount.
    HashChains(uint32_t bucketCount, uint32_t nodeCount)
        : heads_(bucketCount), links_(nodeCount + 1), mask_(bucketCount - 1) {}

    uint32_t BucketCount() const { return static_cast<uint32_t>(heads_.size()); }
    const uint32_t* Heads() const { return heads_.data(); }

    uint32_t First(uint32_t hash) const { return heads_[hash & mask_]; }
    uint32_t Next(uint32_t node) const { return links_[node].next; }

    void Link(uint32_t hash, uint32_t node, bool atHead) {
        uint32_t& head = heads_[hash & mask_];
        if (!head) {
            links_[node] = {.next = 0, .previous = node};
            head = node;
            return;
        }
        const uint32_t tail = links_[head].previous;
        links_[node] = {.next = atHead ? head : 0, .previous = tail};
        links_[head].previous = node;
        (atHead ? head : links_[tail].next) = node;
    }

    void Unlink(uint32_t hash, uint32_t node) {
        uint32_t& head = heads_[hash & mask_];
        const auto [next, previous] = links_[node];
        links_[next ? next : head].previous = previous;
        (node == head ? head : links_[previous].next) = next;
    }

    // A larger copy, in which nodes of equal hash keep their order.
    template <typename HashOfNode>
    HashChains Enlarged(uint32_t bucketCount, uint32_t nodeCount, HashOfNode hashOf) const {
        HashChains larger(bucketCount, nodeCount);
        for (const uint32_t head : heads_) {
            for (uint32_t node = head; node; node = Next(node)) {
                larger.Link(hashOf(node), node, false);
            }
        }
        return larger;
    }

private:
    struct Links {
        uint32_t next;
        uint32_t previous;
    };

    std::vector<uint32_t> heads_;
    std::vector<Links> links_;
    uint32_t mask_ = 0;
};
