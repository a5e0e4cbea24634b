/*
 * Measures the headings of event handlers in Pascal source against the parameters an event hands
 * over, and rewrites the ones that fit. UnitSource joins the lines into one text with tokens;
 * FitHandler finds a handler's declaration and implementation among the tokens, has ReadHeading
 * take each parameter list apart and gives a verdict with text offsets. RewriteHeadings asks
 * FitHandler about each handler first and only then edits the text, because the offsets hold for
 * the unedited text alone.
 */
#include "handlers/handler_headings.h"

#include "base/errors.h"
#include "base/messages.h"
#include "base/text.h"

#include <algorithm>
#include <optional>

namespace zv {

namespace {

// Each shape needs at least one stock parameter: StockCount and FitHandler read the entry at
// Stock.size() - 1.
const EventShape BandBeforePrintShape{{{true, "PrintBand", "Boolean"}}, "TZVCustomBand"};
const EventShape BandAfterPrintShape{{{false, "BandPrinted", "Boolean"}}, "TZVCustomBand"};
const EventShape NeedDataShape{{{true, "MoreData", "Boolean"}}, "TObject"};

std::string ParamText(const EventShape::Param& p) {
    return std::string(p.Var ? "var " : "") + p.Name + ": " + p.Type;
}

} // namespace

const EventShape& ShapeOf(HandlerEvent event) {
    switch (event) {
    case HandlerEvent::BandBeforePrint:
        return BandBeforePrintShape;
    case HandlerEvent::BandAfterPrint:
        return BandAfterPrintShape;
    case HandlerEvent::NeedData:
        break;
    }
    return NeedDataShape;
}

const char* EventProperty(HandlerEvent event) {
    switch (event) {
    case HandlerEvent::BandBeforePrint:
        return "BeforePrint";
    case HandlerEvent::BandAfterPrint:
        return "AfterPrint";
    case HandlerEvent::NeedData:
        break;
    }
    return "OnNeedData";
}

std::string EventShape::OldParams() const {
    std::string out;
    for (const Param& p : Stock)
        out += (out.empty() ? "" : "; ") + ParamText(p);
    return "(" + out + ")";
}

std::string EventShape::NewParams() const {
    std::string out = std::string("Sender: ") + SenderType;
    for (const Param& p : Stock)
        out += "; " + ParamText(p);
    return "(" + out + ")";
}

// The text must be complete before it is cut into tokens, since each token's Text is a view into
// text_. Every line gets CR LF here, whatever it ended in before, which is what RewriteHeadings
// relies on when it loads the text back.
UnitSource::UnitSource(const StringList& lines) {
    for (const std::string_view line : lines) {
        starts_.push_back(text_.size());
        text_ += line;
        text_ += "\r\n";
    }
    tokens_ = PascalTokens(text_);
    // Without the word "implementation" the index stays at the token count, so FitHandler can find
    // declarations but no implementations.
    implementation_ = tokens_.size();
    for (std::size_t i = 0; i < tokens_.size(); ++i)
        if (tokens_[i].Is("implementation")) {
            implementation_ = i;
            break;
        }
}

// The first line start beyond the offset has as its index the 1-based number of the line wanted.
// With lines "ab" and "c" the starts are 0 and 4: offset 3 gives 1, offset 4 gives 2.
int UnitSource::LineOf(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<int>(after - starts_.begin());
}

namespace {

// One parameter of a heading as written.
struct WrittenParam {
    std::string Modifier; // "var", "const", "out" or empty, lower case
    std::string Name;
    std::string Type;
    // Whether it is the last name of its "a, b: T" group, and the text
    // offset just past its group.
    bool EndsGroup = false;
    std::size_t GroupEnd = 0;
};

struct WrittenHeading {
    std::size_t NameToken = 0;
    std::size_t Open = 0;
    std::size_t Close = 0;
    // Index of the ")" token, from which the search of the body starts; the token count when the
    // list is never closed.
    std::size_t CloseToken = 0;
    bool HasList = false;
    std::vector<WrittenParam> Params;
    bool Plain = true; // every parameter "[modifier] names: Type"
};

bool IsModifier(const PascalToken& t) {
    return t.Is("var") || t.Is("const") || t.Is("out");
}

// Reads the parameter list that opens at token i, if any.
WrittenHeading ReadHeading(const std::vector<PascalToken>& t, std::size_t nameToken) {
    WrittenHeading h;
    h.NameToken = nameToken;
    std::size_t i = nameToken + 1;
    // A heading without parentheses keeps HasList false, which both shape checks turn down.
    if (i >= t.size() || !t[i].Is('('))
        return h;
    h.HasList = true;
    h.Open = t[i].At;
    ++i;
    // Groups separated by ";" up to ")".
    while (i < t.size() && !t[i].Is(')')) {
        // Holds what the names of one group share; it is copied for each name once the type is
        // known.
        WrittenParam group;
        if (IsModifier(t[i]))
            group.Modifier = LowerAZ(t[i++].Text);
        std::vector<std::string> names;
        while (i < t.size() && t[i].IsWord()) {
            names.emplace_back(t[i++].Text);
            if (i < t.size() && t[i].Is(','))
                ++i;
            else
                break;
        }
        // A parameter without a type, such as "var Buffer", ends up here and makes the whole
        // heading unfit for a rewrite.
        if (names.empty() || i >= t.size() || !t[i].Is(':')) {
            h.Plain = false;
            break;
        }
        ++i;
        // A type name, maybe qualified by its unit.
        std::string type;
        while (i < t.size() && t[i].IsWord()) {
            type += t[i].Text;
            // Moves along with each word of the type, so it ends just past the last one, before
            // any blank or comment that precedes the ";" or ")".
            group.GroupEnd = t[i].At + t[i].Text.size();
            ++i;
            if (i + 1 < t.size() && t[i].Is('.') && t[i + 1].IsWord()) {
                type += '.';
                ++i;
            } else {
                break;
            }
        }
        // Only a plain type name may stand before the separator. "array of string" stops at "of"
        // and a default value stops at "=", and both make the list not plain.
        if (type.empty() || i >= t.size() || !(t[i].Is(';') || t[i].Is(')'))) {
            h.Plain = false;
            break;
        }
        group.Type = type;
        // "a, b: T" gives two parameters of type T, and only b has EndsGroup set.
        for (std::size_t k = 0; k < names.size(); ++k) {
            WrittenParam p = group;
            p.Name = names[k];
            p.EndsGroup = k + 1 == names.size();
            h.Params.push_back(std::move(p));
        }
        if (t[i].Is(';'))
            ++i;
    }
    // Anything but ")" ends it early: an odd list, or the text ran out.
    while (i < t.size() && !t[i].Is(')'))
        ++i;
    if (i >= t.size()) {
        h.Plain = false;
        h.Close = t.empty() ? 0 : t.back().At;
        h.CloseToken = t.size();
        return h;
    }
    h.Close = t[i].At;
    h.CloseToken = i;
    return h;
}

// Compares modifier and type but not the name, which a handler is free to choose. A "const" or
// "out" parameter matches neither kind of stock parameter.
bool SameParam(const WrittenParam& w, bool isVar, std::string_view type) {
    return (isVar ? w.Modifier == "var" : w.Modifier.empty()) && SameTextCI(w.Type, type);
}

// Parameters written at or after the stock ones that the newer shape has
// no room for; none when the heading does not fit.
std::optional<std::size_t> StockCount(const WrittenHeading& h, const EventShape& shape) {
    const std::size_t n = shape.Stock.size();
    // The last stock parameter must close its group, because the extras are cut off behind the
    // group's type. In "var PrintBand, Other: Boolean" there is no such place between the two
    // names.
    if (!h.HasList || !h.Plain || h.Params.size() < n || !h.Params[n - 1].EndsGroup)
        return std::nullopt;
    for (std::size_t k = 0; k < n; ++k)
        if (!SameParam(h.Params[k], shape.Stock[k].Var, shape.Stock[k].Type))
            return std::nullopt;
    return n;
}

bool IsNewShape(const WrittenHeading& h, const EventShape& shape) {
    const std::size_t n = shape.Stock.size();
    // The count must be exact: a stock list of one needs two parameters, Sender and the stock one.
    // A heading with Sender and further extras is not taken as new.
    if (!h.HasList || !h.Plain || h.Params.size() != n + 1 ||
        !SameParam(h.Params[0], false, shape.SenderType))
        return false;
    for (std::size_t k = 0; k < n; ++k)
        if (!SameParam(h.Params[k + 1], shape.Stock[k].Var, shape.Stock[k].Type))
            return false;
    return true;
}

// A heading's parameter list as written, its blanks and line breaks each
// one blank.
std::string WrittenList(const UnitSource& unit, const WrittenHeading& h) {
    if (!h.HasList)
        return "()";
    std::string out;
    // Copies from the text rather than from the tokens, so comments inside the list show up in the
    // message too.
    for (std::size_t i = h.Open; i <= h.Close && i < unit.Text().size(); ++i) {
        const char c = unit.Text()[i];
        if (static_cast<unsigned char>(c) <= 32) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The tokens of a method's body: from its heading to the next method
// heading ("procedure TClass.Name"), or the end of the unit. Routines of
// its own inside it count as its body.
bool BodyNames(const std::vector<PascalToken>& t, std::size_t from, std::string_view name) {
    for (std::size_t i = from; i < t.size(); ++i) {
        const PascalToken& tok = t[i];
        // Only a qualified heading ends the body: "procedure TMain.Print" does, while a local
        // "procedure Helper;" has no dot after its name and is read on through.
        if ((tok.Is("procedure") || tok.Is("function") || tok.Is("constructor") ||
             tok.Is("destructor")) &&
            i + 2 < t.size() && t[i + 1].IsWord() && t[i + 2].Is('.'))
            return false;
        // Any word of that name counts, also a field or local variable that merely shares it. Such
        // a match leaves the handler as it is instead of taking away a parameter that may be in
        // use.
        if (tok.Is(name))
            return true;
    }
    return false;
}

} // namespace

// The checks run from coarse to fine: how many headings there are, other mentions of the name, the
// new shape, the stock parameters, and last whether the body uses the extras. The later steps read
// decls[0] and impls[0], which the earlier ones have shown to exist.
HandlerFit FitHandler(const UnitSource& unit, std::string_view name, const EventShape& shape) {
    HandlerFit fit;
    const std::vector<PascalToken>& t = unit.Tokens();
    const std::size_t impl = unit.Implementation();
    std::vector<WrittenHeading> decls, impls;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].Is("procedure") || !t[i + 1].IsWord())
            continue;
        // Before "implementation" a bare name is a declaration; after it only "procedure
        // TClass.Name" counts. The class itself is not compared, so two classes in a unit with a
        // handler of the same name give two headings and the verdict Unfit.
        if (i < impl && t[i + 1].Is(name) && !(i + 2 < t.size() && t[i + 2].Is('.')))
            decls.push_back(ReadHeading(t, i + 1));
        else if (i > impl && i + 3 < t.size() && t[i + 2].Is('.') && t[i + 3].Is(name))
            impls.push_back(ReadHeading(t, i + 3));
    }
    if (decls.empty() && impls.empty())
        return fit;
    // Set ahead of the checks, so that each early return below has only to fill in Why.
    fit.Result = HandlerFit::Verdict::Unfit;
    const std::string nameText(name);
    if (decls.size() > 1 || impls.size() > 1) {
        fit.Why = FormatMessage(msg::NotKeptDeclaredTwice, nameText);
        return fit;
    }
    if (impls.empty()) {
        fit.Why = msg::NotKeptOnlyDeclared;
        return fit;
    }
    if (decls.empty()) {
        fit.Why = msg::NotKeptOnlyImplemented;
        return fit;
    }
    // Any other mention (a call, an assignment) would not fit a new heading.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].Is(name) && i != decls[0].NameToken && i != impls[0].NameToken) {
            fit.Why = FillMessage(msg::NotKeptNamedElsewhere,
                                  {nameText, std::to_string(unit.LineOf(t[i].At))});
            return fit;
        }
    const WrittenHeading* both[] = {&decls[0], &impls[0]};
    // Both headings must be new already. If only one is, StockCount refuses it below, as its first
    // parameter is Sender and not the stock one.
    if (IsNewShape(decls[0], shape) && IsNewShape(impls[0], shape)) {
        fit.Result = HandlerFit::Verdict::AlreadyNew;
        return fit;
    }
    for (const WrittenHeading* h : both) {
        if (!StockCount(*h, shape)) {
            fit.Why = FillMessage(msg::NotKeptShape, {WrittenList(unit, *h), shape.OldParams()});
            return fit;
        }
    }
    if (decls[0].Params.size() != impls[0].Params.size()) {
        fit.Why = msg::NotKeptHeadingsDiffer;
        return fit;
    }
    const std::size_t n = shape.Stock.size();
    // The extras are taken from the implementation, whose parameter names are the ones the body
    // can use.
    const WrittenHeading& body = impls[0];
    for (std::size_t k = n; k < body.Params.size(); ++k) {
        const WrittenParam& extra = body.Params[k];
        // The search starts behind the ")", or the parameter's own declaration would count as a
        // use.
        if (BodyNames(t, body.CloseToken + 1, extra.Name)) {
            fit.Why = FormatMessage(msg::NotKeptUsesParameter, extra.Name);
            return fit;
        }
        fit.Removed.push_back((extra.Modifier.empty() ? "" : extra.Modifier + " ") + extra.Name +
                              ": " + extra.Type);
    }
    fit.Result = HandlerFit::Verdict::Fits;
    for (const WrittenHeading* h : both) {
        HandlerHeading heading;
        heading.Line = unit.LineOf(t[h->NameToken].At);
        heading.Open = h->Open;
        // For "(var PrintBand: Boolean; var Quoi: string)" with one stock parameter this is the
        // offset just past "Boolean", and Close is that of ")".
        heading.StockEnd = h->Params[n - 1].GroupEnd;
        heading.Close = h->Close;
        fit.Headings.push_back(heading);
    }
    return fit;
}

// All handlers are measured against the same unedited text. Each may appear in the list only once,
// since a second entry would fit again and add the same edits twice, and Shape must not be null.
std::vector<std::string> RewriteHeadings(StringList& lines,
                                         const std::vector<HeadingRewrite>& handlers) {
    const UnitSource unit(lines);
    struct Edit {
        std::size_t At;
        std::size_t Length;
        std::string With;
    };
    std::vector<Edit> edits;
    std::vector<std::string> done;
    for (const HeadingRewrite& handler : handlers) {
        const HandlerFit fit = FitHandler(unit, handler.Name, *handler.Shape);
        if (fit.Result != HandlerFit::Verdict::Fits)
            continue;
        done.push_back(handler.Name);
        const std::string sender = std::string("Sender: ") + handler.Shape->SenderType + ";";
        for (const HandlerHeading& h : fit.Headings) {
            // A list broken right after "(" keeps its break.
            const char after = unit.Text()[h.Open + 1];
            // A pure insertion right behind "(", which turns "(var PrintBand: Boolean)" into
            // "(Sender: TZVCustomBand; var PrintBand: Boolean)".
            edits.push_back({h.Open + 1, 0, after == '\r' ? sender : sender + " "});
            // The cut runs from the end of the stock parameters up to, but not including, the ")",
            // so "; var Quoi: string" goes together with its leading semicolon.
            if (!fit.Removed.empty())
                edits.push_back({h.StockEnd, h.Close - h.StockEnd, ""});
        }
    }
    if (edits.empty())
        return done;
    // Applied from the back of the text to the front, so an edit never shifts the offsets of those
    // still to come.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.At > b.At; });
    std::string text = unit.Text();
    for (const Edit& e : edits)
        text.replace(e.At, e.Length, e.With);
    // Line breaks inside a removed parameter go with it, so line numbers taken from an earlier
    // FitHandler may no longer hold after this.
    lines.LoadFromCrLfText(std::move(text));
    return done;
}

} // namespace zv
