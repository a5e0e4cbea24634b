#include "form/form_findings.h"

#include "state/finding_kinds.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "vocabulary/vocabulary.h"

#include <algorithm>
#include <string_view>

namespace zv {

namespace {

bool IsNameChar(char c) {
    // The dot lets names such as "Font.Name" count as one property name.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

std::string_view TrimView(std::string_view s) {
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // trimmed as blanks.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

// "KEYWORD NAME: CLASS", trimmed; either part may be empty.
ComponentId ParseObjectLine(std::string_view line) {
    ComponentId id;
    std::string_view trimmed = TrimView(line);
    std::size_t blank = trimmed.find(' ');
    std::size_t colon = trimmed.find(':');
    // Without a colon both parts stay empty, even if the line holds a class.
    if (colon == std::string_view::npos)
        return id;
    // In "object Label1: TZVLabel" the blank is at 6 and the colon at 13, so the name is the 6
    // characters from 7. If no blank precedes the colon, the name starts at 0.
    std::size_t from = blank != std::string_view::npos && blank < colon ? blank + 1 : 0;
    id.Name = TrimView(trimmed.substr(from, colon - from));
    id.Class = TrimView(trimmed.substr(colon + 1));
    return id;
}

// Kinds that some pass converts.
bool ConvertedKind(int kind) {
    switch (kind) {
    case ckBand:
    case ckPrintable:
    case ckReport:
    case ckCalc:
    case ckDetailLink:
    case ckGroup:
        return true;
    default:
        return false;
    }
}

} // namespace

ComponentId ObjectIdOf(std::string_view line) {
    return ParseObjectLine(line);
}

ComponentId IdOf(const ConversionContext& ctx, const StringList& lines) {
    if (lines.Empty())
        return {};
    const int source = lines.Number(0);
    const auto& objects = ctx.FPassObjectLines;
    // The binary search relies on the entries being sorted by Number, as ConvertTree leaves them.
    // Widening to long long keeps the unsigned Number from being compared with a signed int.
    const auto at =
        std::lower_bound(objects.begin(), objects.end(), source, [](const auto& o, int number) {
            return static_cast<long long>(o.Number) < number;
        });
    if (source > 0 && at != objects.end() && static_cast<int>(at->Number) == source)
        return ParseObjectLine(at->Text());
    // Reached for a line a pass made, whose number is 0, and for a number that is not listed; the
    // node's present text then has to do.
    return ParseObjectLine(lines[0]);
}

void AddFormFinding(ConversionContext& ctx, Finding::Severity level, const ComponentId& id,
                    int line, const char* messageTemplate,
                    std::initializer_list<std::string_view> values) {
    ctx.Review.Add({level, ctx.FSrcDfmName, line, id.Name, id.Class,
                    FillMessage(messageTemplate, values), &KindMadeBy(messageTemplate)});
}

bool BeginsProperty(const Property& p) {
    if (p.Name.empty() || !((p.Name[0] >= 'A' && p.Name[0] <= 'Z') ||
                            (p.Name[0] >= 'a' && p.Name[0] <= 'z') || p.Name[0] == '_'))
        return false;
    // One foreign character, such as a quote or bracket, makes the line a continuation of the
    // value above.
    for (char c : p.Name)
        if (!IsNameChar(c))
            return false;
    return true;
}

bool IsEventProperty(const std::string& name) {
    // The capital behind "On" separates "OnClick" from a word like "Only"; the comparison is
    // case-sensitive.
    return name == "BeforePrint" || name == "AfterPrint" ||
           (name.size() > 2 && name[0] == 'O' && name[1] == 'n' && name[2] >= 'A' &&
            name[2] <= 'Z');
}

void ReviewDroppedLine(ConversionContext& ctx, const ComponentId& id, int line, const Property& p) {
    if (!BeginsProperty(p))
        return;
    if (IsEventProperty(p.Name) && !p.Value.empty()) {
        AddFormFinding(ctx, Finding::Severity::Warning, id, line, msg::ReviewDroppedEvent,
                       {id.Name, id.Class, p.Name, p.Value});
        return;
    }
    if (p.Value.empty()) {
        AddFormFinding(ctx, Finding::Severity::Note, id, line, msg::ReviewDroppedEmptyProperty,
                       {id.Name, id.Class, p.Name});
        return;
    }
    // A value that goes on in the lines below shows as its brackets.
    std::string_view value = p.Value;
    if (value == "(")
        value = "( ... )";
    else if (value == "<")
        value = "< ... >";
    else if (value == "{")
        value = "{ ... }";
    AddFormFinding(ctx, Finding::Severity::Note, id, line, msg::ReviewDroppedProperty,
                   {id.Name, id.Class, p.Name, value});
}

void HeldValue::Hold(ConversionContext& ctx, const TreeNode* node, int line, Property p,
                     bool reached, const ComponentId* id) {
    // Must run before the fields are overwritten, since the warning about the old value is built
    // from them. id_ is then set or reset, so that the old node's name is not kept for the new
    // value.
    Drop(ctx);
    node_ = node;
    if (id)
        id_ = *id;
    else
        id_.reset();
    line_ = line;
    property_ = std::move(p);
    reached_ = reached;
}

void HeldValue::Drop(ConversionContext& ctx) {
    if (node_ && !reached_ && !property_.Value.empty()) {
        const ComponentId& id = Id(ctx);
        AddFormFinding(ctx, Finding::Severity::Warning, id, line_, msg::ReviewLostValue,
                       {id.Name, id.Class, property_.Name, property_.Value});
    }
    node_ = nullptr;
}

void HeldValue::NoteCarried(ConversionContext& ctx, const std::string& to, int line) {
    const ComponentId& id = Id(ctx);
    AddFormFinding(ctx, Finding::Severity::Note, id, line_, msg::ReviewCarriedValue,
                   {id.Name, id.Class, property_.Name, property_.Value, to, std::to_string(line)});
}

const ComponentId& HeldValue::Id(const ConversionContext& ctx) {
    // Read on first use and then kept. This dereferences node_, so a node that may be deleted
    // before a finding is filed needs its id passed to Hold.
    if (!id_)
        id_ = IdOf(ctx, node_->Lines);
    return *id_;
}

void ReviewKeptObjects(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.Root(); n; n = n->Next()) {
        if (n->Lines.Empty() || ConvertedKind(n->Kind))
            continue;
        const std::string_view line = n->Lines[0];
        const std::string upper = UpperAZ(std::string_view(line).substr(0, 10));
        const char* keyword = StartsWith(upper, "INHERITED ") ? "inherited"
                              : StartsWith(upper, "INLINE ")  ? "inline"
                                                              : nullptr;
        ComponentId id = IdOf(ctx, n->Lines);
        if (keyword) {
            AddFormFinding(ctx, Finding::Severity::Warning, id, SourceLineOf(n->Lines, 0),
                           msg::ReviewKeptObject, {id.Name, id.Class, keyword});
            continue;
        }
        // A descendant form writes a position behind the class: "TZVLabel [3]".
        std::string position;
        if (std::size_t open = id.Class.find(" ["); open != std::string::npos) {
            position = id.Class.substr(open + 1);
            id.Class.resize(open);
        }
        // A class Zorvane 3 publishes stays as it is; the check of the
        // converted form looks at its properties. The root is the form
        // itself, whose class its unit declares, whatever its name.
        if (n == ctx.Tree.Root() ||
            (!StartsWith(id.Class, "TZV") && !StartsWith(id.Class, "TZorv")) ||
            (position.empty() && FindClassVocabulary(id.Class)))
            continue;
        if (position.empty())
            AddFormFinding(ctx, Finding::Severity::Warning, id, SourceLineOf(n->Lines, 0),
                           msg::ReviewUnconvertedClass, {id.Name, id.Class});
        else
            AddFormFinding(ctx, Finding::Severity::Warning, id, SourceLineOf(n->Lines, 0),
                           msg::ReviewPositionedObject, {id.Name, id.Class, position});
    }
}

} // namespace zv
