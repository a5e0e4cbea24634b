#include "migrate/html_report.h"

#include <gtest/gtest.h>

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

TEST(HtmlReport, PageHoldsTheSummaryTheReportsAndTheirWarningsAndNeedsNothingElse) {
    PairResult converted;
    converted.Relative = "a/Rep.dfm";
    converted.State = PairResult::Status::Converted;
    converted.Findings = {
        {Finding::Severity::Warning, "/src/a/Rep.dfm", 12, "<script>alert(1)</script>", "TZVBand",
         "<script>alert(1)</script> (TZVBand): the BeforePrint event handler H\xE9 was removed; "
         "re-attach it by hand"},
        {Finding::Severity::Note, "/src/a/Rep.dfm", 3, "L", "TZVLabel",
         "L (TZVLabel): property Caption = 'x' was removed"}};
    PairResult failed;
    failed.Relative = "b/Bad.dfm";
    failed.State = PairResult::Status::Failed;
    failed.Message = "Invalid stream format";
    PairResult skipped;
    skipped.Relative = "c/Old.dfm";
    skipped.Message = "already Zorvane 3";

    HtmlReport html;
    MigrationSummary summary;
    ReviewSummary kinds;
    std::size_t index = 0;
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

    // One page on its own: the only script is its own, nothing is fetched.
    EXPECT_EQ(Count(page, "<script"), 1u);
    for (const char* outside : {"src=", "<link", "http:", "https:", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(page.ends_with("</html>\n"));

    // The summary, the kinds, and a row per report that was worked on.
    EXPECT_NE(page.find("1 converted, 1 skipped, 1 failed, 1 warning, 1 note\n"),
              std::string::npos);
    EXPECT_NE(page.find("Cannot read folder /x"), std::string::npos);
    EXPECT_NE(page.find("<option value=\"event_removed\">the ... event handler ... was removed; "
                        "re-attach it by hand (1)</option>"),
              std::string::npos);
    EXPECT_NE(page.find("<a href=\"#r0\">a/Rep.dfm</a>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"#r1\">b/Bad.dfm</a>"), std::string::npos);
    EXPECT_EQ(page.find("c/Old.dfm"), std::string::npos);

    // The warning with file:line, component and text, escaped and decoded;
    // the note folded away after it; the failure in its report's section.
    const std::size_t warning = page.find(
        "<tr class=\"finding warning\" data-kind=\"event_removed\"><td class=\"sev\">Warning</td>"
        "<td class=\"where\" title=\"/src/a/Rep.dfm\">Rep.dfm:12</td>"
        "<td>&lt;script&gt;alert(1)&lt;/script&gt; (TZVBand)</td>"
        "<td>&lt;script&gt;alert(1)&lt;/script&gt; (TZVBand): the BeforePrint event handler "
        "H\xC3\xA9 was removed; re-attach it by hand</td></tr>");
    const std::size_t notes = page.find("<details class=\"notes\"><summary>1 notes</summary>");
    const std::size_t note =
        page.find("<tr class=\"finding note\" data-kind=\"property_removed\">");
    EXPECT_NE(warning, std::string::npos) << page;
    EXPECT_LT(warning, notes);
    EXPECT_LT(notes, note);
    EXPECT_NE(note, std::string::npos);
    EXPECT_NE(page.find("<section class=\"report\" id=\"r1\">\n<h3>b/Bad.dfm</h3>\n"
                        "<p class=\"failed\">failed: Invalid stream format</p>"),
              std::string::npos);
    // The filters the script works.
    for (const char* control : {"id=\"show-warnings\"", "id=\"show-notes\"", "id=\"kind\"",
                                "id=\"search\"", "id=\"shown\""})
        EXPECT_EQ(Count(page, control), 1u) << control;
}

} // namespace zv
