#include "state/component_tree.h"

#include "base/errors.h"
#include "base/free_memory.h"
#include "base/messages.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

namespace zv {

TreeNode* TreeNode::ChildAt(std::size_t index) const {
    TreeNode* c = firstChild_;
    while (c && index > 0) {
        c = c->next_;
        --index;
    }
    return c;
}

std::size_t TreeNode::Level() const {
    std::size_t level = 0;
    for (const TreeNode* p = parent_; p; p = p->parent_)
        ++level;
    return level;
}

TreeNode* TreeNode::NextAfterSubtree() const {
    for (const TreeNode* n = this; n; n = n->parent_)
        if (n->next_)
            return n->next_;
    return nullptr;
}

TreeNode* TreeNode::Next() const {
    if (firstChild_)
        return firstChild_;
    return NextAfterSubtree();
}

bool TreeNode::IsSelfOrAncestorOf(const TreeNode* other) const {
    for (const TreeNode* n = other; n; n = n->parent_)
        if (n == this)
            return true;
    return false;
}

TreeNode* ComponentTree::Add(TreeNode* parent, std::string_view text, int kind, StringList lines) {
    if (!texts_)
        texts_ = std::make_unique<LineStore>();
    return AddNamedInKept(parent, texts_->Keep(text), kind, std::move(lines));
}

void ComponentTree::KeepBytes(Hold bytes) {
    if (bytes && std::find(kept_.begin(), kept_.end(), bytes) == kept_.end())
        kept_.push_back(std::move(bytes));
}

TreeNode* ComponentTree::AddNamedInKept(TreeNode* parent, std::string_view keptText, int kind,
                                        StringList lines) {
    if (!parent && root_)
        parent = root_;
    if (blocks_.empty() || usedInLastBlock_ == SlotsIn(blocks_.size() - 1)) {
        blocks_.push_back({std::make_unique<TreeNode[]>(SlotsIn(blocks_.size()))});
        starts_.Add(blocks_.back().nodes.get(), blocks_.size() - 1);
        usedInLastBlock_ = 0;
    }
    TreeNode* node = &blocks_.back().nodes[usedInLastBlock_++];
    ++blocks_.back().live;
    ++live_;
    node->Text = keptText;
    node->Kind = kind;
    node->Lines = std::move(lines);
    if (parent)
        LinkAsLastChild(node, parent);
    else
        root_ = node;
    return node;
}

TreeNode* ComponentTree::NodeAt(std::size_t index) const {
    TreeNode* n = root_;
    while (n && index > 0) {
        n = n->Next();
        --index;
    }
    if (!n)
        throw Error(msg::InvalidIndex);
    return n;
}

void ComponentTree::Unlink(TreeNode* node) {
    TreeNode* p = node->parent_;
    if (!p)
        return;
    TreeNode* const first = p->firstChild_;
    if (node == first) {
        p->firstChild_ = node->next_;
        if (node->next_)
            node->next_->prev_ = node->prev_;
    } else {
        node->prev_->next_ = node->next_;
        (node->next_ ? node->next_ : first)->prev_ = node->prev_;
    }
    --p->childCount_;
    node->parent_ = node->prev_ = node->next_ = nullptr;
}

void ComponentTree::LinkAsLastChild(TreeNode* node, TreeNode* parent) {
    node->parent_ = parent;
    node->next_ = nullptr;
    if (TreeNode* const first = parent->firstChild_) {
        node->prev_ = first->prev_;
        first->prev_->next_ = node;
        first->prev_ = node;
    } else {
        parent->firstChild_ = node;
        node->prev_ = node;
    }
    ++parent->childCount_;
}

void ComponentTree::MoveAsLastChild(TreeNode* node, TreeNode* newParent) {
    if (!node || !newParent || node->IsSelfOrAncestorOf(newParent))
        return;
    Unlink(node);
    LinkAsLastChild(node, newParent);
}

void ComponentTree::Delete(TreeNode* node) {
    if (!node)
        return;
    std::vector<TreeNode*> doomed;
    std::vector<TreeNode*> stack{node};
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        doomed.push_back(n);
        for (TreeNode* c = n->firstChild_; c; c = c->next_)
            stack.push_back(c);
    }
    if (node == root_)
        root_ = nullptr;
    else
        Unlink(node);
    for (TreeNode* n : doomed) {
        *n = TreeNode();
        --live_;
        // The last block still takes new nodes.
        if (const std::size_t b = BlockOf(n); --blocks_[b].live == 0 && b + 1 < blocks_.size()) {
            starts_.Remove(blocks_[b].nodes.get());
            blocks_[b].nodes.reset();
            ++freedBlocks_;
        }
    }
    // A large form deletes whole runs of components, such as its detail
    // links: their blocks go back to the system now and then, a few at a
    // time, not when the tree is cleared.
    if (freedBlocks_ >= BlocksBetweenReturns) {
        ReturnFreeMemory();
        freedBlocks_ = 0;
    }
}

std::size_t ComponentTree::BlockOf(const TreeNode* node) const {
    return starts_.Of(node);
}

namespace {

template <class Open, class Close> void VisitPreOrder(TreeNode* n, Open&& open, Close&& close) {
    std::size_t level = 0;
    while (n) {
        open(*n, level);
        if (n->FirstChild()) {
            n = n->FirstChild();
            ++level;
            continue;
        }
        // Close this node and every ancestor that has no further child; a
        // node may be gone once closed.
        while (n) {
            TreeNode* const next = n->NextSibling();
            TreeNode* const parent = n->Parent();
            close(*n, level);
            if (next) {
                n = next;
                break;
            }
            n = parent;
            if (level > 0)
                --level;
        }
    }
}

} // namespace

void ComponentTree::Walk(const NodeVisit& open, const NodeVisit& close) const {
    VisitPreOrder(root_, open, close);
}

std::size_t ComponentTree::SlotsIn(std::size_t block) {
    return std::min(FirstBlockSize << std::min<std::size_t>(block, 32), BlockSize);
}

void ComponentTree::PutInWalkOrder() {
    // The slots of the blocks still held, numbered on from block to block.
    // Every block starts at a multiple of the smallest block's size, so a
    // slot's block is found in one step.
    std::vector<TreeNode*> firstSlots;
    std::vector<std::uint32_t> blockAt;
    std::size_t slots = 0;
    for (const Block& b : blocks_)
        if (b.nodes) {
            const std::size_t size = SlotsIn(static_cast<std::size_t>(&b - blocks_.data()));
            firstSlots.push_back(b.nodes.get());
            blockAt.insert(blockAt.end(), size / FirstBlockSize,
                           static_cast<std::uint32_t>(firstSlots.size() - 1));
            slots += size;
        }
    std::vector<std::size_t> firstSlotNumbers;
    for (std::size_t b = 0, number = 0; b < blocks_.size(); ++b)
        if (blocks_[b].nodes) {
            firstSlotNumbers.push_back(number);
            number += SlotsIn(b);
        }
    auto slotAt = [&](std::size_t slot) {
        const std::uint32_t b = blockAt[slot / FirstBlockSize];
        return firstSlots[b] + (slot - firstSlotNumbers[b]);
    };
    // While the nodes move, each holds its place in the walk where it keeps
    // its count of children, which waits here by that place.
    std::vector<std::uint32_t> counts;
    counts.reserve(live_);
    VisitPreOrder(
        root_,
        [&](TreeNode& n, std::size_t) {
            counts.push_back(n.childCount_);
            n.childCount_ = static_cast<std::uint32_t>(counts.size() - 1);
        },
        [](TreeNode&, std::size_t) {});
    // Empty slots, which no link reaches, go after the live nodes.
    std::uint32_t next = static_cast<std::uint32_t>(counts.size());
    for (std::size_t slot = 0; slot < slots; ++slot)
        if (TreeNode* n = slotAt(slot); n != root_ && !n->parent_)
            n->childCount_ = next++;
    // Links first, while every node is still where its links say.
    auto moved = [&](TreeNode* n) { return n ? slotAt(n->childCount_) : nullptr; };
    for (std::size_t slot = 0; slot < slots; ++slot) {
        TreeNode* n = slotAt(slot);
        n->parent_ = moved(n->parent_);
        n->firstChild_ = moved(n->firstChild_);
        n->prev_ = moved(n->prev_);
        n->next_ = moved(n->next_);
    }
    root_ = moved(root_);
    // Then the nodes, a cycle of places at a time.
    for (std::size_t start = 0; start < slots; ++start) {
        if (slotAt(start)->childCount_ == start)
            continue;
        TreeNode carried = std::move(*slotAt(start));
        while (carried.childCount_ != start)
            std::swap(carried, *slotAt(carried.childCount_));
        *slotAt(start) = std::move(carried);
    }
    for (std::size_t slot = 0; slot < slots; ++slot)
        slotAt(slot)->childCount_ = slot < counts.size() ? counts[slot] : 0;
}

void ComponentTree::TakeApart(const NodeVisit& open, const NodeVisit& close) {
    // Freed in many pieces, the memory goes back to the system now and then
    // rather than only once all of it is free: up to 32 times over the walk,
    // as each time costs a look at all of the free memory, so that the text
    // made meanwhile adds little. Smaller trees free too little for it to
    // matter.
    const std::size_t NodesBetweenReturns = std::max(8 * BlockSize, live_ / 32);
    if (live_ >= NodesBetweenReturns) {
        // Nodes moved or added late would otherwise keep their blocks until
        // the end of the walk.
        PutInWalkOrder();
        // What the passes freed makes room for the text before the tree does.
        ReturnFreeMemory();
    }
    // The nodes have moved: each block counts its own again, and each block
    // of line room the nodes whose lines still lie in it.
    for (Block& b : blocks_)
        b.live = 0;
    std::vector<std::size_t> lent(lineRoom_.Blocks(), 0);
    VisitPreOrder(
        root_,
        [&](const TreeNode& n, std::size_t) {
            ++blocks_[BlockOf(&n)].live;
            if (const WordArena::Word* room = n.Lines.ArenaRoom())
                ++lent[lineRoom_.BlockOf(room)];
        },
        [](const TreeNode&, std::size_t) {});
    // Blocks of deleted nodes, and room of lines that have grown out of it
    // or gone, only go at once.
    for (Block& b : blocks_)
        if (b.live == 0)
            b.nodes.reset();
    for (std::size_t r = 0; r < lent.size(); ++r)
        if (lent[r] == 0)
            lineRoom_.FreeBlock(r);
    std::size_t released = 0;
    VisitPreOrder(root_, open, [&](TreeNode& n, std::size_t level) {
        close(n, level);
        const WordArena::Word* room = n.Lines.ArenaRoom();
        n.Lines = StringList();
        n.Text = {};
        if (room)
            if (const std::size_t r = lineRoom_.BlockOf(room); --lent[r] == 0)
                lineRoom_.FreeBlock(r);
        Block& b = blocks_[BlockOf(&n)];
        if (--b.live == 0)
            b.nodes.reset();
        if (++released % NodesBetweenReturns == 0)
            ReturnFreeMemory();
    });
    Clear();
    // What is left of a tree large enough to hand memory back on the way.
    if (released >= NodesBetweenReturns)
        ReturnFreeMemory();
}

void ComponentTree::Clear() {
    root_ = nullptr;
    blocks_.clear();
    starts_.Clear();
    freedBlocks_ = 0;
    lineRoom_.Clear();
    usedInLastBlock_ = 0;
    live_ = 0;
    texts_.reset();
    kept_.clear();
}

} // namespace zv
