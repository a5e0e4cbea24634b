// The report checked against its documented schema (docs/report-schema.json,
// read by the small checker below: the parts of JSON Schema the document uses).
#include "migrate/migrate_tree.h"

#include "migrate/migration.h"
#include "state/finding_kinds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace zv {

namespace {

using nlohmann::json;

// The documents beside the sources.
std::string ReadDoc(const std::string& name) {
    return test::ReadFixture("../../docs/" + name);
}

// Knows four type names. For any other, such as "number", it is false for every value, so a schema
// that starts to use one gives a fault instead of passing unchecked.
bool HasType(const json& value, const std::string& type) {
    return (type == "object" && value.is_object()) || (type == "array" && value.is_array()) ||
           (type == "string" && value.is_string()) ||
           (type == "integer" && value.is_number_integer());
}

// Every place where value breaks schema, as "PATH: what".
void Check(const json& schema, const json& value, const std::string& path,
           std::vector<std::string>& faults) {
    // A keyword that the code below does not handle is itself a fault. Without this, a rule added
    // to the schema would be ignored and the tests would still pass.
    for (const auto& [key, rule] : schema.items())
        if (key != "$schema" && key != "title" && key != "type" && key != "enum" &&
            key != "required" && key != "properties" && key != "additionalProperties" &&
            key != "items")
            faults.push_back(path + ": the checker does not know \"" + key + "\"");
    // A value of the wrong type is not looked into any further, because its other faults would
    // only follow from this one.
    if (schema.contains("type") && !HasType(value, schema["type"])) {
        faults.push_back(path + ": not of type " + schema["type"].get<std::string>());
        return;
    }
    if (schema.contains("enum") &&
        std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end())
        faults.push_back(path + ": " + value.dump() + " is not one of " + schema["enum"].dump());
    if (value.is_object()) {
        // Keywords that the schema leaves out fall back to defaults that demand nothing: no
        // required keys, no known properties, and extra keys allowed.
        for (const auto& key : schema.value("required", json::array()))
            if (!value.contains(key))
                faults.push_back(path + ": no key " + key.get<std::string>());
        const json properties = schema.value("properties", json::object());
        // Known members are checked by recursion with their key added to the path, so a wrong
        // version is told as "/version: 2 is not one of [1]". An unknown key is a fault only where
        // the schema sets additionalProperties to false.
        for (const auto& [key, member] : value.items()) {
            if (properties.contains(key))
                Check(properties[key], member, path + "/" + key, faults);
            else if (schema.value("additionalProperties", true) == false)
                faults.push_back(path + ": key " + key + " is not in the schema");
        }
    }
    // Each element is checked against the one items schema, and its index goes into the path, as
    // in "/pairs/0".
    if (value.is_array() && schema.contains("items"))
        for (std::size_t i = 0; i < value.size(); ++i)
            Check(schema["items"], value[i], path + "/" + std::to_string(i), faults);
}

// An empty result means that the report fits the schema.
std::vector<std::string> Faults(const json& report) {
    std::vector<std::string> faults;
    Check(json::parse(ReadDoc("report-schema.json")), report, "", faults);
    return faults;
}

} // namespace

TEST(ReportSchema, ReportOfARunMatchesTheDocumentedSchema) {
    test::TempDir dir;
    test::MigrateTree tree(dir);
    MigrateOptions options;
    options.Paths = {tree.Root};
    options.Mode = MigrateOptions::Output::OutFolder;
    options.OutDir = dir.File("out");
    options.Quiet = true;
    // The outcome is not looked at: the tree holds pairs that fail, as the statuses below show,
    // and only the report matters here.
    test::Migrate(options);

    // Without --report, the report is kept in the output folder.
    const json report = json::parse(dir.Read("out/report.json"));
    EXPECT_EQ(Faults(report), std::vector<std::string>{});
    EXPECT_EQ(report["version"], 1);
    // Every status, findings of both severities and a reason are in it, so
    // the schema was checked against each.
    std::set<std::string> seen;
    for (const auto& pair : report["pairs"]) {
        seen.insert(pair["status"].get<std::string>());
        for (const auto& finding : pair["findings"])
            seen.insert(finding["severity"].get<std::string>());
    }
    // Statuses and severities share one set, which works because no word is used for both.
    // Comparing the whole set also makes the test fail when a new word turns up or the tree stops
    // producing one of these.
    EXPECT_EQ(seen, (std::set<std::string>{"converted", "failed", "note", "skipped", "warning"}));
    EXPECT_FALSE(report["summary"]["kinds"].empty());
}

TEST(ReportSchema, TheCheckerFindsWhatBreaksTheSchema) {
    // The smallest report the schema accepts. It must pass untouched first, so that the faults
    // found later come from the four changes made below.
    json report = json::parse(R"({"version": 1, "pairs": [], "walk_failures": [],
        "summary": {"converted": 0, "skipped": 0, "failed": 0, "warnings": 0, "notes": 0,
                    "not_started": 0, "skipped_by_reason": [], "kinds": [], "most_warnings": []}})");
    EXPECT_EQ(Faults(report), std::vector<std::string>{});
    // The key has a space where the real one has an underscore. The real key stays, so this adds
    // an unknown key and does not remove a required one.
    report["walk failures"] = json::array();
    report["version"] = 2;
    report["summary"].erase("kinds");
    // An empty pair lacks each key that the schema requires of a pair, and only one of those
    // faults is named below. This is why the faults are searched for and not compared as a whole
    // list.
    report["pairs"].push_back(json::object());
    const std::vector<std::string> faults = Faults(report);
    for (const char* fault :
         {": key walk failures is not in the schema", "/version: 2 is not one of [1]",
          "/summary: no key kinds", "/pairs/0: no key relative"})
        EXPECT_NE(std::find(faults.begin(), faults.end(), fault), faults.end()) << fault;
}

// The schema's document names every kind a finding can have.
TEST(ReportSchema, EveryKindIsDocumented) {
    // An id must stand between backquotes, so one that merely appears inside a longer word or in
    // running text does not count as documented.
    const std::string doc = ReadDoc("report-schema.md");
    for (const FindingKind& kind : FindingKinds())
        EXPECT_NE(doc.find(std::string("`") + kind.Id + "`"), std::string::npos) << kind.Id;
    // The summary uses this name for messages that fit no known template, so it is checked apart
    // from the list of kinds.
    EXPECT_NE(doc.find("`other`"), std::string::npos);
}

} // namespace zv
