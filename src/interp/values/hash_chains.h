// The chains of a hash table whose nodes are small numbers, with 0 for "none".
//
// The chains are doubly linked and a head links back to its tail, so adding at either end and
// taking a node out cost the same however long a chain is. A list of a hundred thousand equal
// items is one such chain. With a single bucket, the chains are one list of all nodes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Storage that a container has outgrown, kept for a reader on another thread who still holds it.
using Outgrown = std::vector<std::shared_ptr<void>>;

// Lets the vector hold `reserve` elements. With somewhere to keep it, the old storage stays
// alive, and the vector goes over to the new one as one change of its start.
template <typename T>
void ReserveKeeping(std::vector<T>& vector, size_t reserve, Outgrown* outgrown) {
    if (reserve <= vector.capacity()) return;
    if (!outgrown || vector.capacity() == 0) {
        vector.reserve(reserve);
        return;
    }
    std::vector<T> larger;
    larger.reserve(reserve);
    larger.assign(vector.begin(), vector.end());
    vector.swap(larger);
    outgrown->push_back(std::make_shared<std::vector<T>>(std::move(larger)));
}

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
    void SetNodeCount(uint32_t nodeCount, size_t reserve, Outgrown* outgrown = nullptr) {
        ReserveKeeping(links_, reserve, outgrown);
        links_.resize(nodeCount + 1);
    }

    // Empties every chain. The count of chains is a power of two. The mask changes last, so that
    // a reader on another thread never looks past the heads.
    void Clear(uint32_t bucketCount, Outgrown* outgrown = nullptr) {
        ReserveKeeping(heads_, bucketCount, outgrown);
        heads_.assign(bucketCount, 0);
        std::atomic_signal_fence(std::memory_order_seq_cst);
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
