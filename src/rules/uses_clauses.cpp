#include "rules/uses_clauses.h"

#include "base/text.h"

#include <cctype>

namespace zv {

namespace {

bool IdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IdentPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

} // namespace

UsesClauses ScanUsesClauses(const StringList& lines) {
    UsesClauses out;
    enum class In { Code, Brace, Paren } in = In::Code;
    bool inUses = false;
    for (std::size_t l = 0; l < lines.Count(); ++l) {
        const std::string_view s = lines[l];
        for (std::size_t c = 0; c < s.size();) {
            if (in == In::Brace) {
                const std::size_t end = s.find('}', c);
                c = end == std::string_view::npos ? s.size() : end + 1;
                if (end != std::string_view::npos)
                    in = In::Code;
                continue;
            }
            if (in == In::Paren) {
                const std::size_t end = s.find("*)", c);
                c = end == std::string_view::npos ? s.size() : end + 2;
                if (end != std::string_view::npos)
                    in = In::Code;
                continue;
            }
            const char ch = s[c];
            if (ch == '{') {
                in = In::Brace;
                ++c;
            } else if (ch == '(' && c + 1 < s.size() && s[c + 1] == '*') {
                in = In::Paren;
                c += 2;
            } else if (ch == '/' && c + 1 < s.size() && s[c + 1] == '/') {
                break;
            } else if (ch == '\'') {
                const std::size_t end = s.find('\'', c + 1);
                c = end == std::string_view::npos ? s.size() : end + 1;
            } else if (IdentStart(ch)) {
                std::size_t e = c;
                while (e < s.size() && IdentPart(s[e]))
                    ++e;
                const std::string_view word = s.substr(c, e - c);
                if (inUses) {
                    if (!SameTextCI(word, "in")) {
                        UsesClause& clause = out.Clauses.back();
                        out.Entries.push_back({std::string(word),
                                               {l, c},
                                               e - c,
                                               {l, e},
                                               out.Clauses.size() - 1,
                                               clause.Entries.size()});
                        clause.Entries.push_back(out.Entries.size() - 1);
                    }
                } else if (SameTextCI(word, "uses")) {
                    inUses = true;
                    out.Clauses.push_back({{l, c}, {l, e}, {}});
                }
                c = e;
            } else if (inUses && (ch == ',' || ch == ';')) {
                UsesClause& clause = out.Clauses.back();
                if (!clause.Entries.empty())
                    out.Entries[clause.Entries.back()].After = {l, c};
                if (ch == ';') {
                    clause.End = {l, c};
                    inUses = false;
                }
                ++c;
            } else {
                ++c;
            }
        }
    }
    return out;
}

} // namespace zv
