/*
 * Builds one self-contained HTML page: C++ writes the summary, the kind table and the filter
 * controls as markup, while each pair's result becomes a compact JSON record that the page's
 * script turns into rows in the browser. Prepare makes a record, Add joins records in body_, and
 * the page is Head, then body_, then Tail, since Head opens the JSON array that Tail closes.
 * Findings carry template and text numbers in place of messages, which the script puts back
 * together. So the record layout and the element ids must change on the C++ and script sides
 * together.
 */
#include "migrate/html_report.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text_encoding.h"
#include "migrate/json_string.h"
#include "state/finding_kinds.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace zv {

namespace {

const char* Style = R"(<style>
body{font:14px/1.4 system-ui,sans-serif;margin:1.5em;color:#222}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.5em}
table{border-collapse:collapse;margin:.3em 0}td,th{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}
th{background:#eee}td.n{text-align:right}
.warning .sev{color:#a40000;font-weight:bold}.note .sev{color:#555}
.failed{color:#a40000}.skipped{color:#555}.where{white-space:nowrap;font-family:monospace}
td.src{font-family:monospace;white-space:pre-wrap;word-break:break-all;color:#333;background:#f7f7f7}
#filters{position:sticky;top:0;background:#fff;padding:.5em 0;border-bottom:1px solid #ccc;z-index:1}
#filters label{margin-right:1em}#search{width:20em}#kind{max-width:28em}
#summary{white-space:pre-wrap}
details{margin:.2em 0}summary{cursor:pointer}details.notes>summary{color:#555}
details.report{content-visibility:auto;contain-intrinsic-size:auto 1.5em}
details.report>div{margin:0 0 .8em 1.2em}.counts{color:#555}
</style>
)";

// Draws the list of reports from the page's data and each report's findings
// when it is opened; the filters work on the data, not on drawn rows.
const char* Script = R"(<script>
(function () {
  'use strict';
  function $(id) { return document.getElementById(id); }
  var templates = JSON.parse($('zv-templates').textContent);
  var parts = templates.map(function (t) { return t[1].split('%s'); });
  var reports = JSON.parse($('zv-data').textContent);
  var statusNames = ['converted', 'skipped', 'failed'];
  var warnings = $('show-warnings'), notes = $('show-notes'), kind = $('kind');
  var status = $('status'), search = $('search'), shown = $('shown'), list = $('reports');
  // A search opens the first reports it finds, drawing this many rows in
  // all; an open report draws at most Rows rows until asked for all.
  var Budget = 60, Rows = 100;
  function esc(s) {
    return s.replace(/[&<>"]/g, function (c) {
      return c === '&' ? '&amp;' : c === '<' ? '&lt;' : c === '>' ? '&gt;' : '&quot;';
    });
  }
  function plural(n, one, many) { return n + ' ' + (n === 1 ? one : many); }
  function message(r, f) {
    var p = parts[f[1]], v = f[3], out = p[0];
    for (var i = 1; i < p.length; i++) out += r[7][v[i - 1]] + p[i];
    return out;
  }
  function fileOf(r, f) {
    var path = f.length > 5 ? (f[5] < 0 ? r[4] : r[7][f[5]]) : r[3];
    return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
  }
  // Per report: its findings' texts in lower case as one string, and where
  // each finding's text starts in it; made at the first search.
  var hay = null, starts = null, names = null;
  function index() {
    hay = []; starts = []; names = [];
    reports.forEach(function (r, i) {
      var text = '', at = new Int32Array(r[8].length + 1);
      r[8].forEach(function (f, k) {
        at[k] = text.length;
        text += message(r, f) + '\t' + (f[4] >= 0 ? r[7][f[4]] : '') + '\t' + fileOf(r, f) +
                ':' + f[2] + '\n';
      });
      at[r[8].length] = text.length;
      hay[i] = text.toLowerCase();
      starts[i] = at;
      names[i] = (r[0] + '\t' + statusNames[r[1]] + ' ' + r[2]).toLowerCase();
    });
  }
  var q = '', k = '', st = '', sev = [true, true], all = true;
  // The findings of each report whose text holds the search, and the search
  // they were found for: a letter more looks only among them.
  var hits = [], hitsFor = [];
  function hitsOf(i) {
    if (hitsFor[i] === q) return hits[i];
    var h = hay[i], at = starts[i], out = [], j = 0;
    if (hitsFor[i] && q.indexOf(hitsFor[i]) >= 0) {
      hits[i].forEach(function (x) { if (h.slice(at[x], at[x + 1]).indexOf(q) >= 0) out.push(x); });
    } else {
      // Each hit names one finding; the search goes on after it.
      for (var p = h.indexOf(q); p >= 0; p = h.indexOf(q, at[j + 1])) {
        while (at[j + 1] <= p) j++;
        out.push(j);
      }
    }
    hits[i] = out;
    hitsFor[i] = q;
    return out;
  }
  function fits(f) { return sev[f[0]] && (!k || templates[f[1]][0] === k); }
  // The findings of report i the filters let through, up to limit of them,
  // or only their number when counting.
  function pick(i, limit, counting) {
    var r = reports[i], fs = r[8], out = counting ? 0 : [];
    if (st && statusNames[r[1]] !== st) return out;
    function take(x) {
      if (!fits(fs[x])) return true;
      if (counting) { out++; return true; }
      out.push(x);
      return out.length < limit;
    }
    if (q && names[i].indexOf(q) < 0) {
      var found = hitsOf(i);
      for (var n = 0; n < found.length; n++) if (!take(found[n])) break;
    } else {
      for (var x = 0; x < fs.length; x++) if (!take(x)) break;
    }
    return out;
  }
  function row(r, f) {
    return '<tr class="' + (f[0] === 0 ? 'warning' : 'note') + '"><td class="sev">' +
           (f[0] === 0 ? 'Warning' : 'Note') + '</td><td class="where">' + esc(fileOf(r, f)) +
           ':' + f[2] + '</td><td>' + esc(message(r, f)) + '</td><td class="src">' +
           (f[4] >= 0 ? esc(r[7][f[4]]) : '') + '</td></tr>';
  }
  var Header = '<tr><th>Severity</th><th>Line</th><th>Finding</th><th>Source line</th></tr>';
  var counts = [], drawn = [], auto = [], generation = 0;
  function draw(i, limit) {
    var r = reports[i], d = list.children[i], chosen = pick(i, limit + 1, false);
    var w = '', n = '', nn = 0, more = chosen.length > limit;
    if (more) chosen.pop();
    chosen.forEach(function (x) {
      var f = r[8][x];
      if (f[0] === 0) w += row(r, f); else { n += row(r, f); nn++; }
    });
    var html = r[1] === 2 ? '<p class="failed">failed: ' + esc(r[2]) + '</p>' :
               r[1] === 1 ? '<p class="skipped">skipped: ' + esc(r[2]) + '</p>' : '';
    if (w) html += '<table>' + Header + w + '</table>';
    if (n) html += '<details class="notes"' + (all ? '' : ' open') + '><summary>' +
                   plural(nn, 'note', 'notes') + '</summary><table>' + Header + n +
                   '</table></details>';
    if (more) html += '<p><button type="button" class="more">Show all ' +
                      plural(counts[i], 'finding', 'findings') + '</button></p>';
    if (!html) html = '<p>No findings.</p>';
    d.lastChild.innerHTML = html;
    drawn[i] = more ? -1 : generation;
  }
  function head(i) {
    var r = reports[i];
    if (r[8].length === 0) return r[1] === 0 ? 'no findings' : '';
    if (all) return plural(r[5], 'warning', 'warnings') + ', ' + plural(r[6], 'note', 'notes');
    return counts[i] + ' of ' + plural(r[8].length, 'finding', 'findings') + ' shown';
  }
  var last = null;
  function apply() {
    var before = q;
    q = search.value.toLowerCase(); k = kind.value; st = status.value;
    sev = [warnings.checked, notes.checked];
    all = !(q || k || st) && sev[0] && sev[1];
    if (q && !hay) index();
    // A letter typed finds nothing where the search without it found nothing.
    var key = [k, st, sev[0], sev[1]].join('\n');
    var narrower = before && q.indexOf(before) >= 0 && last === key;
    last = key;
    generation++;
    var findings = 0, reportsShown = 0, budget = q ? Budget : 0;
    for (var i = 0; i < reports.length; i++) {
      var r = reports[i], d = list.children[i];
      if (narrower && d.hidden) continue;
      counts[i] = all ? r[8].length : pick(i, 0, true);
      var visible = all || counts[i] > 0 ||
          (!k && (!st || statusNames[r[1]] === st) &&
           (q ? names[i].indexOf(q) >= 0 : r[8].length === 0));
      if (d.hidden === visible) d.hidden = !visible;
      if (auto[i] && d.open) { d.open = false; auto[i] = false; }
      if (!visible) continue;
      var c = head(i), span = d.firstChild.lastChild;
      if (span.textContent !== c) span.textContent = c;
      reportsShown++;
      findings += counts[i];
      if (budget > 0 && counts[i] > 0 && !d.open) {
        draw(i, Math.min(budget, Rows));
        budget -= Math.min(counts[i], Rows);
        auto[i] = true;
        d.open = true;
      } else if (d.open) {
        draw(i, Rows);
      }
    }
    shown.textContent = plural(findings, 'finding', 'findings') + ' in ' +
                        plural(reportsShown, 'report', 'reports') + ' shown';
  }
  var rows = '';
  reports.forEach(function (r) {
    var cls = statusNames[r[1]];
    rows += '<details class="report"><summary><b>' + esc(r[0]) + '</b> <span class="' + cls +
            '">' + esc(r[1] === 0 ? cls : cls + ': ' + r[2]) +
            '</span> <span class="counts"></span></summary><div></div></details>';
  });
  list.innerHTML = rows;
  function position(d) { return Array.prototype.indexOf.call(list.children, d); }
  list.addEventListener('toggle', function (e) {
    var d = e.target;
    if (d.className !== 'report' || !d.open) return;
    var i = position(d);
    auto[i] = false;
    if (drawn[i] !== generation) draw(i, Rows);
  }, true);
  list.addEventListener('click', function (e) {
    if (e.target.className !== 'more') return;
    draw(position(e.target.closest('details.report')), Infinity);
  });
  [warnings, notes, kind, status].forEach(function (e) { e.addEventListener('change', apply); });
  search.addEventListener('input', apply);
  apply();
  // Read once the page is drawn, so that the first letter typed is quick.
  (window.requestIdleCallback || setTimeout)(function () { if (!hay) index(); });
})();
</script>
)";

void AppendNumber(std::string& out, long long n) {
    // The longest long long, -9223372036854775808, takes 20 characters, so to_chars always has
    // room and its error code need not be looked at. It writes no terminating zero; the returned
    // end bounds the append.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// Copies the text in runs: only a special character ends a run, so ordinary text goes over in one
// append. For "a<b" the loop appends "a" and "&lt;" at i = 1 and sets from to 2, and the last
// append adds "b". Looking at single bytes is enough in UTF-8, as every byte of a multi-byte
// character is 0x80 or above and cannot equal one of these five.
void AppendHtmlUtf8(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '&':
            entity = "&amp;";
            break;
        // Both kinds of quote are replaced too, so the result can also stand inside an attribute
        // value.
        case '"':
            entity = "&quot;";
            break;
        case '\'':
            entity = "&#39;";
            break;
        default:
            // This continues the for loop, not the switch: the character stays in the open run and
            // the appends below are passed over.
            continue;
        }
        out.append(text, from, i - from);
        out += entity;
        from = i + 1;
    }
    // The rest after the last special character, or the whole text when there was none. When the
    // text ends with a special character, from equals its size and nothing is added.
    out.append(text, from, text.size() - from);
}

// HtmlText(bytes), appended.
void AppendHtml(std::string& out, std::string_view bytes) {
    // The page declares UTF-8, so bytes that are not valid UTF-8 are read as Windows-1252 and
    // converted first. The choice is made for the text as a whole: one invalid byte has all of it
    // read as Windows-1252.
    if (IsUtf8(bytes))
        AppendHtmlUtf8(out, bytes);
    else
        AppendHtmlUtf8(out, Win1252ToUtf8(bytes));
}

void AppendCell(std::string& out, std::string_view text) {
    out += "<td>";
    AppendHtml(out, text);
    out += "</td>";
}

void AppendNumberCell(std::string& out, int n) {
    out += "<td class=\"n\">";
    AppendNumber(out, n);
    out += "</td>";
}

// The templates findings are made from, each with its kind; the first holds
// a message made from none.
struct Template {
    const char* Kind;
    const char* Text;
};

// Built at the first call and unchanged from then on, so a position in it can serve as a
// template's number in the records. Head writes the same list in the same order into the page,
// where the script looks the numbers up.
const std::vector<Template>& Templates() {
    static const std::vector<Template> templates = [] {
        std::vector<Template> t{{"other", "%s"}};
        for (const FindingKind& kind : FindingKinds()) {
            t.push_back({kind.Id, kind.Template});
            // A kind with a list form takes two places under the same Id, so the page's kind
            // filter finds findings made from either form.
            if (kind.ListTemplate)
                t.push_back({kind.Id, kind.ListTemplate});
        }
        return t;
    }();
    return templates;
}

// Finds a template's number by the address of its text, not by its characters: the pointer has to
// be the one held in FindingKinds(), and an equal string stored elsewhere is not found. The answer
// 0 means not found, and is also the number of the "%s" template, which fits any message.
std::size_t TemplateIndex(const char* text) {
    static const std::unordered_map<const char*, std::size_t> index = [] {
        std::unordered_map<const char*, std::size_t> made;
        const auto& t = Templates();
        // Starts at 1 to leave the "%s" entry out, so that 0 can only mean not found.
        for (std::size_t i = 1; i < t.size(); ++i)
            made.emplace(t[i].Text, i);
        return made;
    }();
    const auto at = index.find(text);
    return at == index.end() ? 0 : at->second;
}

// The texts of one report's record, each kept once and written into out as
// it first comes; the texts are the pair's own, which outlive the record's
// making.
class Strings {
  public:
    // expected is only a guess that saves rehashing; more texts than that still fit. out must
    // stand just after the "[" of the list of texts, and nothing else may be written to it until
    // the last call of Of.
    Strings(std::string& out, std::size_t expected) : out_(out) { index_.reserve(expected); }
    int Of(std::string_view text) {
        // The size is read before the insertion, so a new text gets the next free number.
        // "Label1", "TLabel", "Label1" give 0, 1, 0, and only the first two are written out.
        const auto [at, added] = index_.emplace(text, static_cast<int>(index_.size()));
        if (added) {
            // Number 0 is the first text in the list and takes no comma before it.
            if (at->second > 0)
                out_ += ',';
            AppendJsonText(out_, text, JsonEscapes::Page);
        }
        return at->second;
    }

  private:
    std::string& out_;
    // The keys are views, not copies, so each text passed to Of has to stay in place, unchanged,
    // as long as this object is in use.
    std::unordered_map<std::string_view, int> index_;
};

} // namespace

std::string HtmlText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendHtml(out, bytes);
    return out;
}

void HtmlReport::Add(const PairResult& r, std::size_t index) {
    Add(Prepare(r, KindsOf(r.Findings)), index);
}

// [relative, status, reason or failure, source form, source unit, warnings,
// notes, [texts], [findings]]; a finding is [severity (0 warning, 1 note),
// template, line, [values as texts], source text or -1, and only when it is
// not about the source form: -1 for the source unit, else its file's text].
HtmlReport::Entry HtmlReport::Prepare(const PairResult& r,
                                      const std::vector<const FindingKind*>& kinds) {
    // Kept as numbers in the record, so the page can head a closed report with its counts without
    // going through its findings. Whatever is not a warning counts as a note.
    int warnings = 0, notes = 0;
    for (const Finding& f : r.Findings)
        ++(f.Level == Finding::Severity::Warning ? warnings : notes);
    std::string record;
    // A rough size to spare regrowth; a longer record still grows as needed.
    record.reserve(256 + 80 * r.Findings.size());
    record += '[';
    AppendJsonText(record, r.Relative, JsonEscapes::Page);
    record += ',';
    // The script uses this number as an index into its statusNames, so the values of State have to
    // stay 0 converted, 1 skipped and 2 failed.
    AppendNumber(record, static_cast<int>(r.State));
    record += ',';
    AppendJsonText(record, r.Message, JsonEscapes::Page);
    record += ',';
    AppendJsonText(record, r.SourceForm, JsonEscapes::Page);
    record += ',';
    AppendJsonText(record, r.SourceUnit, JsonEscapes::Page);
    record += ',';
    AppendNumber(record, warnings);
    record += ',';
    AppendNumber(record, notes);
    record += ",[";
    // The texts go first, as the findings name them: each finding's numbers
    // are kept until they are all written, then written after them.
    Strings strings(record, 4 * r.Findings.size());
    // Holds for each finding, in order: template, number of values, the values' text numbers, the
    // source text's number and, for a file other than the source form, the file's number. A
    // finding from template 3 with the values "Label1" and "TLabel", no source line and the source
    // form as its file leaves 3, 2, 0, 1, -1 when those are the first texts.
    std::vector<int> numbers;
    numbers.reserve(8 * r.Findings.size());
    std::vector<std::string_view> values;
    // For each value position, the text last seen there and its number. Entries past the present
    // finding's values stay as they are, which does no harm, since the text is compared before a
    // number is used again.
    std::vector<std::pair<std::string_view, int>> last;
    for (std::size_t i = 0; i < r.Findings.size(); ++i) {
        const Finding& f = r.Findings[i];
        // kinds has to hold a non-null entry for each finding, in the order of r.Findings.
        const FindingKind& kind = *kinds[i];
        const char* from = MadeFromList(f, kind) ? kind.ListTemplate : kind.Template;
        // The message is taken apart into the values that fill the template's gaps, so the page
        // holds the wording once however many findings share it.
        const std::size_t made = ValuesOf(from, f.Message, values) ? TemplateIndex(from) : 0;
        // Reached when the message does not fit its template or the template has no number.
        // Whatever ValuesOf left is replaced by the whole message, which fills the single gap of
        // the "%s" template.
        if (made == 0)
            values.assign(1, f.Message);
        numbers.push_back(static_cast<int>(made));
        numbers.push_back(static_cast<int>(values.size()));
        for (std::size_t v = 0; v < values.size(); ++v) {
            // Findings one after the other are mostly about the same
            // component: its name and class are looked up once.
            if (v == last.size())
                last.emplace_back(std::string_view(), -1);
            // The -1 of a new entry forces the first lookup: without it an empty first value would
            // equal the empty view and be recorded as -1, which is no text number.
            if (last[v].second < 0 || last[v].first != values[v])
                last[v] = {values[v], strings.Of(values[v])};
            numbers.push_back(last[v].second);
        }
        // SourceTexts may be shorter than Findings. A missing or empty source line becomes -1, for
        // which the script draws an empty cell.
        const std::string_view source =
            i < r.SourceTexts.size() ? std::string_view(r.SourceTexts[i]) : std::string_view();
        numbers.push_back(source.empty() ? -1 : strings.Of(source));
        // The source form is the usual file and is left out to save space; the script tells by the
        // length of the finding whether a file number is there. -1 stands for the source unit,
        // whose path the record already holds.
        if (f.File != r.SourceForm)
            numbers.push_back(f.File == r.SourceUnit ? -1 : strings.Of(f.File));
    }
    record += "],[";
    // Reads numbers back in just the order they were put in above. The two loops have to test
    // f.File alike, or each later finding would be read from the wrong place.
    std::size_t at = 0;
    for (std::size_t i = 0; i < r.Findings.size(); ++i) {
        const Finding& f = r.Findings[i];
        record += i > 0 ? ",[" : "[";
        record += f.Level == Finding::Severity::Warning ? "0," : "1,";
        AppendNumber(record, numbers[at++]);
        record += ',';
        AppendNumber(record, f.Line);
        record += ",[";
        const int count = numbers[at++];
        for (int v = 0; v < count; ++v) {
            if (v > 0)
                record += ',';
            AppendNumber(record, numbers[at++]);
        }
        record += "],";
        AppendNumber(record, numbers[at++]);
        if (f.File != r.SourceForm) {
            record += ',';
            AppendNumber(record, numbers[at++]);
        }
        record += ']';
    }
    record += "]]";
    return {std::move(record)};
}

// Records stand in the page in the order of these calls; the index plays no part in it. The comma
// goes before every record but the first, so the array stays valid JSON after any number of calls,
// including none.
void HtmlReport::Add(Entry e, std::size_t) {
    if (records_++ > 0)
        body_.Append(",\n");
    body_.Append(e.Record);
}

// Everything up to and including the "[" that opens the records. The summary and kinds have to be
// complete when this is called, as their counts are written here as fixed text that the page's
// filters do not change.
std::string HtmlReport::Head(const MigrationSummary& summary, const ReviewSummary& kinds,
                             const std::vector<std::string>& walkFailures, std::size_t notStarted,
                             std::string_view rulesSection) const {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>zvconvert migration report</title>\n";
    page += Style;
    page += "</head>\n<body>\n<h1>Zorvane 1 to Zorvane 3 migration</h1>\n<pre id=\"summary\">";
    AppendHtml(page, summary.Text() + kinds.RemedyText());
    if (notStarted > 0) {
        AppendHtml(page, NotStartedText(notStarted));
        page += '\n';
    }
    for (const std::string& failure : walkFailures) {
        AppendHtml(page, failure);
        page += '\n';
    }
    page += "</pre>\n";
    // Added as it stands, without escaping, so it has to be markup already, as RulesSection
    // returns it; an empty one adds nothing.
    page += rulesSection;

    const std::vector<ReviewSummary::KindCount> counts = kinds.Kinds();
    if (!counts.empty()) {
        page +=
            "<h2>Findings by kind</h2>\n<table id=\"kinds\">\n<tr><th>Severity</th><th>Kind</th>"
            "<th>Findings</th><th>Reports</th><th>Most often</th></tr>\n";
        // One row for each kind and severity, so a kind found as both warning and note has two
        // rows here.
        for (const auto& k : counts) {
            page += "<tr>";
            AppendCell(page, k.Level == Finding::Severity::Warning ? "Warning" : "Note");
            AppendCell(page, k.Kind->Label());
            AppendNumberCell(page, k.Findings);
            AppendNumberCell(page, k.Reports);
            AppendCell(page, ReviewSummary::SubjectsText(k));
            page += "</tr>\n";
        }
        page += "</table>\n";
    }

    page += "<h2>Reports</h2>\n<div id=\"filters\">"
            "<label><input type=\"checkbox\" id=\"show-warnings\" checked> Warnings</label>"
            "<label><input type=\"checkbox\" id=\"show-notes\" checked> Notes</label>"
            "<label>Kind <select id=\"kind\"><option value=\"\">all kinds</option>";
    // A kind of both severities is one choice.
    std::vector<std::pair<const FindingKind*, int>> choices;
    // The counts of both severities are added up under the kind's first place in the table: 3
    // warnings and 5 notes of one kind become a single choice with "(8)". The search is linear,
    // which is enough for a list no longer than the table of kinds.
    for (const auto& k : counts) {
        auto at = std::find_if(choices.begin(), choices.end(),
                               [&](const auto& c) { return c.first == k.Kind; });
        if (at == choices.end())
            choices.emplace_back(k.Kind, k.Findings);
        else
            at->second += k.Findings;
    }
    for (const auto& [kind, findings] : choices) {
        page += "<option value=\"";
        // The script compares this value with the kind written beside each template, so both have
        // to be the same Id. It goes in unescaped, so an Id must hold no character that is special
        // in HTML.
        page += kind->Id;
        page += "\">";
        AppendHtml(page, kind->Label());
        page += " (";
        AppendNumber(page, findings);
        page += ")</option>";
    }
    // The status options have no value attribute, so the browser gives their text as the value;
    // the words have to match the script's statusNames letter for letter.
    page += "</select></label>"
            "<label>Status <select id=\"status\"><option value=\"\">all</option>"
            "<option>converted</option><option>skipped</option><option>failed</option>"
            "</select></label>"
            "<label>Search <input type=\"search\" id=\"search\" placeholder=\"text, source line, "
            "report\"></label><span id=\"shown\"></span></div>\n"
            "<div id=\"reports\"></div>\n"
            "<noscript><p>The reports and their findings are drawn by the page's own script; "
            "report.json beside this page holds the same.</p></noscript>\n"
            "<script type=\"application/json\" id=\"zv-templates\">[";
    // Written in full, even templates that no finding uses, because the records name them by
    // position.
    const auto& templates = Templates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        page += i > 0 ? ",[" : "[";
        AppendJsonText(page, templates[i].Kind, JsonEscapes::Page);
        page += ',';
        AppendJsonText(page, templates[i].Text, JsonEscapes::Page);
        page += ']';
    }
    // The array is left open here: the records follow, and Tail closes it.
    page += "]</script>\n<script type=\"application/json\" id=\"zv-data\">[\n";
    return page;
}

// Drawn as finished markup, so the page's filters and search do not reach these rows and they show
// without the script. The result is meant for Head's rulesSection.
std::string HtmlReport::RulesSection(const RuleSet& rules, const RuleHits& hits,
                                     const std::vector<Finding>& findings) {
    std::string page = "<h2>Rules</h2>\n<p id=\"rules-file\">Rules file ";
    AppendHtml(page, rules.Path);
    page += ", SHA-256 <code>";
    AppendHtml(page, rules.Sha256);
    page += "</code></p>\n";
    page += "<table id=\"rules\">\n<tr><th>Rule</th><th>Line</th><th>Applied</th></tr>\n";
    for (std::size_t i = 0; i < rules.Rules.size(); ++i) {
        page += "<tr>";
        AppendCell(page, rules.Rules[i].Label());
        AppendNumberCell(page, rules.Rules[i].Line);
        // hits goes by the position of the rule in rules.Rules; a rule past its end is shown as
        // applied 0 times.
        AppendNumberCell(page, static_cast<int>(i < hits.size() ? hits[i] : 0));
        page += "</tr>\n";
    }
    page += "</table>\n";
    if (!findings.empty()) {
        page += "<table id=\"rule-findings\">\n<tr><th>Severity</th><th>Line</th>"
                "<th>Finding</th></tr>\n";
        for (const Finding& f : findings) {
            // The same classes as the script gives its rows, so Style colours both alike.
            page += f.Level == Finding::Severity::Warning
                        ? "<tr class=\"warning\"><td class=\"sev\">Warning</td>"
                        : "<tr class=\"note\"><td class=\"sev\">Note</td>";
            AppendNumberCell(page, f.Line);
            AppendCell(page, f.Message);
            page += "</tr>\n";
        }
        page += "</table>\n";
    }
    return page;
}

std::string HtmlReport::Tail() {
    // The script runs as soon as the browser has read it and looks up the filters, the list and
    // both JSON blocks at once, so it has to come after all of them.
    return std::string("\n]</script>\n") + Script + "</body>\n</html>\n";
}

} // namespace zv
