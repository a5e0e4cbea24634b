#pragma once

#include <QAbstractItemModel>

#include <vector>

namespace zv {

class ComponentTree;
class TreeNode;

// Shows a component tree in a tree view. The rows are indexed once when the
// tree is set, so the view's many parent and row questions cost nothing; the
// model refers to the tree's nodes and must be emptied before they are freed.
class ComponentTreeModel : public QAbstractItemModel {
  public:
    using QAbstractItemModel::QAbstractItemModel;

    // Shows the tree as it stands now; nullptr empties the model.
    void SetTree(const ComponentTree* tree);
    const TreeNode* NodeAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    struct Row {
        const TreeNode* node;
        int parent; // -1 for the root
        int row;
        std::vector<int> children;
    };
    std::vector<Row> rows_;
};

} // namespace zv
