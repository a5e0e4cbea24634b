#include "core/vocabulary_check.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "form/form_file_text.h"
#include "vocabulary/vocabulary.h"

#include <algorithm>
#include <cstddef>
#include <exception>

namespace zv {

namespace {

void FindIn(const FormBlock& block, std::vector<UnknownProperty>& out) {
    if (const ClassVocabulary* vocabulary = FindClassVocabulary(block.Class))
        for (const FormProperty& p : block.Props)
            if (!p.Name.empty() && !Publishes(*vocabulary, p.Name))
                out.push_back({&block, &p});
    for (const FormBlock& child : block.Children)
        FindIn(child, out);
}

} // namespace

std::vector<UnknownProperty> FindUnknownProperties(const FormBlock& root) {
    std::vector<UnknownProperty> out;
    FindIn(root, out);
    return out;
}

Finding UnknownPropertyFinding(const UnknownProperty& unknown, const std::string& file, int line) {
    const FormBlock& o = *unknown.Object;
    return {Finding::Severity::Warning,
            file,
            line,
            o.Name,
            o.Class,
            FillMessage(msg::ReviewUnknownProperty, {o.Name, o.Class, unknown.Property->Name})};
}

void CheckDestinationForm(ConversionContext& ctx,
                          const std::function<int(const FormBlock&)>& sourceLine) {
    StringList& text = ctx.FConvert.DfmOut;
    FormBlock root;
    try {
        root = ParseFormBlocks(text);
    } catch (const std::exception&) {
        return;
    }
    const std::vector<UnknownProperty> unknown = FindUnknownProperties(root);
    if (unknown.empty())
        return;
    if (!ctx.DropUnknownProperties) {
        for (const UnknownProperty& u : unknown)
            ctx.Review.Add(UnknownPropertyFinding(u, ctx.FSrcDfmName, sourceLine(*u.Object)));
        return;
    }
    // Every line of the dropped properties goes; the others keep their
    // numbers.
    std::vector<bool> dropped(text.Count(), false);
    for (const UnknownProperty& u : unknown) {
        const FormBlock& o = *u.Object;
        const FormProperty& p = *u.Property;
        const std::size_t from = static_cast<std::size_t>(p.Line - 1);
        std::fill(dropped.begin() + static_cast<std::ptrdiff_t>(from),
                  dropped.begin() +
                      static_cast<std::ptrdiff_t>(std::min(text.Count(), from + p.Lines.size())),
                  true);
        ctx.Review.Add({Finding::Severity::Note, ctx.FSrcDfmName, sourceLine(o), o.Name, o.Class,
                        FillMessage(msg::ReviewUnknownPropertyDropped, {o.Name, o.Class, p.Name})});
    }
    StringList kept;
    for (std::size_t i = 0; i < text.Count(); ++i)
        if (!dropped[i])
            kept.Add(text[i], text.Number(i));
    text = std::move(kept);
}

std::vector<Finding> CheckFormFile(const std::string& path) {
    StringList text;
    text.LoadFromText(FormFileText(ReadFileBytes(path)));
    const FormBlock root = ParseFormBlocks(text);
    std::vector<Finding> findings;
    for (const UnknownProperty& u : FindUnknownProperties(root))
        findings.push_back(UnknownPropertyFinding(u, path, u.Object->Line));
    return findings;
}

} // namespace zv
