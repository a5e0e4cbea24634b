#include "core/source_lines.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/object_line.h"
#include "form/tree_build.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zv {

ObjectLine ObjectOfLine(std::string_view line) {
    const ObjectLineParts parts = ObjectLineView(line);
    return {std::string(parts.Name), std::string(parts.Class)};
}

namespace {

constexpr std::size_t NoObject = static_cast<std::size_t>(-1);

// For each line of form text, the index of the object line that encloses it
// (its own, for an object line), or NoObject. Collection items open with
// "item" and close with "end" or "end>".
std::vector<std::size_t> ObjectOfEachLine(const StringList& text) {
    std::vector<std::size_t> owner(text.Count(), NoObject);
    // The open objects and items; NoObject stands for an item.
    std::vector<std::size_t> open;
    auto innermost = [&] {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (*it != NoObject)
                return *it;
        return NoObject;
    };
    for (std::size_t i = 0; i < text.Count(); ++i) {
        const std::string_view line = TrimView(text[i]);
        if (IsObjectHeader(line))
            open.push_back(i);
        else if (SameTextCI(line, "item"))
            open.push_back(NoObject);
        owner[i] = innermost();
        if (!open.empty() && (SameTextCI(line, "end") || SameTextCI(line, "end>")))
            open.pop_back();
    }
    return owner;
}

// The line in the descendant's source of a line of its merged text: the line
// of the property or else of the object there (block, when known); 0 for
// what the descendant takes from its ancestor unchanged.
// owner is ObjectOfEachLine of the merged text, made when first needed.
int SourceLineOfMerged(const DescendantJob& job, int mergedLine, const FormBlock* block,
                       std::vector<std::size_t>& owner) {
    const StringList& merged = job.MergedText;
    if (mergedLine <= 0 || static_cast<std::size_t>(mergedLine) > merged.Count())
        return block ? block->Line : 0;
    const std::size_t index = static_cast<std::size_t>(mergedLine - 1);
    if (!block) {
        if (owner.empty())
            owner = ObjectOfEachLine(merged);
        const std::size_t object = owner[index];
        block = object == NoObject ? nullptr : job.FindInSource(ObjectOfLine(merged[object]).Name);
        if (!block)
            return 0;
    }
    const std::string name = SplitProperty(merged[index]).Name;
    if (const FormProperty* p = name.empty() ? nullptr : block->FindProperty(name))
        return p->Line;
    return block->Line;
}

// "(line N)" in the text of a finding names a line of the merged text too.
std::string MoveLinesInText(const std::string& message, const DescendantJob& job,
                            std::vector<std::size_t>& owner) {
    static constexpr std::string_view Open = "(line ";
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = message.find(Open, at)) != std::string::npos;) {
        const std::size_t digits = open + Open.size();
        std::size_t close = digits;
        while (close < message.size() && message[close] >= '0' && message[close] <= '9')
            ++close;
        out += message.substr(at, digits - at);
        at = digits;
        if (close == digits || close >= message.size() || message[close] != ')' ||
            close - digits > 9)
            continue;
        const int line = SourceLineOfMerged(job, std::stoi(message.substr(digits)), nullptr, owner);
        out.resize(out.size() - Open.size());
        out += line > 0 ? std::string(Open) + std::to_string(line) : "(in the ancestor form";
        at = close;
    }
    return out + message.substr(at);
}

} // namespace

// The passes read a descendant form merged with its ancestor, so their
// findings name lines of that text. They move to the lines of the object or
// property in the descendant form; findings about what the descendant takes
// from its ancestor unchanged belong to the ancestor's own conversion.
void MoveFindingsToSource(ConversionContext& ctx, std::size_t from, const DescendantJob& job) {
    std::vector<std::size_t> owner;
    ctx.Review.Rework(from, [&](Finding& f) {
        if (f.File != ctx.FSrcDfmName)
            return true;
        const FormBlock* block = job.FindInSource(f.Component);
        if (!block)
            return false;
        f.Line = SourceLineOfMerged(job, f.Line, block, owner);
        f.Message = MoveLinesInText(f.Message, job, owner);
        return true;
    });
}

// The failure of a destination form text that does not read, told by the
// object and its line in the source form.
Error UnreadableDestination(const ConversionContext& ctx, const FormTextError& e) {
    const StringList& text = ctx.FConvert.DfmOut;
    const std::size_t index = e.Line() > 0 ? static_cast<std::size_t>(e.Line() - 1) : 0;
    const std::size_t at = index < text.Count() ? ObjectOfEachLine(text)[index] : NoObject;
    if (at == NoObject)
        return Error(
            FillMessage(msg::UnreadableConvertedForm, {"", "", "1", ctx.FSrcDfmName, e.Reason()}));
    const ObjectLine object = ObjectOfLine(text[at]);
    const int line = text.Number(at);
    return Error(FillMessage(msg::UnreadableConvertedForm,
                             {object.Name, object.Class, std::to_string(line > 0 ? line : 1),
                              ctx.FSrcDfmName, e.Reason()}));
}

namespace {

bool SameDepth(const FormObjectAt& a, const FormObjectAt& b) {
    return a.Depth == b.Depth;
}

} // namespace

bool SameNesting(const FormNesting& a, const FormNesting& b) {
    return std::equal(a.Objects.begin(), a.Objects.end(), b.Objects.begin(), b.Objects.end(),
                      SameDepth);
}

Error UnnestedDestination(const ConversionContext& ctx, const FormNesting& read) {
    const auto& written = ctx.FWrittenNesting.Objects;
    const auto parted = std::mismatch(read.Objects.begin(), read.Objects.end(), written.begin(),
                                      written.end(), SameDepth);
    // The object as the reader found it, else the last one it found.
    std::size_t index = 0;
    if (parted.first != read.Objects.end())
        index = parted.first->Line - 1;
    else if (!read.Objects.empty())
        index = read.Objects.back().Line - 1;
    const StringList& text = ctx.FConvert.DfmOut;
    const ObjectLine object = index < text.Count() ? ObjectOfLine(text[index]) : ObjectLine{};
    const int line = index < text.Count() ? text.Number(index) : 0;
    return Error(FillMessage(
        msg::UnnestedConvertedForm,
        {object.Name, object.Class, std::to_string(line > 0 ? line : 1), ctx.FSrcDfmName}));
}

} // namespace zv
