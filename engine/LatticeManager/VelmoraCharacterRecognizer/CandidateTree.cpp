#include "LatticeManager/VelmoraCharacterRecognizer/CandidateTree.h"

namespace velmora {

void CandidateTree::Reset(int capacity) {
    capacity_ = capacity > 0 ? capacity : 0;
    nodes_.assign(static_cast<std::size_t>(capacity_), Node{});
    Clear();
}

void CandidateTree::Clear() {
    used_ = 0;
    root_ = leftmost_ = rightmost_ = kNone;
}

void CandidateTree::Attach(std::int32_t node, std::int32_t parent, bool asLeft) {
    Node& n = nodes_[node];
    n.left = n.right = kNone;
    n.parent = parent;
    (asLeft ? nodes_[parent].left : nodes_[parent].right) = node;
    if (asLeft && parent == leftmost_) leftmost_ = node;
    if (!asLeft && parent == rightmost_) rightmost_ = node;
}

std::int32_t CandidateTree::RightmostBelow(std::int32_t node) const {
    while (nodes_[node].right != kNone) node = nodes_[node].right;
    return node;
}

// The rightmost node has no right child; its left subtree takes its place.
void CandidateTree::UnlinkRightmost() {
    const std::int32_t node = rightmost_;
    const std::int32_t parent = nodes_[node].parent;
    const std::int32_t child = nodes_[node].left;
    if (child != kNone) nodes_[child].parent = parent;
    if (parent == kNone) {
        root_ = child;
    } else {
        nodes_[parent].right = child;
    }
    if (child != kNone) {
        rightmost_ = RightmostBelow(child);
    } else {
        rightmost_ = parent;
    }
    if (leftmost_ == node) leftmost_ = child != kNone ? child : parent;
}

bool CandidateTree::Offer(double key, std::int32_t id) {
    if (capacity_ == 0) return false;
    if (root_ == kNone) {
        Node& n = nodes_[0];
        n = Node{id, key, kNone, kNone, kNone};
        root_ = leftmost_ = rightmost_ = 0;
        used_ = 1;
        return true;
    }
    // Descend: right on greater or equal keys, so equal keys stay in the order offered.
    std::int32_t parent = root_;
    bool asLeft = false;
    for (;;) {
        asLeft = key < nodes_[parent].key;
        const std::int32_t next = asLeft ? nodes_[parent].left : nodes_[parent].right;
        if (next == kNone) break;
        parent = next;
    }
    if (used_ < capacity_) {
        const std::int32_t node = used_++;
        nodes_[node].id = id;
        nodes_[node].key = key;
        Attach(node, parent, asLeft);
        return true;
    }
    if (parent == rightmost_ && !asLeft) return false;  // not smaller than the largest held
    if (parent == rightmost_) {
        // The new pair sits just before the largest one: it takes the largest one's node in place.
        nodes_[rightmost_].id = id;
        nodes_[rightmost_].key = key;
        return true;
    }
    const std::int32_t node = rightmost_;
    UnlinkRightmost();
    nodes_[node].id = id;
    nodes_[node].key = key;
    Attach(node, parent, asLeft);
    return true;
}

std::vector<CandidateTree::Entry> CandidateTree::InOrder() const {
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(used_));
    // Iterative in-order walk: the tree is unbalanced and may be as deep as it is large.
    std::vector<std::int32_t> stack;
    std::int32_t node = root_;
    while (node != kNone || !stack.empty()) {
        while (node != kNone) {
            stack.push_back(node);
            node = nodes_[node].left;
        }
        node = stack.back();
        stack.pop_back();
        entries.push_back({nodes_[node].id, nodes_[node].key});
        node = nodes_[node].right;
    }
    return entries;
}

}  // namespace velmora
