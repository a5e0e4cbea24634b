#pragma once

#include "base/block_starts.h"
#include "base/line_store.h"
#include "base/packed_view.h"
#include "base/string_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

enum ComponentKind : int {
    ckNone = -1,
    ckOther = 0,
    ckBand = 1,
    ckPrintable = 2,
    ckDataSource = 3,
    ckDataSet = 4,
    ckReport = 5,
    ckCalc = 6,
    ckDetailLink = 7,
    ckImage = 8,
    ckGroup = 9,
};

class ComponentTree;

// One component: its name, its kind and its own lines of form text.
class TreeNode {
  public:
    // Kept by the tree.
    PackedView Text;
    StringList Lines;
    int Kind = ckNone;

    TreeNode* Parent() const { return parent_; }
    TreeNode* FirstChild() const { return firstChild_; }
    TreeNode* LastChild() const { return firstChild_ ? firstChild_->prev_ : nullptr; }
    TreeNode* NextSibling() const { return next_; }
    TreeNode* PrevSibling() const {
        return parent_ && parent_->firstChild_ != this ? prev_ : nullptr;
    }
    std::size_t ChildCount() const { return childCount_; }
    bool HasChildren() const { return firstChild_ != nullptr; }
    // Child at a position counted from 0, or none.
    TreeNode* ChildAt(std::size_t index) const;
    // Number of ancestors; the root is at level 0.
    std::size_t Level() const;
    // Pre-order successor, or none after the last node.
    TreeNode* Next() const;
    // First node after this node's whole subtree in pre-order, or none.
    TreeNode* NextAfterSubtree() const;
    bool IsSelfOrAncestorOf(const TreeNode* other) const;

  private:
    friend class ComponentTree;
    std::uint32_t childCount_ = 0;
    TreeNode* parent_ = nullptr;
    TreeNode* firstChild_ = nullptr;
    // The first child's is the last child, so that adding at the end needs
    // no link of its own; NextSibling ends the row.
    TreeNode* prev_ = nullptr;
    TreeNode* next_ = nullptr;
};

// An ordered tree with one root. The tree owns every node; links between
// nodes are plain references, and nothing here recurses, so very deep forms
// cannot overflow the stack.
class ComponentTree {
  public:
    ComponentTree() = default;
    ComponentTree(const ComponentTree&) = delete;
    ComponentTree& operator=(const ComponentTree&) = delete;

    bool Empty() const { return root_ == nullptr; }
    std::size_t Count() const { return live_; }
    TreeNode* Root() const { return root_; }

    // Adds a node as the last child of parent; with no parent it becomes the
    // root, which only an empty tree accepts.
    TreeNode* Add(TreeNode* parent, std::string_view text, int kind, StringList lines);
    // Keeps bytes alive as long as the tree holds nodes, so that nodes can be
    // named by views into them.
    void KeepBytes(Hold bytes);
    // Room for the lines of the tree's nodes, freed with the tree.
    WordArena& LineRoom() { return lineRoom_; }
    // The same as Add, with a text that lies in bytes given to KeepBytes: a
    // large form's names then cost no copy.
    TreeNode* AddNamedInKept(TreeNode* parent, std::string_view keptText, int kind,
                             StringList lines);

    // Node at absolute pre-order index; fails with "Invalid index".
    TreeNode* NodeAt(std::size_t index) const;

    // Makes node, with its subtree, the last child of newParent. A move under
    // the node itself or one of its descendants does nothing.
    void MoveAsLastChild(TreeNode* node, TreeNode* newParent);

    // Removes the node with its whole subtree and frees their lines.
    void Delete(TreeNode* node);

    // Frees every node.
    void Clear();

    // Called with a node and its level, the root's being 0.
    using NodeVisit = std::function<void(const TreeNode&, std::size_t)>;
    // Visits every node in pre-order: open before the node's children,
    // close after them.
    void Walk(const NodeVisit& open, const NodeVisit& close) const;
    // The same, freeing each node once it is closed and each block of nodes
    // once all of its nodes are, so that what the visit builds can take
    // their room. The tree is empty afterwards.
    void TakeApart(const NodeVisit& open, const NodeVisit& close);

  private:
    void Unlink(TreeNode* node);
    // Moves the nodes to the slots of their blocks in the order of a walk.
    void PutInWalkOrder();
    // How many nodes a block holds, counting blocks from 0.
    static std::size_t SlotsIn(std::size_t block);
    // The block that holds a node.
    std::size_t BlockOf(const TreeNode* node) const;
    void LinkAsLastChild(TreeNode* node, TreeNode* parent);

    // Nodes live in blocks in the order they are made, which is the
    // pre-order of a freshly built tree, so walks read memory in sequence.
    // A deleted node's slot stays empty until the tree is cleared, or until
    // every node of its block is deleted: the block is freed then.
    // Blocks start small, as most forms have few components, and double up
    // to the largest size.
    static constexpr std::size_t FirstBlockSize = 16;
    static constexpr std::size_t BlockSize = 1024;
    static constexpr std::size_t BlocksBetweenReturns = 16;
    // Before the nodes, so that it outlives them.
    WordArena lineRoom_;
    struct Block {
        std::unique_ptr<TreeNode[]> nodes;
        std::size_t live = 0;
    };
    std::vector<Block> blocks_;
    BlockStarts starts_;
    // Blocks freed since memory was last handed back to the system.
    std::size_t freedBlocks_ = 0;
    std::size_t usedInLastBlock_ = 0;
    std::size_t live_ = 0;
    TreeNode* root_ = nullptr;
    // The nodes' texts: copies, or views into the kept bytes.
    std::unique_ptr<LineStore> texts_;
    std::vector<Hold> kept_;
};

} // namespace zv
