#pragma once

#include "base/string_list.h"
#include "handlers/pascal_tokens.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The parameters an event of the older library hands its handler, and the
// Sender parameter the newer library puts in front of them.
struct EventShape {
    struct Param {
        bool Var;
        const char* Name;
        const char* Type;
    };
    std::vector<Param> Stock;
    const char* SenderType;

    // "(var PrintBand: Boolean)"
    std::string OldParams() const;
    // "(Sender: TZVCustomBand; var PrintBand: Boolean)"
    std::string NewParams() const;
};

// The events whose handlers can follow them: a band's BeforePrint and
// AfterPrint, a detail link's OnNeedData.
enum class HandlerEvent { BandBeforePrint, BandAfterPrint, NeedData };
const EventShape& ShapeOf(HandlerEvent event);
// The property that wires it.
const char* EventProperty(HandlerEvent event);

// A unit's lines as one text, read once for any number of handlers.
class UnitSource {
  public:
    explicit UnitSource(const StringList& lines);
    const std::string& Text() const { return text_; }
    const std::vector<PascalToken>& Tokens() const { return tokens_; }
    // Index of the "implementation" word, or the token count.
    std::size_t Implementation() const { return implementation_; }
    // 1-based line of a text offset.
    int LineOf(std::size_t offset) const;

  private:
    std::string text_;
    std::vector<std::size_t> starts_;
    std::vector<PascalToken> tokens_;
    std::size_t implementation_;
};

// One heading of a handler, in the class declaration or in the
// implementation section.
struct HandlerHeading {
    int Line = 0;
    // Text offsets of "(", of the end of the last stock parameter and of ")".
    std::size_t Open = 0;
    std::size_t StockEnd = 0;
    std::size_t Close = 0;
};

// How a handler's headings in one unit meet an event's shape.
struct HandlerFit {
    enum class Verdict {
        NotDeclared, // the unit has no heading of that name
        Fits,        // stock parameters, maybe followed by extras the body does not use
        AlreadyNew,  // the newer library's parameters already
        Unfit,
    };
    Verdict Result = Verdict::NotDeclared;
    // Unfit: why, for the review list.
    std::string Why;
    // Fits: the extra parameters that go, as "var Quoi: string".
    std::vector<std::string> Removed;
    // Declaration first, then implementation.
    std::vector<HandlerHeading> Headings;

    bool Kept() const { return Result == Verdict::Fits || Result == Verdict::AlreadyNew; }
};

// Finds the handler's heading in a class declaration and in the
// implementation section (written over any number of lines, with any
// blanks and comments) and measures both against shape. Parameter names
// are free; modifiers and types count, letter case aside.
HandlerFit FitHandler(const UnitSource& unit, std::string_view name, const EventShape& shape);

// A handler whose headings are rewritten to the newer library's shape.
struct HeadingRewrite {
    std::string Name;
    const EventShape* Shape;
};

// Rewrites the headings of each handler that fits in lines: Sender goes in
// front of the parameters and the extras go. Gives the names rewritten.
std::vector<std::string> RewriteHeadings(StringList& lines,
                                         const std::vector<HeadingRewrite>& handlers);

} // namespace zv
