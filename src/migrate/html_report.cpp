#include "migrate/html_report.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text_encoding.h"

#include <algorithm>

namespace zv {

namespace {

const char* Style = R"(<style>
body{font:14px/1.4 system-ui,sans-serif;margin:1.5em;color:#222}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.5em}h3{font-size:1em;margin:1.2em 0 .3em}
table{border-collapse:collapse;margin:.3em 0}td,th{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}
th{background:#eee}td.n{text-align:right}
tr.warning td.sev{color:#a40000;font-weight:bold}tr.note td.sev{color:#555}
.failed{color:#a40000}.where{white-space:nowrap;font-family:monospace}
#filters{position:sticky;top:0;background:#fff;padding:.5em 0;border-bottom:1px solid #ccc}
#filters label{margin-right:1em}#search{width:20em}
details{margin:.3em 0}summary{cursor:pointer;color:#555}
</style>
)";

const char* Script = R"(<script>
(function () {
  var warnings = document.getElementById('show-warnings');
  var notes = document.getElementById('show-notes');
  var kind = document.getElementById('kind');
  var search = document.getElementById('search');
  var shown = document.getElementById('shown');
  function apply() {
    var q = search.value.toLowerCase(), k = kind.value, count = 0;
    document.querySelectorAll('tr.finding').forEach(function (tr) {
      var ok = (tr.classList.contains('warning') ? warnings.checked : notes.checked) &&
               (!k || tr.getAttribute('data-kind') === k) &&
               (!q || tr.textContent.toLowerCase().indexOf(q) >= 0);
      tr.hidden = !ok;
      if (ok) count++;
    });
    document.querySelectorAll('details.notes').forEach(function (d) {
      var any = d.querySelector('tr.finding:not([hidden])');
      d.hidden = !any;
      if (any && (k || q)) d.open = true;
    });
    document.querySelectorAll('section.report').forEach(function (s) {
      s.hidden = !!s.querySelector('tr.finding') && !s.querySelector('tr.finding:not([hidden])');
    });
    shown.textContent = count + ' findings shown';
  }
  [warnings, notes, kind].forEach(function (e) { e.addEventListener('change', apply); });
  search.addEventListener('input', apply);
  apply();
})();
</script>
)";

std::string Cell(std::string_view text, const char* cls = nullptr) {
    std::string out = cls ? std::string("<td class=\"") + cls + "\">" : std::string("<td>");
    return out + HtmlText(text) + "</td>";
}

std::string Number(int n) {
    return "<td class=\"n\">" + std::to_string(n) + "</td>";
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FindingRow(const Finding& f) {
    const bool warning = f.Level == Finding::Severity::Warning;
    const FindingKind& kind = KindOf(f.Message);
    std::string row = std::string("<tr class=\"finding ") + (warning ? "warning" : "note") +
                      "\" data-kind=\"" + kind.Id + "\">";
    row += Cell(warning ? "Warning" : "Note", "sev");
    row += "<td class=\"where\" title=\"" + HtmlText(f.File) + "\">" + HtmlText(FileName(f.File)) +
           ":" + std::to_string(f.Line) + "</td>";
    row += Cell(f.Component.empty() ? std::string() : f.Component + " (" + f.Class + ")");
    row += Cell(f.Message) + "</tr>\n";
    return row;
}

} // namespace

std::string HtmlText(std::string_view bytes) {
    const std::string text = TextToUtf8(bytes);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void HtmlReport::Add(const PairResult& r, std::size_t index) {
    Add(Prepare(r, KindsOf(r.Findings)), index);
}

HtmlReport::Entry HtmlReport::Prepare(const PairResult& r,
                                      const std::vector<const FindingKind*>& kinds) {
    Entry e{{r.Relative, r.State, 0, 0, {}, false}, {}, {}, {}};
    Row& row = e.Counts;
    for (std::size_t i = 0; i < r.Findings.size(); ++i) {
        const Finding& f = r.Findings[i];
        if (f.Level == Finding::Severity::Warning) {
            ++row.Warnings;
            const FindingKind* kind = kinds[i];
            auto at = std::find_if(row.Kinds.begin(), row.Kinds.end(),
                                   [&](const auto& k) { return k.first == kind; });
            if (at == row.Kinds.end())
                row.Kinds.emplace_back(kind, 1);
            else
                ++at->second;
            e.Warnings += FindingRow(f);
        } else {
            ++row.Notes;
            e.Notes += FindingRow(f);
        }
    }
    row.Section = !r.Findings.empty() || r.State == PairResult::Status::Failed;
    if (r.State == PairResult::Status::Failed)
        e.Failure = "<p class=\"failed\">failed: " + HtmlText(r.Message) + "</p>\n";
    return e;
}

void HtmlReport::Add(Entry e, std::size_t index) {
    Row& row = e.Counts;
    if (row.Section) {
        std::string section = "<section class=\"report\" id=\"r" + std::to_string(index) +
                              "\">\n<h3>" + HtmlText(row.Relative) + "</h3>\n" + e.Failure;
        if (!e.Warnings.empty())
            section += "<table class=\"findings\">\n" + e.Warnings + "</table>\n";
        if (!e.Notes.empty())
            section += "<details class=\"notes\"><summary>" + std::to_string(row.Notes) +
                       " notes</summary>\n<table class=\"findings\">\n" + e.Notes +
                       "</table>\n</details>\n";
        body_.Append(section + "</section>\n");
    }
    rows_.push_back(std::move(row));
}

std::string HtmlReport::Head(const MigrationSummary& summary, const ReviewSummary& kinds,
                             const std::vector<std::string>& walkFailures,
                             std::size_t notStarted) const {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>zvconvert migration report</title>\n";
    page += Style;
    page += "</head>\n<body>\n<h1>Zorvane 1 to Zorvane 3 migration</h1>\n<pre id=\"summary\">" +
            HtmlText(summary.Text() + kinds.RemedyText());
    if (notStarted > 0)
        page += HtmlText(NotStartedText(notStarted)) + "\n";
    for (const std::string& failure : walkFailures)
        page += HtmlText(failure) + "\n";
    page += "</pre>\n";

    const std::vector<ReviewSummary::KindCount> counts = kinds.Kinds();
    if (!counts.empty()) {
        page +=
            "<h2>Findings by kind</h2>\n<table id=\"kinds\">\n<tr><th>Severity</th><th>Kind</th>"
            "<th>Findings</th><th>Reports</th><th>Most often</th></tr>\n";
        for (const auto& k : counts)
            page += std::string("<tr>") +
                    Cell(k.Level == Finding::Severity::Warning ? "Warning" : "Note") +
                    Cell(k.Kind->Label()) + Number(k.Findings) + Number(k.Reports) +
                    Cell(ReviewSummary::SubjectsText(k)) + "</tr>\n";
        page += "</table>\n";
    }

    page += "<h2>Reports</h2>\n<table id=\"reports\">\n<tr><th>Report</th><th>Status</th>"
            "<th>Warnings</th><th>Notes</th><th>Warnings by kind</th></tr>\n";
    // Skipped pairs are counted in the summary; the table is of the work.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (row.State == PairResult::Status::Skipped)
            continue;
        page += "<tr><td>";
        page += row.Section
                    ? "<a href=\"#r" + std::to_string(i) + "\">" + HtmlText(row.Relative) + "</a>"
                    : HtmlText(row.Relative);
        page += "</td>";
        page += Cell(StatusName(row.State),
                     row.State == PairResult::Status::Failed ? "failed" : nullptr);
        page += Number(row.Warnings) + Number(row.Notes) + "<td>";
        for (std::size_t k = 0; k < row.Kinds.size(); ++k)
            page += (k ? "<br>" : "") + std::to_string(row.Kinds[k].second) + " " +
                    HtmlText(row.Kinds[k].first->Label());
        page += "</td></tr>\n";
    }
    page += "</table>\n";

    page += "<h2>Findings</h2>\n<div id=\"filters\">"
            "<label><input type=\"checkbox\" id=\"show-warnings\" checked> Warnings</label>"
            "<label><input type=\"checkbox\" id=\"show-notes\" checked> Notes</label>"
            "<label>Kind <select id=\"kind\"><option value=\"\">all kinds</option>";
    // A kind of both severities is one choice.
    std::vector<std::pair<const FindingKind*, int>> choices;
    for (const auto& k : counts) {
        auto at = std::find_if(choices.begin(), choices.end(),
                               [&](const auto& c) { return c.first == k.Kind; });
        if (at == choices.end())
            choices.emplace_back(k.Kind, k.Findings);
        else
            at->second += k.Findings;
    }
    for (const auto& [kind, findings] : choices)
        page += std::string("<option value=\"") + kind->Id + "\">" + HtmlText(kind->Label()) +
                " (" + std::to_string(findings) + ")</option>";
    page += "</select></label>"
            "<label>Search <input type=\"search\" id=\"search\" placeholder=\"text, component, "
            "file\"></label><span id=\"shown\"></span></div>\n";
    return page;
}

std::string HtmlReport::Tail() {
    return std::string(Script) + "</body>\n</html>\n";
}

} // namespace zv
