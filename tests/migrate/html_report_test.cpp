/*
 * Checks the HTML report by taking it apart again: the JSON it carries is cut out or collected,
 * parsed, and compared with the pairs that were put in. A whole page is Head, then the Body that
 * Add fills, then Tail, and Head needs the finished totals although it comes first. A pair's
 * record keeps its strings in one table at slot 7 and its findings at slot 8; a finding points by
 * index into that table and into a list of templates shared by the page. Block and Message follow
 * those indexes back to plain text.
 */
#include "migrate/html_report.h"

#include "base/text_encoding.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zv {

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(HtmlReport, TextIsDecodedAndEscaped) {
    // Form text is Windows-1252; UTF-8 (paths) stays as it is.
    EXPECT_EQ(HtmlText("<a href='x'>&\"D\xE9j\x80"),
              "&lt;a href=&#39;x&#39;&gt;&amp;&quot;D\xC3\xA9j\xE2\x82\xAC");
    EXPECT_EQ(HtmlText("K\xC3\xA4se/\xD0\x9E"), "K\xC3\xA4se/\xD0\x9E");
}

// A page's JSON block, by its id.
nlohmann::json Block(const std::string& page, const std::string& id) {
    const std::string open = "<script type=\"application/json\" id=\"" + id + "\">";
    const std::size_t start = page.find(open);
    // A missing block gives a null value, whose size is 0, so the size check on the data fails
    // before a record is indexed.
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + open.size();
    // The block ends at the first closing tag, so this works only while the data itself holds
    // none. Malformed JSON throws here and fails the test.
    return nlohmann::json::parse(page.substr(from, page.find("</script>", from) - from));
}

// A finding's message as the page's script makes it: its template filled
// with its values.
std::string Message(const nlohmann::json& templates, const nlohmann::json& record,
                    const nlohmann::json& finding) {
    // A template is a pair of kind id and pattern. With the pattern "a %s b", finding[3] = [4] and
    // record[7][4] = "X", the result is "a X b".
    const std::string pattern = templates[finding[1].get<std::size_t>()][1];
    std::string out;
    std::size_t value = 0, at = 0;
    // Values are taken in the order of the holes, and the search goes on in the pattern after the
    // two characters of "%s". A "%s" inside a value is therefore copied as it is and not filled
    // again.
    for (std::size_t hole; (hole = pattern.find("%s", at)) != std::string::npos; at = hole + 2)
        out += pattern.substr(at, hole - at) +
               record[7][finding[3][value++].get<std::size_t>()].get<std::string>();
    return out + pattern.substr(at);
}

TEST(HtmlReport, EveryByteOfATextReadsBackFromTheRecord) {
    // Form text (Windows-1252) and UTF-8, every byte among others.
    std::string bytes = "Caption = '", utf8 = "/src/\xC3\xA9t\xC3\xA9 </script> ";
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    // Starts at 1, so the path holds no zero byte; the form text above does hold one.
    for (int c = 1; c < 128; ++c)
        utf8 += static_cast<char>(c);
    PairResult r;
    r.Relative = utf8;
    r.State = PairResult::Status::Converted;
    r.Findings = {{Finding::Severity::Note, utf8, 3, "L", "TZVLabel", bytes}};
    // One source text per finding, matched by position.
    r.SourceTexts = {bytes};
    HtmlReport html;
    html.Add(r, 0);
    std::string record;
    html.Body().CopyTo([&](std::string_view text) {
        record.append(text);
        return true;
    });
    // The path contains a closing script tag, so the record has to write "<" as a JSON escape. The
    // comparisons below then show that parsing gives the character back.
    EXPECT_EQ(record.find('<'), std::string::npos);
    // With one pair added, the body is a complete JSON value and parses without Head and Tail.
    const nlohmann::json data = nlohmann::json::parse(record);
    EXPECT_EQ(data[0], utf8);
    // This message fits no template, so its whole text travels as its first value.
    EXPECT_EQ(data[7][data[8][0][3][0].get<std::size_t>()], TextToUtf8(bytes));
    EXPECT_EQ(data[7][data[8][0][4].get<std::size_t>()], TextToUtf8(bytes));
    // SourceForm is empty here, so the finding's file is not the pair's own form and is stored as
    // a string index in slot 5.
    EXPECT_EQ(data[7][data[8][0][5].get<std::size_t>()], utf8);
}

TEST(HtmlReport, PageHoldsEveryPairOnceAndNeedsNothingElse) {
    PairResult converted;
    converted.Relative = "a/Rep.dfm";
    converted.SourceForm = "/src/a/Rep.dfm";
    converted.SourceUnit = "/src/a/Rep.pas";
    converted.State = PairResult::Status::Converted;
    // Used as a component name and inside a message, so markup from a form reaches the page by two
    // ways.
    const std::string script = "<script>alert(1)</script>";
    converted.Findings = {
        {Finding::Severity::Warning, "/src/a/Rep.dfm", 12, script, "TZVBand",
         script + " (TZVBand): the BeforePrint event handler H\xE9 was removed; re-attach it by "
                  "hand"},
        {Finding::Severity::Warning, "/src/a/Rep.dfm", 14, "L", "TZVLabel",
         "L (TZVLabel): Zorvane 3 has no properties A, B and C; Delphi stops loading the form at "
         "the first. Remove them with --drop-unknown or map them"},
        {Finding::Severity::Note, "/src/a/Rep.dfm", 3, "L", "TZVLabel",
         "L (TZVLabel): property Caption = 'x' was removed"},
        {Finding::Severity::Warning, "/src/a/Rep.pas", 9, "", "", "a text of no template"}};
    converted.SourceTexts = {"BeforePrint = H\xE9", "object L: TZVLabel", "Caption = 'x'",
                             "uses Zorvan;"};
    PairResult failed;
    failed.Relative = "b/Bad.dfm";
    failed.State = PairResult::Status::Failed;
    failed.Message = "Invalid stream format";
    // State is left at its default, which the totals and the status code below expect to be
    // skipped.
    PairResult skipped;
    skipped.Relative = "c/Old.dfm";
    skipped.Message = "unit missing";

    HtmlReport html;
    MigrationSummary summary;
    ReviewSummary kinds;
    std::size_t index = 0;
    // The page, the totals and the kinds are fed from the same pairs in one pass, so their counts
    // can be compared. The order here is the order of the records in the data block.
    for (const PairResult* r : {&converted, &failed, &skipped}) {
        html.Add(*r, index++);
        summary.Add(*r);
        kinds.Add(r->Relative, r->Findings);
    }
    std::string page = html.Head(summary, kinds, {"Cannot read folder /x"}, 0);
    html.Body().CopyTo([&](std::string_view text) {
        page.append(text);
        return true;
    });
    page += HtmlReport::Tail();

    // One page on its own: its own script and its two blocks of data,
    // nothing fetched; no text of a form ends a block.
    EXPECT_EQ(Count(page, "<script"), 3u);
    EXPECT_EQ(Count(page, "</script>"), 3u);
    for (const char* outside : {"src=", "<link", "http:", "https:", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(page.ends_with("</html>\n"));
    // Three warnings are two about the form and one about the unit. The single note is written
    // without a plural "s".
    EXPECT_NE(page.find("1 converted, 1 skipped, 1 failed, 3 warnings, 1 note\n"),
              std::string::npos);
    EXPECT_NE(page.find("Cannot read folder /x"), std::string::npos);
    EXPECT_NE(page.find("<option value=\"event_removed\">the ... event handler ... was removed; "
                        "re-attach it by hand (1)</option>"),
              std::string::npos);
    for (const char* control : {"id=\"show-warnings\"", "id=\"show-notes\"", "id=\"kind\"",
                                "id=\"status\"", "id=\"search\"", "id=\"shown\"", "id=\"reports\""})
        EXPECT_EQ(Count(page, control), 1u) << control;

    // Every pair, skipped and failed ones with their reason; each message
    // made again from its template and values, decoded; the source lines.
    const nlohmann::json templates = Block(page, "zv-templates");
    const nlohmann::json data = Block(page, "zv-data");
    // Stops the test here if a pair is missing, since the lines below index all three records.
    ASSERT_EQ(data.size(), 3u) << page;
    const nlohmann::json& r = data[0];
    EXPECT_EQ(r[0], "a/Rep.dfm");
    // Slot 1 is the status: 0 converted, 1 skipped, 2 failed. Slot 2 holds the reason or the
    // failure message.
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[5], 3);
    EXPECT_EQ(r[6], 1);
    ASSERT_EQ(r[8].size(), 4u);
    // The first text is spelled out because its E9 byte must arrive as UTF-8; the others are plain
    // ASCII and equal their input.
    const std::vector<std::string> made = {
        "<script>alert(1)</script> (TZVBand): the BeforePrint event handler H\xC3\xA9 was "
        "removed; re-attach it by hand",
        converted.Findings[1].Message, converted.Findings[2].Message, "a text of no template"};
    const std::vector<std::string> sources = {"BeforePrint = H\xC3\xA9", "object L: TZVLabel",
                                              "Caption = 'x'", "uses Zorvan;"};
    for (std::size_t i = 0; i < made.size(); ++i) {
        // A finding is severity, template index, line, value indexes, source text index and, in
        // some cases, a file in slot 5.
        const nlohmann::json& f = r[8][i];
        EXPECT_EQ(Message(templates, r, f), made[i]) << i;
        EXPECT_EQ(r[7][f[4].get<std::size_t>()], sources[i]) << i;
        EXPECT_EQ(templates[f[1].get<std::size_t>()][0], KindOf(converted.Findings[i].Message).Id);
    }
    EXPECT_EQ(r[8][0][2], 12);
    EXPECT_EQ(r[8][2][0], 1);      // a note
    // Slot 5 is left out for the pair's own form and is -1 for its own unit; another file gets a
    // string index.
    EXPECT_EQ(r[8][0].size(), 5u); // about the source form
    EXPECT_EQ(r[8][3][5], -1);     // about the source unit
    // The component named in the first two messages is kept once.
    EXPECT_EQ(r[8][1][3][0], r[8][2][3][0]);
    EXPECT_EQ(data[1][0], "b/Bad.dfm");
    EXPECT_EQ(data[1][1], 2);
    EXPECT_EQ(data[1][2], "Invalid stream format");
    EXPECT_EQ(data[2][0], "c/Old.dfm");
    EXPECT_EQ(data[2][1], 1);
    EXPECT_EQ(data[2][2], "unit missing");
}

} // namespace zv
