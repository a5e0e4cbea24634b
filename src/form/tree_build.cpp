#include "form/tree_build.h"

#include "base/errors.h"
#include "base/free_memory.h"
#include "base/messages.h"
#include "base/text.h"
#include "form/form_findings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zv {

void ClearTree(ConversionContext& ctx, IConvertWindow& win) {
    win.ClearTreePane();
    ctx.FReportNode = nullptr;
    ctx.Tree.Clear();
}

int NestingLevel(std::string_view line) {
    std::size_t p = Pos("object", line);
    return p > 0 ? static_cast<int>(p / 2) : 0;
}

int ClassifyComponent(std::string_view classText) {
    struct Entry {
        std::string_view name;
        int kind;
    };
    static constexpr Entry kinds[] = {
        {"TZVBand", ckBand},           {"TZVShape", ckPrintable}, {"TZVSysData", ckPrintable},
        {"TZVDBText", ckPrintable},    {"TZVLabel", ckPrintable}, {"TZVMemo", ckPrintable},
        {"TDataSource", ckDataSource}, {"TTable", ckDataSet},     {"TQuery", ckDataSet},
        {"TZorvane", ckReport},        {"TZVDBCalc", ckCalc},     {"TZVDetailLink", ckDetailLink},
        {"TImage", ckImage},           {"TZVGroup", ckGroup},
    };
    for (const auto& e : kinds)
        if (e.name == classText)
            return e.kind;
    return ckOther;
}

std::string_view NodeKeyword(std::string_view line) {
    const std::string_view text = TrimView(line);
    // Objects that a descendant form takes over or embeds get nodes of their
    // own too, so that their lines and closing lines stay theirs and the
    // written form keeps its nesting. They are never converted.
    for (std::string_view keyword : {"OBJECT ", "INHERITED ", "INLINE "})
        if (SameTextCI(text.substr(0, keyword.size()), keyword))
            return keyword;
    return {};
}

namespace {

bool IsBlankByte(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The end of the line that starts at from: the first CR or LF before end.
std::size_t LineEnd(const std::string& text, std::size_t from, std::size_t end) {
    const char* const at = text.data() + from;
    const std::size_t size = end - from;
    const void* lf = std::memchr(at, '\n', size);
    const std::size_t toLf =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - at) : size;
    const void* cr = std::memchr(at, '\r', toLf);
    return from + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - at) : toLf);
}

} // namespace

void TrimForTree(std::string& text) {
    // As a text is read into lines: cut at a character 0, lines ending at
    // CR, LF or CR LF. Each line becomes no longer than it was, so the text
    // is rewritten where it lies.
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::size_t read = 0, write = 0;
    auto put = [&](std::size_t from, std::size_t size) {
        if (write != from)
            std::memmove(text.data() + write, text.data() + from, size);
        write += size;
    };
    while (read < end) {
        const std::size_t eol = LineEnd(text, read, end);
        std::size_t next = eol;
        if (next < end)
            next += text[next] == '\r' && next + 1 < end && text[next + 1] == '\n' ? 2 : 1;
        std::size_t from = read, to = eol;
        while (from < to && IsBlankByte(text[from]))
            ++from;
        while (to > from && IsBlankByte(text[to - 1]))
            --to;
        // Only a line whose text begins with O or I can open a node.
        const char first = from < to ? UpperAZ(text[from]) : ' ';
        if ((first == 'O' || first == 'I') &&
            !NodeKeyword(std::string_view(text.data() + read, eol - read)).empty()) {
            // Its indentation tells its depth.
            put(read, eol - read);
        } else if (from - read >= 2) {
            // TidyNodes puts two blanks before it, as it has them already
            // where it was indented by two or more.
            put(from - 2, to - from + 2);
            text[write - (to - from) - 2] = text[write - (to - from) - 1] = ' ';
        } else if (from == to) {
            // A blank line of one blank or none stays as it is, so that a
            // last line without a line end is still a line.
            put(read, eol - read);
        } else {
            put(from, to - from);
        }
        if (next > eol)
            text[write++] = '\n';
        read = next;
    }
    text.resize(write);
    ReturnUnusedRoom(text);
}

namespace {

// The 1-based place of an upper-case keyword in a line read in upper case,
// or 0; the line is not copied to be read so.
std::size_t UpperPos(std::string_view keyword, std::string_view line) {
    for (std::size_t at = 0; at + keyword.size() <= line.size(); ++at) {
        std::size_t i = 0;
        while (i < keyword.size() && UpperAZ(line[at + i]) == keyword[i])
            ++i;
        if (i == keyword.size())
            return at + 1;
    }
    return 0;
}

} // namespace

void BuildTree(ConversionContext& ctx, IConvertWindow& win, const StringList& lines,
               const FormNesting* nesting) {
    win.ClearPane(Pane::NodeLines);
    ClearTree(ctx, win);

    // Node lines are the text's own bytes until a pass changes them, and
    // the lines passes change go into one store for the whole tree; each
    // node gets its lines once the next object line shows where they end,
    // with room for the closing line TidyNodes gives it.
    const Hold store = MakeHeld<LineStore>(lines.Blocks());
    // Names are views into the text, which the tree keeps.
    ctx.Tree.KeepBytes(lines.Blocks());
    StringList* current = nullptr;
    std::size_t currentFrom = 0;
    auto fill = [&](std::size_t to) {
        if (!current)
            return;
        current->UseStore(store);
        current->Reserve(to - currentFrom + 1, ctx.Tree.LineRoom());
        for (std::size_t i = currentFrom; i < to; ++i)
            current->AddShared(lines[i], static_cast<int>(i) + 1);
    };
    // A run that keeps no source form has no more use for its lines once
    // the tree holds them: their room goes back as the tree takes its own.
    StringList* const spent =
        !ctx.KeepSourceForm && &lines == &ctx.FConvert.DfmIn ? &ctx.FConvert.DfmIn : nullptr;
    constexpr std::size_t LinesBetweenReturns = std::size_t{1} << 16;
    std::size_t returned = 0;
    // The nodes from the root down to the last added node.
    std::vector<TreeNode*> path;
    // The next object the reader found, and whether the note on the
    // indentation is made.
    std::size_t nextObject = 0;
    bool noted = false;
    // One status text for every object, in room the longest one left.
    std::string status;
    // Each node line keeps the 1-based line of the form text it came from.
    for (std::size_t index = 0; index < lines.Count(); ++index) {
        const std::string_view line = lines[index];
        const FormObjectAt* read = nullptr;
        if (nesting && nextObject < nesting->Objects.size() &&
            nesting->Objects[nextObject].Line == index + 1)
            read = &nesting->Objects[nextObject++];
        // A line that only looks like one, a property named Object say, opens
        // nothing where the reader read none.
        const std::string_view opens = nesting && !read ? std::string_view() : NodeKeyword(line);
        if (!opens.empty()) {
            const bool isObject = opens == "OBJECT ";
            const std::string_view keyword = opens;
            const std::size_t p = UpperPos(keyword, line);
            // Up to 99 characters after the keyword, up to the colon.
            const std::size_t start = p + keyword.size() - 1;
            const std::string_view window =
                start < line.size() ? line.substr(start, 99) : std::string_view();
            const std::size_t colon = window.find(':');
            const std::string_view name =
                colon != std::string_view::npos ? window.substr(0, colon) : std::string_view();

            // Up to 99 characters from the second behind the colon, or from
            // the line's second on.
            const std::size_t colonAt = line.find(':');
            const std::size_t classAt = colonAt != std::string_view::npos ? colonAt + 2 : 1;
            const std::string_view classText =
                classAt < line.size() ? line.substr(classAt, 99) : std::string_view();

            win.SetStatus(status.assign(msg::StatusReadingObject).append(name));
            int depth = isObject ? NestingLevel(line) : static_cast<int>(p / 2);

            TreeNode* node;
            if (ctx.Tree.Empty()) {
                node = ctx.Tree.AddNamedInKept(nullptr, name, ckNone, {});
                path.assign(1, node);
            } else {
                std::size_t level = path.size() - 1;
                std::size_t t =
                    std::min<std::size_t>(static_cast<std::size_t>(std::max(depth - 1, 0)), level);
                if (read && read->Depth >= 1 && read->Depth <= path.size() &&
                    t != read->Depth - 1) {
                    t = read->Depth - 1;
                    if (!noted) {
                        noted = true;
                        const ComponentId id = ObjectIdOf(line);
                        AddFormFinding(ctx, Finding::Severity::Note, id,
                                       static_cast<int>(index) + 1, msg::ReviewNestingByObjects,
                                       {id.Name, id.Class});
                    }
                }
                int kind = isObject ? ClassifyComponent(classText) : ckOther;
                node = ctx.Tree.AddNamedInKept(path[t], name, kind, {});
                path.resize(t + 1);
                path.push_back(node);
            }
            fill(index);
            current = &node->Lines;
            currentFrom = index;
            if (spent && currentFrom - returned >= LinesBetweenReturns) {
                spent->ReturnLinesBefore(currentFrom);
                returned = currentFrom;
            }
        }
    }
    fill(lines.Count());
    if (spent)
        spent->Clear();
}

void TidyNodes(ConversionContext& ctx) {
    for (TreeNode* n = ctx.Tree.Root(); n; n = n->Next()) {
        StringList& lines = n->Lines;
        // The closing lines it collected, in any letter case as the reader
        // takes them, and blank lines among them: kept, they would close
        // objects early in the written form.
        while (lines.Count() > 1) {
            const std::string_view last = TrimView(lines[lines.Count() - 1]);
            if (!last.empty() && !SameTextCI(last, "end"))
                break;
            lines.Delete(lines.Count() - 1);
        }
        lines.AddShared("end");
        // A line already in its shape is left as it is: most are, as the
        // text was trimmed for the tree.
        if (const std::string_view first = lines[0], trimmed = TrimView(first);
            trimmed.size() != first.size())
            lines[0] = trimmed;
        for (std::size_t i = 1; i + 1 < lines.Count(); ++i) {
            // Most lines are indented by two blanks or more: the line is
            // then a part of itself.
            const std::string_view line = lines[i];
            const std::string_view text = TrimView(line);
            const auto at = static_cast<std::size_t>(text.data() - line.data());
            if (at >= 2 && line[at - 1] == ' ' && line[at - 2] == ' ') {
                if (at != 2 || text.size() + 2 != line.size())
                    lines[i] = line.substr(at - 2, text.size() + 2);
            } else {
                lines[i] = "  " + std::string(text);
            }
        }
    }
}

namespace {

// Calls write(indent, line, number, level) for every line of the tree as
// form text, in order: each node's lines but the last, its children, then
// its closing line; level is the node's for its object line, else -1.
// Taking the tree apart frees each node once it is written.
template <class Write> void WalkTreeText(ComponentTree& tree, bool takeApart, Write write) {
    static constexpr std::string_view blanks = "                            ";
    auto indent = [](std::size_t level) {
        return blanks.substr(0, std::min<std::size_t>(2 * level, blanks.size()));
    };
    auto open = [&](const TreeNode& n, std::size_t level) {
        const StringList& lines = n.Lines;
        for (std::size_t i = 0; i + 1 < lines.Count(); ++i)
            write(indent(level), lines[i], lines.Number(i),
                  i == 0 ? static_cast<long long>(level) : -1);
    };
    auto close = [&](const TreeNode& n, std::size_t level) {
        if (!n.Lines.Empty())
            write(indent(level), n.Lines.Back(), n.Lines.Number(n.Lines.Count() - 1), -1);
    };
    if (takeApart)
        tree.TakeApart(open, close);
    else
        tree.Walk(open, close);
}

// Whether a line holds a CR, an LF or a character 0, eight bytes at a
// time: a byte below 14 is rare in form text and is then looked at alone.
bool HoldsBreakOrNul(std::string_view line) {
    auto special = [](char c) { return c == '\0' || c == '\r' || c == '\n'; };
    const char* p = line.data();
    const char* const end = p + line.size();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (((word - ones * 14) & ~word & highs) != 0 && std::any_of(p, p + 8, special))
                return true;
        }
    }
    return std::any_of(p, end, special);
}

} // namespace

void WriteTree(ConversionContext& ctx, IConvertWindow& win) {
    StringList& out = ctx.FConvert.DfmOut;
    // Without a window that shows it, the tree goes node by node as its text
    // is made, so that the text takes the tree's room instead of adding to it.
    const bool takeApart = !ctx.KeepTree;
    if (takeApart) {
        win.ClearTreePane();
        ctx.FReportNode = nullptr;
    }
    // Where each object is written and at which level, for the reading back.
    FormNesting& written = ctx.FWrittenNesting;
    written = {};
    std::size_t lineCount = out.Count();
    auto note = [&](long long level) {
        ++lineCount;
        if (level >= 0)
            written.Objects.push_back(
                {static_cast<std::uint32_t>(lineCount), static_cast<std::uint32_t>(level)});
    };
    // Each written line keeps the number of the source line it came from,
    // so that what is found in the written text can name it. An empty list
    // gets the form as one text, measured first, that its lines point into;
    // a character 0 would end such a text there when it is loaded.
    bool asOneText = out.Empty();
    // Lines with no line break in them, of sizes that count, are the
    // list's lines as they are written: the text is then not split again.
    bool asWritten = asOneText;
    std::size_t size = 0, count = 0;
    if (asOneText)
        WalkTreeText(
            ctx.Tree, false, [&](std::string_view pad, std::string_view line, int, long long) {
                size += pad.size() + line.size() + 2;
                ++count;
                if (!asWritten || HoldsBreakOrNul(line) || pad.size() + line.size() > UINT32_MAX) {
                    asWritten = false;
                    asOneText = asOneText && line.find('\0') == std::string_view::npos;
                }
            });
    if (asOneText) {
        std::string text;
        text.reserve(size);
        std::vector<int> numbers;
        numbers.reserve(count);
        std::vector<std::uint32_t> sizes;
        if (asWritten)
            sizes.reserve(count);
        WalkTreeText(ctx.Tree, takeApart,
                     [&](std::string_view pad, std::string_view line, int number, long long level) {
                         text.append(pad).append(line).append("\r\n", 2);
                         numbers.push_back(number);
                         if (asWritten)
                             sizes.push_back(static_cast<std::uint32_t>(pad.size() + line.size()));
                         note(level);
                     });
        if (asWritten)
            out.LoadFromSizedLines(std::move(text), sizes);
        else
            out.LoadFromText(std::move(text));
        out.SetNumbers(std::move(numbers));
    } else {
        WalkTreeText(ctx.Tree, takeApart,
                     [&](std::string_view pad, std::string_view line, int number, long long level) {
                         out.Add(pad, line, number);
                         note(level);
                     });
    }
    win.ShowInMemo(out, Pane::DestDfm);
}

void SplitPropertyInto(std::string_view line, Property& prop) {
    // Taken from the line as views: the passes split most lines they visit.
    const std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && eq > 0)
        prop.Name.assign(TrimView(line.substr(0, eq)));
    else
        prop.Name.clear();
    // The whole value: a value cut short would no longer read.
    prop.Value.assign(TrimView(eq == std::string_view::npos ? line : line.substr(eq + 1)));
}

Property SplitProperty(std::string_view line) {
    Property prop;
    SplitPropertyInto(line, prop);
    return prop;
}

std::string_view ObjectNameView(std::string_view line) {
    const std::string_view s = TrimView(line.size() >= 8 ? line.substr(7, 99) : std::string_view());
    const std::size_t colon = s.find(':');
    return colon != std::string_view::npos ? s.substr(0, colon) : std::string_view();
}

std::string ObjectNameOf(std::string_view line) {
    return std::string(ObjectNameView(line));
}

} // namespace zv
