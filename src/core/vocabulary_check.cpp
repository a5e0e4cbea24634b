/*
 * Checks the property names in form text against the vocabulary of each object's class and turns
 * those it does not find into findings. One walk over the text collects the unknown properties,
 * sparing names that the rules write or keep. The conversion run uses the result on DfmOut, after
 * the form rules and before the form is staged, either warning once per object or deleting the
 * properties with a note for each. A separate entry point reads a form file from disk and reports
 * each unknown property on its own, changing nothing.
 */
#include "core/vocabulary_check.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_file_text.h"
#include "form/form_stream.h"
#include "form/object_line.h"
#include "form/written_names.h"
#include "inherit/form_blocks.h"
#include "state/finding_kinds.h"
#include "vocabulary/vocabulary.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace zv {

namespace {

struct OpenObject {
    ObjectLineParts Id;
    // Counted from 1, unlike the line indexes the walk hands over.
    int Line;
    // Null when the class has no vocabulary; none of its properties is then reported.
    const ClassVocabulary* Vocabulary;
};

} // namespace

std::vector<UnknownProperty> FindUnknownProperties(const StringList& text, const RuleSet* rules,
                                                   RuleHits* hits, const RulesWrote& rulesWrote) {
    std::vector<UnknownProperty> out;
    // The innermost object is last, so a property that follows a closed child is again checked
    // against its parent.
    std::vector<OpenObject> open;
    WalkFormObjects(
        text,
        [&](std::size_t i, std::string_view line) {
            const ObjectLineParts id = ObjectLineView(line);
            open.push_back({id, static_cast<int>(i) + 1, FindClassVocabulary(id.Class)});
        },
        [&](std::size_t) { open.pop_back(); },
        [&](std::size_t i, std::string_view line, std::size_t count) {
            const OpenObject& object = open.back();
            const std::size_t eq = line.find('=');
            // A line without '=' gives an empty name and is passed over; "Left = 8" gives "Left".
            const std::string_view name =
                eq == std::string_view::npos ? std::string_view() : TrimView(line.substr(0, eq));
            // Without a rulesWrote callback, a name the rules write for the class is accepted on
            // any object of it; with one, it must also confirm this object. Keeps is asked last,
            // so hits is passed on only for names nothing else has accepted.
            if (object.Vocabulary && !name.empty() && !Publishes(*object.Vocabulary, name) &&
                !(RulesWrite(object.Id.Class, name) &&
                  (!rulesWrote || rulesWrote(object.Id.Name, object.Id.Class, name))) &&
                !(rules && rules->Keeps(object.Id.Class, name, hits)))
                out.push_back({object.Id.Name, object.Id.Class, object.Line, name, i, count});
        });
    return out;
}

Finding UnknownPropertyFinding(const UnknownProperty& unknown, const std::string& file, int line) {
    return {Finding::Severity::Warning,
            file,
            line,
            std::string(unknown.Object),
            std::string(unknown.Class),
            FillMessage(msg::CheckUnknownProperty, {unknown.Object, unknown.Class, unknown.Name})};
}

// Takes the unknown properties of one object, at least one, since the object's name and class are
// read from the first.
Finding UnknownPropertiesFinding(const std::vector<const UnknownProperty*>& ofObject,
                                 const std::string& file, int line) {
    std::string names;
    for (std::size_t i = 0; i < ofObject.size(); ++i) {
        // Three names A, B and C join as "A, B and C": at i = 1 the comma is added, at i = 2 the
        // last name gets " and ". Two names have only " and ".
        if (i > 0)
            names += i + 1 == ofObject.size() ? " and " : ", ";
        names += ofObject[i]->Name;
    }
    const UnknownProperty& first = *ofObject.front();
    const char* text =
        ofObject.size() == 1 ? msg::ReviewUnknownProperty : msg::ReviewUnknownProperties;
    return {Finding::Severity::Warning,
            file,
            line,
            std::string(first.Object),
            std::string(first.Class),
            FillMessage(text, {first.Object, first.Class, names}),
            &KindMadeBy(text),
            ofObject.size() > 1};
}

namespace {

// The unknown properties object by object, each object where it first
// appears; an object's properties after one of its children still count as
// its own.
std::vector<std::vector<const UnknownProperty*>>
ByObject(const std::vector<UnknownProperty>& unknown) {
    std::vector<std::vector<const UnknownProperty*>> objects;
    std::vector<std::pair<int, std::size_t>> seen; // object line, index in objects
    for (const UnknownProperty& u : unknown) {
        // Objects are matched by line rather than by name, so two objects with the same name stay
        // apart. Searching from the back finds the latest object at once when its properties
        // follow each other.
        auto at = std::find_if(seen.rbegin(), seen.rend(),
                               [&](const auto& s) { return s.first == u.ObjectLine; });
        if (at == seen.rend()) {
            seen.emplace_back(u.ObjectLine, objects.size());
            objects.push_back({&u});
        } else {
            objects[at->second].push_back(&u);
        }
    }
    return objects;
}

} // namespace

void CheckDestinationForm(ConversionContext& ctx,
                          const std::function<int(std::size_t)>& sourceLine) {
    StringList& text = ctx.FConvert.DfmOut;
    // Resizing keeps the counts already recorded and adds zeros for rules that have none yet.
    if (ctx.Rules)
        ctx.RuleHits.resize(ctx.Rules->Rules.size(), 0);
    // What the source carried is checked like any other name, also where
    // the rules would write it on other objects of the class.
    const std::vector<UnknownProperty> unknown = FindUnknownProperties(
        text, ctx.Rules, ctx.Rules ? &ctx.RuleHits : nullptr,
        [&](std::string_view object, std::string_view, std::string_view property) {
            return PassesWrote(ctx, object, property);
        });
    if (unknown.empty())
        return;
    auto lineOf = [&](const UnknownProperty& u) {
        return sourceLine(static_cast<std::size_t>(u.ObjectLine - 1));
    };
    if (!ctx.DropUnknownProperties) {
        for (const auto& ofObject : ByObject(unknown))
            ctx.Review.Add(
                UnknownPropertiesFinding(ofObject, ctx.FSrcDfmName, lineOf(*ofObject.front())));
        return;
    }
    // Every line of the dropped properties goes; the others keep their
    // numbers.
    std::vector<bool> dropped(text.Count(), false);
    // Lines are only marked here and deleted together afterwards, because First and ObjectLine
    // refer to the text as it was scanned. A property with First 7 and Count 3 marks indexes 7, 8
    // and 9.
    for (const UnknownProperty& u : unknown) {
        std::fill_n(dropped.begin() + static_cast<std::ptrdiff_t>(u.First), u.Count, true);
        ctx.Review.Add({Finding::Severity::Note, ctx.FSrcDfmName, lineOf(u), std::string(u.Object),
                        std::string(u.Class),
                        FillMessage(msg::ReviewUnknownPropertyDropped, {u.Object, u.Class, u.Name}),
                        &KindMadeBy(msg::ReviewUnknownPropertyDropped)});
    }
    text.DeleteMarked(dropped);
}

std::vector<Finding> CheckFormFile(const std::string& path, const RuleSet* rules) {
    const std::string bytes = ReadFileBytes(path);
    StringList text;
    if (IsFormText(bytes)) {
        // What Delphi cannot read is no form to check.
        std::string formText = FormFileText(bytes);
        // Called for its failure alone; the resource it returns is discarded.
        ObjectTextToResource(formText);
        text.LoadFromText(std::move(formText));
    } else {
        text.LoadFromText(ObjectResourceToText(bytes));
    }
    std::vector<Finding> findings;
    // For a binary form, the lines reported are those of the decoded text.
    for (const UnknownProperty& u : FindUnknownProperties(text, rules))
        findings.push_back(UnknownPropertyFinding(u, path, u.ObjectLine));
    return findings;
}

} // namespace zv
