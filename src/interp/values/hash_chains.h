// The chains of a hash table whose nodes are small numbers, with 0 for "none".
//
// The chains are doubly linked and a head links back to its tail, so adding at either end and
// taking a node out cost the same however long a chain is. A list of a hundred thousand equal
// items is one such chain. With a single bucket, the chains are one list of all nodes.
#pragma once

#include <cstdint>
#include <vector>

class HashChains {
public:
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

    // Makes room for the nodes 1..nodeCount, and sets memory aside for `reserve` of them.
    void SetNodeCount(uint32_t nodeCount, size_t reserve) {
        links_.reserve(reserve);
        links_.resize(nodeCount + 1);
    }

    // Empties every chain. The count of chains is a power of two.
    void Clear(uint32_t bucketCount) {
        heads_.assign(bucketCount, 0);
        mask_ = bucketCount - 1;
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
