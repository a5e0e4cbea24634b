/*
 * Tells whether a class, a member or a member's member is a recognised name, comparing without
 * regard to letter case. Each question tries its sources in turn (common names, two vocabularies,
 * the rules) and stops at the first hit. For a class in neither vocabulary only common and kept
 * names pass, so callers should ask about the class first. Questions about rules that decide a
 * path stand apart: they report that such a rule exists, not what it says.
 */
#include "codecheck/class_members.h"

#include "base/case_fold.h"
#include "base/text.h"
#include "vocabulary/code_vocabulary.h"
#include "vocabulary/vocabulary.h"

#include <array>

namespace zv {

namespace {

// What every component has from the object, component and control basics.
constexpr std::array<std::string_view, 42> Basics = {
    "Name",           "Tag",           "Owner",          "Parent",
    "Left",           "Top",           "Width",          "Height",
    "Enabled",        "Visible",       "Free",           "Create",
    "Destroy",        "ClassName",     "ClassType",      "ClassParent",
    "InheritsFrom",   "Assign",        "ComponentCount", "Components",
    "ComponentIndex", "FindComponent", "Hint",           "ShowHint",
    "Align",          "BoundsRect",    "SetBounds",      "BringToFront",
    "SendToBack",     "Show",          "Hide",           "Refresh",
    "Repaint",        "Invalidate",    "Update",         "Perform",
    "Cursor",         "ClientWidth",   "ClientHeight",   "Dispatch",
    "Controls",       "ControlCount",
};

// The members whose own members both vocabularies name: the library's own
// classes. Font, Lines and the like are the platform's and not checked.
constexpr std::array<std::string_view, 2> CheckedTwoDeep = {"Frame", "ZVPrinter"};

// A class of "*" keeps the member on every class; the member itself has no wildcard.
bool KeptByRules(std::string_view cls, std::string_view member, const CodeRules& rules) {
    for (const auto& [keptClass, keptMember] : rules.Kept)
        if ((keptClass == "*" || SameTextCI(keptClass, cls)) && SameTextCI(keptMember, member))
            return true;
    return false;
}

// Whether a published property is member or a part below it ("Font.Name").
bool PublishedUnder(std::string_view property, std::string_view member) {
    // The dot test stops a mere prefix from matching: "Font.Name" has a dot at index 4 and is
    // under "Font", "FontSize" is not.
    return property.size() >= member.size() &&
           SameTextCI(property.substr(0, member.size()), member) &&
           (property.size() == member.size() || property[member.size()] == '.');
}

bool IsBasic(std::string_view name) {
    static const CaseFoldTable basics(Basics);
    return basics.Contains(name);
}

} // namespace

bool KnownClass(std::string_view cls) {
    return FindClassVocabulary(cls) || FindCodeClassVocabulary(cls);
}

bool KnownMember(std::string_view cls, std::string_view member, const CodeRules& rules) {
    if (IsBasic(member))
        return true;
    if (const ClassVocabulary* published = FindClassVocabulary(cls))
        for (std::string_view property : published->Properties)
            if (PublishedUnder(property, member))
                return true;
    if (const CodeClassVocabulary* code = FindCodeClassVocabulary(cls))
        for (std::string_view used : code->Members)
            if (SameTextCI(used, member))
                return true;
    return KeptByRules(cls, member, rules);
}

bool KnownSubMember(std::string_view cls, std::string_view member, std::string_view sub,
                    const CodeRules& rules) {
    bool checked = false;
    for (std::string_view name : CheckedTwoDeep)
        checked = checked || SameTextCI(name, member);
    if (!checked)
        return true;
    if (IsBasic(sub))
        return true;
    bool listed = false;
    // Sets listed for any path below member, even when sub differs, so the final return can tell
    // an unknown sub from a member without data. The bare member is skipped because substr past
    // its end would throw. For "Frame.Color" the text from index 6, "Color", is compared whole.
    auto matches = [&](std::string_view path) {
        if (!PublishedUnder(path, member) || path.size() == member.size())
            return false;
        listed = true;
        return SameTextCI(path.substr(member.size() + 1), sub);
    };
    if (const ClassVocabulary* published = FindClassVocabulary(cls))
        for (std::string_view property : published->Properties)
            if (matches(property))
                return true;
    if (const CodeClassVocabulary* code = FindCodeClassVocabulary(cls))
        for (std::string_view path : code->Paths)
            if (matches(path))
                return true;
    // The rules are asked for the joined path, so keeping "Frame" alone does not keep "Frame.X".
    std::string path(member);
    path += '.';
    path += sub;
    // A member of whose own members nothing is known is not judged.
    return !listed || KeptByRules(cls, path, rules);
}

bool DecidedByRules(std::string_view cls, std::string_view member, std::string_view sub,
                    const CodeRules& rules) {
    if (rules.Members.empty())
        return false;
    // Rules match the full path only: one for class.member does not cover class.member.sub, so a
    // caller wanting either must ask twice. Unlike kept names, "*" has no special meaning here.
    std::string path(cls);
    path += '.';
    path += member;
    if (!sub.empty()) {
        path += '.';
        path += sub;
    }
    for (const auto& decided : rules.Members)
        if (SameTextCI(decided.first, path))
            return true;
    return false;
}

} // namespace zv
