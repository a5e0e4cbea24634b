#include "base/text.h"
#include "codecheck/code_check.h"

namespace zv {

namespace {

// The class of "object Name: TClass" or "inherited Name: TClass [2]".
std::string_view ClassOfObjectLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string_view rest = TrimView(line.substr(colon + 1));
    const std::size_t end = rest.find_first_of(" [\t");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

} // namespace

void RecordConvertedComponents(ConversionContext& ctx) {
    std::vector<CodeFacts::Component>& components = ctx.FCodeFacts.Components;
    components.clear();
    // The root is the form itself.
    for (const TreeNode* n = ctx.Tree.NodeAt(1); n; n = n->Next()) {
        const std::string_view name = n->Text;
        if (name.empty() || n->Lines.Empty())
            continue;
        components.push_back({std::string(name), std::string(ClassOfObjectLine(n->Lines[0])),
                              n->Kind == ckPrintable});
    }
}

} // namespace zv
