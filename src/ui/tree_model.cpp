/*
 * Flattens a component tree into a vector of rows and answers the view's questions from it.
 * SetTree fills the vector breadth first. Each model index carries its row's position in that
 * vector as internal id, so the other methods find the row without walking the tree. An id holds
 * only until the next SetTree, whose model reset tells views to drop their indexes.
 */
#include "ui/tree_model.h"

#include "state/component_tree.h"
#include "ui/win1252.h"

namespace zv {

void ComponentTreeModel::SetTree(const ComponentTree* tree) {
    beginResetModel();
    rows_.clear();
    if (tree && tree->Root()) {
        rows_.reserve(tree->Count());
        rows_.push_back({tree->Root(), -1, 0, {}});
        // Breadth first over the growing vector: no recursion, however deep.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            int row = 0;
            for (const TreeNode* c = rows_[i].node->FirstChild(); c; c = c->NextSibling()) {
                int id = static_cast<int>(rows_.size());
                // push_back may move the vector's storage, so the parent is reached through
                // rows_[i] each time and not through a kept reference. For a root with children A
                // and B, A gets id 1, B id 2, and A's first child id 3.
                rows_.push_back({c, static_cast<int>(i), row++, {}});
                rows_[i].children.push_back(id);
            }
        }
    }
    endResetModel();
}

const TreeNode* ComponentTreeModel::NodeAt(const QModelIndex& index) const {
    // The internal id of another model's index would mean nothing in rows_.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return rows_[index.internalId()].node;
}

QModelIndex ComponentTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    // The invalid index stands for the invisible top level, whose one child is the root, at id 0.
    if (!parent.isValid())
        return row == 0 && !rows_.empty() ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    const auto& kids = rows_[parent.internalId()].children;
    if (row >= static_cast<int>(kids.size()))
        return {};
    return createIndex(row, 0, quintptr(kids[static_cast<std::size_t>(row)]));
}

QModelIndex ComponentTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    int p = rows_[child.internalId()].parent;
    if (p < 0)
        return {};
    // The row is the parent's place among its own siblings, so this index equals the one index()
    // gives for it.
    return createIndex(rows_[static_cast<std::size_t>(p)].row, 0, quintptr(p));
}

int ComponentTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return rows_.empty() ? 0 : 1;
    if (parent.column() != 0)
        return 0;
    return static_cast<int>(rows_[parent.internalId()].children.size());
}

int ComponentTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ComponentTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return DecodeWin1252(rows_[index.internalId()].node->Text);
}

} // namespace zv
