/*
 * Reads a rules file in TOML into a RuleSet and checks what its rules aim at. ParseRules hashes
 * the bytes, parses them and lets Reader turn the nested tables into one flat list of rules, which
 * is then put back into file order. Whatever does not fit the expected shape stops the reading
 * with a RulesFileError that gives path, line and column. RuleTargetWarnings works on a finished
 * set and only collects findings, so a doubtful class or property name does not stop the reading.
 */
#include "rules/rules_file.h"

#include "base/file_io.h"
#include "base/messages.h"
#include "base/text.h"
#include "rules/sha256.h"
#include "state/finding_kinds.h"
#include "vocabulary/vocabulary.h"

#include <toml++/toml.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace zv {

namespace {

// Holds references to the path and the rule set, so both must outlive it. Rules are added as they
// are met; after a failure the set may be partly filled.
class Reader {
  public:
    Reader(const std::string& path, RuleSet& rules) : path_(path), rules_(rules) {}

    // What the file holds is not what a rules file says there.
    [[noreturn]] void Fail(const toml::source_region& at, std::string_view expected) const {
        FailWith(at, "expected " + std::string(expected));
    }
    // The TOML reader's own words.
    [[noreturn]] void FailWith(const toml::source_region& at, std::string_view why) const {
        throw RulesFileError(
            FillMessage(msg::RulesFileBad, {path_, std::to_string(at.begin.line),
                                            std::to_string(at.begin.column), why}));
    }

    void Read(const toml::table& root) {
        // An unknown section is an error and is not skipped, so a misspelt heading cannot silently
        // switch its rules off.
        for (const auto& [key, node] : root) {
            const std::string_view section = key.str();
            if (section == "units")
                Units(Table(node, "a table of units ([units] Name = \"NewName\")"));
            else if (section == "classes")
                Classes(Table(node, "tables of classes ([classes.TZVLabel])"));
            else if (section == "members")
                Members(Table(node, "a table of members ([members] \"Class.Member\" = ...)"));
            else
                Fail(key.source(), "one of the sections [units], [classes.NAME] and [members]");
        }
    }

  private:
    const toml::table& Table(const toml::node& node, std::string_view expected) const {
        if (!node.is_table())
            Fail(node.source(), expected);
        return *node.as_table();
    }

    // A name or a value as form text writes it; numbers and truth values as
    // the form writes them too.
    std::string Text(const toml::node& node, std::string_view expected, bool value) const {
        // value tells a value from a name. A name must be a string that is not empty; a value may
        // also be empty, an integer or a truth value, so false becomes "False" and 3 becomes "3".
        // Other types, such as floats, fail and have to be written in quotes.
        if (const auto* s = node.as_string()) {
            if (s->get().empty() && !value)
                Fail(node.source(), expected);
            return s->get();
        }
        if (value) {
            if (const auto* i = node.as_integer())
                return std::to_string(i->get());
            if (const auto* b = node.as_boolean())
                return b->get() ? "True" : "False";
        }
        Fail(node.source(), expected);
    }

    void Add(Rule rule, const toml::node& at) {
        // The position is that of the value or list item, not of its key. In a list over several
        // lines each name thus has its own line for notes.
        rule.Line = static_cast<int>(at.source().begin.line);
        rule.Column = static_cast<int>(at.source().begin.column);
        rules_.Rules.push_back(std::move(rule));
    }

    void Units(const toml::table& units) {
        for (const auto& [key, node] : units) {
            // The text is taken only from a string node; for other types as_string() gives null.
            const std::string to = node.is_string() ? node.as_string()->get() : "";
            if (!node.is_string())
                Fail(node.source(), "a unit name in quotes, or \"\" to remove the unit");
            // Any spelling of the name in upper or lower case makes an alias, and To then gets the
            // one fixed spelling.
            const bool alias = SameTextCI(to, "Zorvan");
            Add({alias ? Rule::Kind::UnitAlias : Rule::Kind::UnitReplace, "",
                 std::string(key.str()), alias ? "Zorvan" : to, ""},
                node);
        }
    }

    void Classes(const toml::table& classes) {
        for (const auto& [key, node] : classes) {
            const std::string cls(key.str());
            const toml::table& body = Table(node, "a table of rules for the class " + cls);
            for (const auto& [what, value] : body)
                ClassRule(cls, what, value);
        }
    }

    void ClassRule(const std::string& cls, const toml::key& what, const toml::node& value) {
        const std::string_view kind = what.str();
        if (kind == "drop" || kind == "keep") {
            const std::string expected =
                "a list of property names (" + std::string(kind) + " = [\"Name\", ...])";
            const auto* list = value.as_array();
            if (!list)
                Fail(value.source(), expected);
            // Each name in the list becomes a rule of its own, so each is counted and reported by
            // itself.
            for (const toml::node& item : *list)
                Add({kind == "drop" ? Rule::Kind::Drop : Rule::Kind::Keep, cls,
                     Text(item, expected, false), "", ""},
                    item);
        } else if (kind == "rename" || kind == "set") {
            const std::string expected = kind == "rename"
                                             ? "a table of new names (rename = { Old = \"New\" })"
                                             : "a table of values (set = { Name = \"value\" })";
            // Set takes values, rename takes names: an empty text is fine for set but fails for
            // rename. A value goes into the form as it stands, so a form string needs its own
            // quotes inside the TOML string.
            for (const auto& [name, to] : Table(value, expected))
                Add({kind == "rename" ? Rule::Kind::Rename : Rule::Kind::Set, cls,
                     std::string(name.str()), Text(to, expected, kind == "set"), ""},
                    to);
        } else if (kind == "values") {
            const std::string expected =
                "a table of properties, each a table of values (values = { Name = { Old = "
                "\"New\" } })";
            // The inner key is the old value and its entry the new one: Align = { alTop = "alNone"
            // } gives From alTop and To alNone. TOML keys are text, so From needs no conversion.
            for (const auto& [name, map] : Table(value, expected))
                for (const auto& [from, to] : Table(map, expected))
                    Add({Rule::Kind::Value, cls, std::string(name.str()), Text(to, expected, true),
                         std::string(from.str())},
                        to);
        } else if (kind == "class" && cls != "*") {
            Add({Rule::Kind::Class, cls, "", Text(value, "a class name in quotes", false), ""},
                value);
        } else {
            Fail(what.source(), cls == "*" ? "one of drop, keep, rename, values and set"
                                           : "one of drop, keep, rename, values, class and set");
        }
    }

    void Members(const toml::table& members) {
        for (const auto& [key, node] : members) {
            const std::string expected =
                "\"remove\", \"keep\" or a new member name for " + std::string(key.str());
            const std::string path(key.str());
            // MemberEdit splits the path at its dots and takes the first part as the class, so
            // there must be text before and after a dot.
            if (path.find('.') == std::string::npos || path.front() == '.' || path.back() == '.')
                Fail(key.source(), "a member as Class.Member (\"TZorvan.ZVPrinter.OnZoom\")");
            Add({Rule::Kind::Member, "", path, Text(node, expected, false), ""}, node);
        }
    }

    const std::string& path_;
    RuleSet& rules_;
};

} // namespace

RuleSet ParseRules(std::string_view bytes, const std::string& path) {
    RuleSet rules;
    rules.Path = path;
    // The hash covers the bytes as read, so a change in a comment or a blank alters it too.
    rules.Sha256 = Sha256Hex(bytes);
    Reader reader(path, rules);
    toml::table root;
    try {
        root = toml::parse(bytes, path);
    } catch (const toml::parse_error& e) {
        // Syntax errors of the library leave as RulesFileError too, so callers have one type to
        // catch for bad content.
        reader.FailWith(e.source(), e.description());
    }
    reader.Read(root);
    // The library keeps a table's keys in order of their names.
    std::stable_sort(rules.Rules.begin(), rules.Rules.end(), [](const Rule& a, const Rule& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
    return rules;
}

RuleSet ReadRulesFile(const std::string& path) {
    return ParseRules(ReadFileBytes(path), path);
}

std::vector<Finding> RuleTargetWarnings(const RuleSet& rules) {
    std::vector<Finding> out;
    // The message template also selects the kind of the finding, so text and kind stay together.
    auto warn = [&](const Rule& r, const char* messageTemplate,
                    std::initializer_list<std::string_view> values) {
        out.push_back({Finding::Severity::Warning, rules.Path, r.Line, "", "",
                       FillMessage(messageTemplate, values), &KindMadeBy(messageTemplate)});
    };
    for (const Rule& r : rules.Rules) {
        // An unknown target class gives one warning for its class rule.
        if (r.What == Rule::Kind::Class && !FindClassVocabulary(r.To)) {
            warn(r, msg::RuleNoSuchClass, {r.Label(), r.To});
            continue;
        }
        // A rule of "*" has no single class to be checked against. The other kinds add no property
        // name to the form.
        if ((r.What != Rule::Kind::Rename && r.What != Rule::Kind::Set) || r.Section == "*")
            continue;
        // The property is written on the class the object ends up with.
        const long classRule = rules.ClassRule(r.Section);
        // If TA has a class rule to TB, a rename in the section of TA is checked against the
        // properties of TB.
        const std::string target =
            classRule >= 0 ? rules.Rules[static_cast<std::size_t>(classRule)].To : r.Section;
        // The name that ends up in the form is the new one for a rename, but the rule's own Name
        // for a set.
        const std::string& property = r.What == Rule::Kind::Rename ? r.To : r.Name;
        const ClassVocabulary* vocabulary = FindClassVocabulary(target);
        // A class without a vocabulary is passed over, as there is nothing to compare with. A keep
        // rule on the target class also silences the warning; no hits are passed, so this check
        // does not count as a use.
        if (vocabulary && !Publishes(*vocabulary, property) && !rules.Keeps(target, property))
            warn(r, msg::RuleNoSuchProperty, {r.Label(), target, property});
    }
    return out;
}

} // namespace zv
