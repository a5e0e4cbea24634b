#include "inherit/ancestor_index.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/text.h"
#include "form/form_file_text.h"
#include "inherit/merge.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace zv {

namespace {

bool IsIdentChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Skips blanks from at; returns the new position.
std::size_t SkipBlanks(std::string_view s, std::size_t at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
        ++at;
    return at;
}

std::string_view Ident(std::string_view s, std::size_t& at) {
    const std::size_t start = at;
    while (at < s.size() && IsIdentChar(s[at]))
        ++at;
    return s.substr(start, at - start);
}

} // namespace

std::string UnitBeside(const std::string& formPath) {
    for (const char* ext : {".pas", ".PAS", ".Pas"}) {
        const std::string unit = ChangeFileExt(formPath, ext);
        if (FileExists(unit))
            return unit;
    }
    return {};
}

std::string DeclaredAncestor(const StringList& unit, std::string_view formClass) {
    for (const std::string& line : unit.Lines()) {
        std::size_t at = SkipBlanks(line, 0);
        if (!SameTextCI(Ident(line, at), formClass))
            continue;
        at = SkipBlanks(line, at);
        if (at >= line.size() || line[at] != '=')
            continue;
        at = SkipBlanks(line, at + 1);
        if (!SameTextCI(Ident(line, at), "class"))
            continue;
        at = SkipBlanks(line, at);
        if (at >= line.size() || line[at] != '(')
            continue;
        at = SkipBlanks(line, at + 1);
        const std::string_view ancestor = Ident(line, at);
        if (!ancestor.empty())
            return std::string(ancestor);
    }
    return {};
}

FormIndex::FormIndex(const std::vector<std::string>& formPaths) {
    for (const std::string& path : formPaths) {
        IndexedForm form;
        form.Path = path;
        try {
            StringList text;
            text.LoadFromText(FormFileText(ReadFileBytes(path)));
            form.Root = ParseFormBlocks(text);
            const std::string unitPath = UnitBeside(path);
            if (!unitPath.empty()) {
                StringList unit;
                unit.LoadFromFile(unitPath);
                form.AncestorClass = DeclaredAncestor(unit, form.Root.Class);
            }
        } catch (const Error&) {
            continue;
        }
        Add(std::move(form));
    }
}

void FormIndex::Add(IndexedForm form) {
    const std::string key = UpperAZ(form.Root.Class);
    forms_.push_back(std::move(form));
    byClass_.emplace(key, forms_.size() - 1);
}

const IndexedForm* FormIndex::FindClass(std::string_view rootClass) const {
    const auto found = byClass_.find(UpperAZ(rootClass));
    return found == byClass_.end() ? nullptr : &forms_[found->second];
}

const IndexedForm* FormIndex::FindPath(std::string_view path) const {
    for (const IndexedForm& form : forms_)
        if (form.Path == path)
            return &form;
    return nullptr;
}

std::vector<std::string> FormFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code error;
    const std::filesystem::path dir =
        folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() > 4 &&
            SameTextCI(name.substr(name.size() - 4), ".dfm"))
            out.push_back(folder.empty() ? name : folder + name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

std::optional<AncestorChain> Resolve(const FormIndex& index, const IndexedForm& form,
                                     std::set<std::string>& seen) {
    if (!seen.insert(UpperAZ(form.Root.Class)).second)
        throw Error(FormatMessage(msg::AncestorCycle, form.Root.Class));
    if (!form.Root.IsInherited())
        return AncestorChain{form.Root, {form.Path}};
    const IndexedForm* parent = index.FindClass(form.AncestorClass);
    if (form.AncestorClass.empty() || !parent)
        return std::nullopt;
    std::optional<AncestorChain> chain = Resolve(index, *parent, seen);
    if (!chain)
        return std::nullopt;
    chain->Merged = MergeDescendant(chain->Merged, form.Root);
    chain->Paths.insert(chain->Paths.begin(), form.Path);
    return chain;
}

} // namespace

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index, const IndexedForm& form) {
    std::set<std::string> seen;
    return Resolve(index, form, seen);
}

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index,
                                             std::string_view ancestorClass) {
    const IndexedForm* form = index.FindClass(ancestorClass);
    if (ancestorClass.empty() || !form)
        return std::nullopt;
    return ResolveAncestor(index, *form);
}

std::vector<std::size_t> AncestorsFirst(const FormIndex& index,
                                        const std::vector<std::string>& formPaths) {
    // Depth of each form: 0 for a form without an ancestor in the index.
    std::vector<std::size_t> depth(formPaths.size(), 0);
    for (std::size_t i = 0; i < formPaths.size(); ++i) {
        const IndexedForm* form = index.FindPath(formPaths[i]);
        std::set<std::string> seen;
        while (form && form->Root.IsInherited()) {
            if (!seen.insert(UpperAZ(form->Root.Class)).second)
                throw Error(FormatMessage(msg::AncestorCycle, form->Root.Class));
            form = form->AncestorClass.empty() ? nullptr : index.FindClass(form->AncestorClass);
            if (form)
                ++depth[i];
        }
    }
    std::vector<std::size_t> order(formPaths.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
    return order;
}

} // namespace zv
