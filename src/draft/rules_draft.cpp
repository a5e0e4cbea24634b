/*
 * Collects, over the converted pairs of a run, the properties, classes, members and units left for
 * a person to decide, and prints them as commented-out TOML. Add studies one pair without the
 * lock, then merges the results into maps keyed by upper-case names; Text reads those maps and
 * looks up the spelling to print. One mutex guards the shared maps, so pairs may be added from
 * several threads, and Text writes what has been merged by the time it is called.
 */
#include "draft/rules_draft.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"
#include "core/source_lines.h"
#include "core/vocabulary_check.h"
#include "form/written_names.h"
#include "inherit/form_blocks.h"
#include "rules/rule_set.h"
#include "rules/uses_clauses.h"
#include "state/finding_kinds.h"
#include "vocabulary/code_vocabulary.h"
#include "vocabulary/vocabulary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

namespace zv {

namespace {

// Units of the platform every Delphi program uses: not the team's to decide.
constexpr std::array<std::string_view, 58> PlatformUnits = {
    "System",   "SysUtils",  "Windows",  "Messages", "Classes",  "Graphics", "Controls", "Forms",
    "Dialogs",  "StdCtrls",  "ExtCtrls", "Buttons",  "ComCtrls", "Mask",     "DB",       "DBTables",
    "DBCtrls",  "Grids",     "DBGrids",  "Menus",    "Spin",     "Printers", "Variants", "Math",
    "StrUtils", "DateUtils", "ShellAPI", "FileCtrl", "ImgList",  "ActnList", "ToolWin",  "CheckLst",
    "DBClient", "Provider",  "ADODB",    "IniFiles", "Registry", "Clipbrd",  "Consts",   "Jpeg",
    "ComObj",   "ActiveX",   "ExtDlgs",  "Tabs",     "Gauges",   "TypInfo",  "Contnrs",  "Types",
    "SqlExpr",  "FMTBcd",    "ShlObj",   "WinProcs", "WinTypes", "OleCtrls", "DBLookup", "Outline",
    "MidasLib", "DBXpress"};

bool Listed(std::string_view name, std::span<const std::string_view> list) {
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view n) { return SameTextCI(n, name); });
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// A TOML key: bare when it can be.
std::string KeyText(const std::string& s) {
    // A dot is not a bare character: Unit.Sub is quoted, as TOML would read it bare as a key
    // within a table. The cast is needed because isalnum is undefined for negative char values.
    const bool bare = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    return bare ? s : Quoted(s);
}

// The most frequent values, at most three, in a comment.
std::string ValuesText(const std::map<std::string, int>& values) {
    std::vector<std::pair<std::string, int>> v(values.begin(), values.end());
    // The map hands the values over in alphabetical order and the stable sort keeps that among
    // equals: True 5, False 2, X 2, Y 1 gives "True, False, X, ...".
    std::stable_sort(v.begin(), v.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (std::size_t i = 0; i < v.size() && i < 3; ++i)
        out += (i ? ", " : "") + v[i].first;
    if (v.size() > 3)
        out += ", ...";
    return out;
}

} // namespace

std::string RulesDraft::Key(const std::string& name) {
    return UpperAZ(name);
}

void RulesDraft::AddProjectUnit(const std::string& name) {
    std::lock_guard lock(mutex_);
    projectUnits_.insert(Key(name));
}

void RulesDraft::Add(const std::string& report, const ConversionContext& ctx) {
    // The unknown properties found below hold views of this text, so it must stay unchanged until
    // Add returns.
    const StringList& form = ctx.FConvert.DfmOut;
    // As the run's check of the form sees them.
    const std::vector<UnknownProperty> unknown = FindUnknownProperties(
        form, ctx.Rules, nullptr,
        [&](std::string_view object, std::string_view, std::string_view property) {
            return PassesWrote(ctx, object, property);
        });
    // Classes no rule converts, and members the code check does not know,
    // as the review names them.
    std::set<std::string> kept;
    std::vector<std::pair<std::string, int>> members;
    // Refilled for each finding; values[2] is copied into a string, as the member's name has to
    // outlive f.
    std::vector<std::string_view> values;
    for (const Finding f : ctx.Review.Findings()) {
        if (&KindOf(f) == &KindMadeBy(msg::ReviewUnconvertedClass))
            kept.insert(f.Class);
        else if (ValuesOf(msg::ReviewCodeUnknownMember, f.Message, values))
            members.emplace_back(f.Class + "." + std::string(values[2]), 1);
    }
    // The properties of their objects, for the closest Zorvane 3 class.
    std::map<std::string, std::set<std::string>> props;
    std::map<std::string, int> objects;
    if (!kept.empty()) {
        // One entry for each object now open, empty for a class that is not kept. Thus the
        // properties of an unkept TLabel inside a kept TFoo meet the empty entry and are not
        // credited to TFoo.
        std::vector<std::string> open;
        WalkFormObjects(
            form,
            [&](std::size_t, std::string_view line) {
                const ObjectLine id = ObjectOfLine(line);
                open.push_back(kept.count(id.Class) ? id.Class : "");
                if (!open.back().empty())
                    ++objects[open.back()];
            },
            [&](std::size_t) { open.pop_back(); },
            [&](std::size_t, std::string_view line, std::size_t) {
                const std::size_t eq = line.find('=');
                if (!open.back().empty() && eq != std::string_view::npos)
                    props[open.back()].insert(Trim(line.substr(0, eq)));
            });
    }
    const UsesClauses uses = ScanUsesClauses(ctx.FConvert.PasOut);

    // From here on the shared maps are written. The walks and scans above used locals and ctx, so
    // threads wait for one another during the merge alone.
    std::lock_guard lock(mutex_);
    reports_.insert(report);
    // Stores the name under its key unless that key has a spelling already, and returns the key.
    // Every key that Text prints must pass through here, or its lookup throws. Needs the lock
    // held.
    auto spell = [&](const std::string& name) {
        const std::string key = Key(name);
        spelling_.emplace(key, name);
        return key;
    };
    for (const UnknownProperty& u : unknown) {
        Seen& seen = unknown_[spell(std::string(u.Class))][spell(std::string(u.Name))];
        ++seen.Objects;
        seen.Reports.insert(report);
        const std::string_view first = form[u.First];
        // Without an equals sign find gives npos, and adding 1 wraps to 0, so the whole line is
        // the value.
        std::string value = Trim(first.substr(first.find('=') + 1));
        // Longer values are cut to 24 characters, dots included: 30 characters become the first 21
        // and "...".
        if (value.size() > 24)
            value = value.substr(0, 21) + "...";
        // At most 64 different values are stored for a property, which bounds the memory; once
        // full, new values are dropped while those present are still counted.
        if (seen.Values.size() < 64 || seen.Values.count(value))
            ++seen.Values[value];
    }
    for (const std::string& cls : kept) {
        Seen& seen = classes_[spell(cls)];
        // A class that a finding names but the walk did not meet adds 0 objects, since operator[]
        // creates a zero.
        seen.Objects += objects[cls];
        seen.Reports.insert(report);
        for (const std::string& p : props[cls])
            classProperties_[Key(cls)].insert(spell(p));
    }
    // Each finding counts as 1, so a member found twice in one report adds 2 to Objects, which
    // Text prints as lines, but only one report.
    for (const auto& [member, n] : members) {
        Seen& seen = members_[spell(member)];
        seen.Objects += n;
        seen.Reports.insert(report);
    }
    // Project units are not skipped here but in Text, so it does not matter whether AddProjectUnit
    // is called before or after this pair is added.
    for (const UsesEntry& e : uses.Entries) {
        // Zorvane 3's units; the code vocabulary lacks ZVExpr, which the
        // conversion writes.
        if (Listed(e.Name, CodeVocabularyUnits()) || SameTextCI(e.Name, "ZVExpr") ||
            Listed(e.Name, PlatformUnits) || (ctx.Rules && ctx.Rules->Decides(e.Name)))
            continue;
        Seen& seen = units_[spell(e.Name)];
        ++seen.Objects;
        seen.Reports.insert(report);
    }
}

std::string RulesDraft::Text(const std::string& rulesFile) const {
    std::lock_guard lock(mutex_);
    // Throws for a key that was never spelled; Add spells whatever it puts in the maps printed
    // here.
    auto name = [&](const std::string& key) { return spelling_.at(key); };
    std::string out = "# A first draft of a rules file (zvconvert-cli --rules FILE), from " +
                      CountOf(static_cast<int>(reports_.size()), "report", "reports") + ".\n";
    if (!rulesFile.empty())
        out += "# Only what " + rulesFile + " does not decide yet.\n";
    out += "# Each decision is a commented-out line: uncomment it, or change it.\n";

    // Built apart from out, so that the [units] heading appears only if a unit is left once the
    // project's own are skipped.
    std::string units;
    for (const auto& [key, seen] : units_) {
        if (projectUnits_.count(key))
            continue;
        // Keys are upper case, so one search for ZORV finds any spelling: MyZorvLib is offered as
        // "Zorvan", while Tools is offered under its own name.
        const std::string unit = name(key);
        // A copy of the library's unit is converted as the library's unit.
        const bool copy = key.find("ZORV") != std::string::npos;
        units += "# " + KeyText(unit) + " = " + (copy ? "\"Zorvan\"" : Quoted(unit)) + "  # in " +
                 CountOf(static_cast<int>(seen.Reports.size()), "report", "reports") +
                 (copy ? "; \"Zorvan\" if it is a copy of Zorvane 1's unit" : "") + "\n";
    }
    if (!units.empty())
        out += "\n[units]\n# A copy of a Zorvane 1 unit: \"Zorvan\"; any other: its new name, or "
               "\"\" to remove it.\n" +
               units;

    if (!members_.empty()) {
        out += "\n[members]\n# Members of Zorvane 3 classes that code names and Zorvane 3 lacks: "
               "\"keep\" (the\n# project's components have them), \"remove\" (the statement "
               "goes) or a new name.\n";
        for (const auto& [key, seen] : members_)
            out += "# " + Quoted(name(key)) + " = \"keep\"  # " +
                   CountOf(seen.Objects, "line", "lines") + " in " +
                   CountOf(static_cast<int>(seen.Reports.size()), "report", "reports") + "\n";
    }

    // A class may be unconverted and have unknown properties too. The set gives it one heading, as
    // TOML refuses a table defined twice, and puts the sections in key order.
    std::set<std::string> sections;
    for (const auto& [key, props] : unknown_)
        sections.insert(key);
    for (const auto& [key, seen] : classes_)
        sections.insert(key);
    for (const std::string& key : sections) {
        out += "\n[classes." + KeyText(name(key)) + "]\n";
        if (const auto c = classes_.find(key); c != classes_.end()) {
            // Both arms give a temporary, a copy or an empty set, and the reference keeps it alive
            // to the end of the block.
            const std::set<std::string>& props =
                classProperties_.count(key) ? classProperties_.at(key) : std::set<std::string>();
            // The closest class is the one that publishes the most of these properties. If a class
            // of 40 properties and one of 12 both publish 5 of them, the one of 12 wins. A class
            // that shares none is not taken, so best can stay null.
            const ClassVocabulary* best = nullptr;
            int shared = 0;
            for (const ClassVocabulary& v : VocabularyClasses()) {
                const int n = static_cast<int>(
                    std::count_if(props.begin(), props.end(),
                                  [&](const std::string& p) { return Publishes(v, name(p)); }));
                // Among equals, the class with the fewest properties: the most alike.
                if (n > shared || (n == shared && best && n > 0 &&
                                   v.Properties.size() < best->Properties.size())) {
                    shared = n;
                    best = &v;
                }
            }
            out += "# " + CountOf(c->second.Objects, "object", "objects") + " in " +
                   CountOf(static_cast<int>(c->second.Reports.size()), "report", "reports") +
                   ", of a class no rule converts";
            if (best)
                out += "; shares " + std::to_string(shared) + " of " +
                       std::to_string(props.size()) + " properties with " +
                       std::string(best->Class);
            // When no class shares a property, the line carries the bare text TZV in place of a
            // class name.
            out += "\n# class = " + Quoted(best ? std::string(best->Class) : "TZV") + "\n";
        }
        if (const auto u = unknown_.find(key); u != unknown_.end()) {
            // Pointers into unknown_ stay valid here, since the lock keeps Add from changing the
            // maps. The sort puts the properties met on the most objects first, equals staying in
            // key order.
            std::vector<std::pair<std::string, const Seen*>> props;
            for (const auto& [p, seen] : u->second)
                props.push_back({p, &seen});
            std::stable_sort(props.begin(), props.end(), [](const auto& a, const auto& b) {
                return a.second->Objects > b.second->Objects;
            });
            // The same names in the same order as the lines above it, every one placed under drop;
            // keep is written empty.
            std::string list;
            for (const auto& [p, seen] : props) {
                out += "# " + name(p) + ": " + CountOf(seen->Objects, "object", "objects") +
                       " in " +
                       CountOf(static_cast<int>(seen->Reports.size()), "report", "reports") + "; " +
                       ValuesText(seen->Values) + "\n";
                list += (list.empty() ? "" : ", ") + Quoted(name(p));
            }
            out += "# Zorvane 3 publishes none of these on " + name(key) +
                   ": drop what the port lacks, keep what it has.\n";
            out += "# drop = [" + list + "]\n# keep = []\n";
        }
    }
    return out;
}

} // namespace zv
