#pragma once

#include "form/tree_build.h"
#include "state/context.h"
#include "support/recording_window.h"

#include <string>

namespace zv::test {

// Builds and tidies the component tree of a form text, as the conversion
// does before its passes.
inline void LoadTree(ConversionContext& ctx, const std::string& formText) {
    RecordingWindow win;
    StringList lines;
    lines.LoadFromText(formText);
    BuildTree(ctx, win, lines);
    TidyNodes(ctx);
}

// The nesting of the tree: one line per node, its text indented by level.
inline std::string Shape(const ComponentTree& tree) {
    std::string out;
    for (const TreeNode* n = tree.Root(); n; n = n->Next())
        out += std::string(2 * n->Level(), ' ') + std::string(n->Text) + "\n";
    return out;
}

inline TreeNode* Find(const ComponentTree& tree, const std::string& text) {
    for (TreeNode* n = tree.Root(); n; n = n->Next())
        if (n->Text == text)
            return n;
    return nullptr;
}

} // namespace zv::test
