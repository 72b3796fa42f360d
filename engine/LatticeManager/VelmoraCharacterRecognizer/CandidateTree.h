#pragma once
// A bounded binary search tree that keeps the K smallest keys of the (key, id) pairs offered to
// it. Equal keys keep the order in which they were offered; once K pairs are held, a pair is
// taken only when its key is strictly smaller than the largest key held (which then leaves).
// Rankings of the classifiers depend on exactly this tie rule.
#include <cstdint>
#include <vector>

namespace velmora {

class CandidateTree {
public:
    explicit CandidateTree(int capacity = 0) { Reset(capacity); }

    // Empties the tree and sets its capacity K; K <= 0 makes a tree that takes nothing.
    void Reset(int capacity);
    // Empties the tree, keeping its capacity.
    void Clear();

    // Offers a pair; true when the tree took it.
    bool Offer(double key, std::int32_t id);

    int Capacity() const { return capacity_; }
    int Size() const { return used_; }
    bool Full() const { return used_ >= capacity_; }
    // The largest key held; only meaningful when Size() > 0.
    double LargestKey() const { return nodes_[rightmost_].key; }

    // The held pairs in ascending key (equal keys in the order offered).
    struct Entry {
        std::int32_t id;
        double key;
    };
    std::vector<Entry> InOrder() const;

private:
    static constexpr std::int32_t kNone = -1;
    struct Node {
        std::int32_t id = 0;
        double key = 0;
        std::int32_t left = kNone, right = kNone, parent = kNone;
    };

    void Attach(std::int32_t node, std::int32_t parent, bool asLeft);
    void UnlinkRightmost();
    std::int32_t RightmostBelow(std::int32_t node) const;

    std::vector<Node> nodes_;
    int capacity_ = 0;
    int used_ = 0;
    std::int32_t root_ = kNone, leftmost_ = kNone, rightmost_ = kNone;
};

}  // namespace velmora
