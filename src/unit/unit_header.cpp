/*
 * Rewrites the head of a unit in place: the unit line takes its name from the destination file,
 * and "Zorvan" in a uses clause gives way to the units that replace it. One walk over PasOut,
 * ending at the implementation line, does both and tells UsesReview when a clause opens, is
 * rewritten or ends. From these calls the review decides which findings to add.
 */
#include "base/messages.h"
#include "base/paths.h"
#include "base/text.h"
#include "state/finding_kinds.h"
#include "unit/unit_passes.h"

namespace zv {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Files each uses clause in which there was no "Zorvan" to rewrite, and the
// lack of any uses clause.
class UsesReview {
  public:
    explicit UsesReview(ConversionContext& ctx) : ctx_(ctx) {}
    // Closing first settles the clause before, so two clauses with no type line between them are
    // judged separately.
    void Opened(std::size_t index) {
        Closed();
        open_ = true;
        seen_ = true;
        rewritten_ = false;
        line_ = static_cast<int>(index) + 1;
    }
    void Rewritten() { rewritten_ = true; }
    // Clearing open_ makes a second call harmless, as when Finish follows a type line.
    void Closed() {
        if (open_ && !rewritten_)
            Add(line_, msg::ReviewUsesWithoutZorvan);
        open_ = false;
    }
    // The interface part ends.
    void Finish() {
        Closed();
        if (!seen_)
            Add(1, msg::ReviewNoUses);
    }

  private:
    void Add(int line, const char* text) {
        ctx_.Review.Add(
            {Finding::Severity::Warning, ctx_.FSrcPasName, line, "", "", text, &KindMadeBy(text)});
    }
    ConversionContext& ctx_;
    bool open_ = false;
    bool seen_ = false;
    bool rewritten_ = false;
    int line_ = 0;
};

} // namespace

std::string DestUnitBaseName(const std::string& destPasName) {
    std::string name = ExtractFileName(destPasName);
    auto dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

bool IsPascalIdentifier(std::string_view name) {
    // Bytes from 0x80 up pass as letters, so each byte of a multi-byte UTF-8 character is accepted
    // without decoding it.
    auto letter = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    };
    if (name.empty() || !letter(static_cast<unsigned char>(name[0])))
        return false;
    for (const char c : name)
        if (!letter(static_cast<unsigned char>(c)) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}

void ConvertUnitHeader(ConversionContext& ctx) {
    auto& lines = ctx.FConvert.PasOut;
    const std::string unitLine = "unit " + DestUnitBaseName(ctx.FDestPasName) + ";";
    UsesReview review(ctx);
    bool inUses = false;
    const std::size_t count = lines.Count();
    for (std::size_t i = 0; i < count; ++i) {
        std::string line(lines[i]);
        // A UTF-8 byte-order mark before the first line stays where it is.
        const std::size_t mark = i == 0 && StartsWith(line, Utf8Mark) ? Utf8Mark.size() : 0;
        // After a mark of three bytes the test starts at byte 3, and substr(0, 3) puts the mark
        // back before the new unit line.
        if (StartsWith(std::string_view(line).substr(mark), "unit")) {
            line = line.substr(0, mark) + unitLine;
            lines[i] = line;
        }
        if (StartsWith(line, "uses")) {
            inUses = true;
            review.Opened(i);
        }
        if (line == "type") {
            inUses = false;
            review.Closed();
        }
        if (line == "implementation") {
            review.Finish();
            return;
        }
        // Holds from the uses line until a line that is exactly "type" or "implementation", so a
        // clause spread over several lines is covered.
        if (inUses) {
            const std::size_t before = line.size();
            line = ReplaceFirstCI(line, "Zorvan", "Zorvax, ZVExpr, Zvctrls");
            // The replacement is longer, so only a replaced line grows.
            if (line.size() != before) {
                lines[i] = line;
                review.Rewritten();
            }
        }
    }
    // Reached only without an implementation line, so Finish runs once either way.
    review.Finish();
}

} // namespace zv
