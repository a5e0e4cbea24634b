#pragma once

#include "base/line_store.h"
#include "base/packed_view.h"
#include "base/word_array.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// An ordered list of 8-bit text lines.
//
// Lines are views into byte blocks the list shares: a text loaded whole
// stays one block and its lines point into it, copies of a list share its
// blocks, and only a line that is added or changed is copied, into a line
// store (the list's own, or one it shares). A large form thus costs its
// bytes once, not a string per line in every list that holds it. Bytes once
// kept are never written again, so lists copied from one another can be
// read and changed on different threads.
class StringList {
  public:
    // A changeable line: reads as its text, and assigning to it replaces it.
    class LineRef {
      public:
        LineRef(StringList& list, std::size_t index) : list_(list), index_(index) {}
        operator std::string_view() const { return list_.ViewOf(index_); }
        std::string_view View() const { return list_.ViewOf(index_); }
        LineRef& operator=(std::string_view text) {
            list_.Set(index_, text);
            return *this;
        }
        LineRef& operator=(const std::string& text) { return *this = std::string_view(text); }
        LineRef& operator=(const char* text) { return *this = std::string_view(text); }
        LineRef& operator=(const LineRef& other) { return *this = other.View(); }
        bool operator==(std::string_view text) const { return View() == text; }

      private:
        StringList& list_;
        std::size_t index_;
    };

    // Reads the lines in order, each as a view.
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;

        const_iterator() = default;
        const_iterator(const StringList* list, std::size_t index) : list_(list), index_(index) {}
        std::string_view operator*() const { return list_->ViewOf(index_); }
        std::string_view operator[](difference_type n) const {
            return list_->ViewOf(index_ + static_cast<std::size_t>(n));
        }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) { return {list_, index_++}; }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) { return {list_, index_--}; }
        const_iterator& operator+=(difference_type n) {
            index_ += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            index_ -= static_cast<std::size_t>(n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

      private:
        const StringList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    StringList() = default;
    StringList(const StringList& other);
    StringList& operator=(const StringList& other);
    StringList(StringList&& other) noexcept;
    StringList& operator=(StringList&& other) noexcept;
    ~StringList() = default;

    // Replaces all lines: split at CR, LF or CRLF; a NUL ends the text; a
    // final line break adds no empty line. A text handed over whole becomes
    // the list's block as it is.
    void LoadFromText(std::string_view text);
    void LoadFromText(std::string&& text);
    void LoadFromText(const char* text) { LoadFromText(std::string_view(text)); }
    // Replaces all lines by those of a text made as Text() makes it: split
    // at CR LF only, so a lone CR or LF stays in its line, and a final CR LF
    // adds no empty line. The text becomes the list's block as it is.
    void LoadFromCrLfText(std::string&& text);
    // Replaces all lines by those of a text that is each line followed by
    // CR LF, given their sizes in order: no line may hold a CR, an LF or a
    // character 0. It gives the lines LoadFromText gives, without reading
    // the text again to find them. The text becomes the list's block.
    void LoadFromSizedLines(std::string&& text, const std::vector<std::uint32_t>& sizes);
    void LoadFromFile(const std::string& path);
    // Replaces all lines by these, unnumbered.
    void Assign(const std::vector<std::string>& lines);
    // Every line followed by CR LF.
    std::string Text() const;
    // The same text without a copy where the list is still the text it was
    // loaded from, else Text() kept in scratch.
    std::string_view TextView(std::string& scratch) const;
    // Gives the lines these numbers, one per line.
    void SetNumbers(std::vector<int> numbers);
    void SaveToFile(const std::string& path) const;
    // Text after the first "=" of the first line whose name part equals name
    // without regard to case; empty when none does.
    std::string Values(std::string_view name) const;
    std::size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    std::string_view operator[](std::size_t i) const { return ViewOf(i); }
    LineRef operator[](std::size_t i) { return LineRef(*this, i); }
    std::string_view Back() const { return ViewOf(lines_.size() - 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, lines_.size()}; }
    // The lines as strings of their own, for code that needs them so.
    std::vector<std::string> Strings() const;
    void Set(std::size_t index, std::string_view line);
    void Reserve(std::size_t count) { lines_.reserve(count); }
    // Room for count lines in arena, for a list with no lines or room yet;
    // the arena must outlive the list and every list moved from it.
    void Reserve(std::size_t count, WordArena& arena) { lines_.reserve(count, arena); }
    // The room taken from an arena, or none.
    const WordArena::Word* ArenaRoom() const { return lines_.borrowed(); }
    void Add(std::string_view line);
    // Adds a line with its number (see Number).
    void Add(std::string_view line, int number);
    // Adds the line that is head followed by tail, with its number.
    void Add(std::string_view head, std::string_view tail, int number);
    // What keeps the bytes of every line of this list as they are now.
    Hold Blocks() const;
    // Keeps such bytes of another list alive with this one, so that its
    // lines can be added with AddShared.
    void ShareBlocks(Hold blocks);
    // Keeps added and changed lines in this store from now on, shared with
    // other lists, and keeps it alive with this list; store holds a LineStore.
    void UseStore(Hold store);
    // Adds a line whose bytes a shared block holds, without copying it.
    void AddShared(std::string_view line, int number);
    // Adds a line whose bytes outlive the list, such as a literal, unnumbered.
    void AddShared(std::string_view line);
    void Insert(std::size_t index, std::string_view line);
    void Delete(std::size_t index);
    // Deletes the lines marked gone, one flag per line; the others keep
    // their numbers.
    void DeleteMarked(const std::vector<bool>& gone);
    // Deletes the lines from first up to last (not included) that match.
    template <class Match> void DeleteIf(std::size_t first, std::size_t last, Match match) {
        std::vector<bool> gone(lines_.size(), false);
        bool any = false;
        for (std::size_t i = first; i < last && i < lines_.size(); ++i)
            any |= gone[i] = match(ViewOf(i));
        if (any)
            DeleteMarked(gone);
    }
    void Clear();
    // Gives the room of the lines before index back to the system, for a
    // large list read once from front to back and then cleared: those lines
    // read as empty from then on.
    void ReturnLinesBefore(std::size_t index) { lines_.returnFront(index); }
    // A number per line, such as the line of a source text that it came
    // from. Lines added or inserted without one have 0; Insert and Delete
    // keep the numbers with their lines, and replacing a line's text keeps
    // its number. A list that was never given a number has none to keep.
    int Number(std::size_t index) const;
    bool operator==(const StringList& other) const;

  private:
    // Loads text as the list's one block, split as LoadFromText or, with
    // crLfOnly, as LoadFromCrLfText says.
    void LoadBlock(std::string&& text, bool crLfOnly);
    // A copy of the bytes in the list's line store.
    std::string_view Keep(std::string_view bytes, std::string_view more = {});
    bool Holds(const Hold& block) const;
    // Holds one more block, at the head of the chain, which names the store.
    void Chain(Hold block, LineStore* store);
    // Where changed lines go, or none yet.
    LineStore* Store() const;
    void AddNumber(int number);
    // Gives every line its own number.
    void Materialize();
    // The number of line index of the run, and how many of the text's lines
    // the run spans, the deleted ones included.
    int RunNumber(std::size_t index) const;
    std::size_t RunSpan() const;

    // A line is one word, packed as a PackedView. A line that does not pack,
    // or has the largest size, is a wide line instead: its word has the
    // largest size and holds its place among the list's wide lines.
    using Line = WordArray::Word;
    static constexpr std::size_t Wide = PackedView::MostSize;
    Line Pack(std::string_view line);
    std::string_view ViewOf(std::size_t index) const {
        const Line l = lines_[index];
        if (PackedView::SizeIn(l) == Wide)
            return extra_->wide[PackedView::AddressIn(l)];
        return PackedView::ViewOf(l);
    }

    // What few lists need: the text they were loaded from, a number per
    // line once the numbers no longer make a run, and the wide lines.
    struct Extra {
        std::string_view loaded;
        std::vector<int> numbers;
        std::vector<std::string_view> wide;
    };
    Extra& Extras();
    bool Numbered() const { return extra_ && !extra_->numbers.empty(); }
    std::vector<int>& Numbers() { return Extras().numbers; }

    // Kept small: a component tree has a list in every node.
    WordArray lines_;
    // What keeps every block a line may point into alive: the one block, or
    // when chained_, a chain of them. A list holds few blocks (its text, its
    // store, a text it shares), so the chain stays short. Where changed lines
    // go is the one block when keepIsStore_, else what the chain's head says.
    Hold keep_;
    std::unique_ptr<Extra> extra_;
    // Most lists are numbered from one line of a text on, each line one more
    // than the line before, with lines added behind them unnumbered: then
    // lines 0 to run_ - 1 have first_ and up, the others 0, and there are no
    // numbers per line. Lines deleted from a run of up to 64 lines leave
    // gaps_ instead, a bit for each line of the text from first_ on that is
    // still there. Once a change breaks that, each line has its own number.
    int first_ = 0;
    static constexpr std::uint32_t MaxRun = (std::uint32_t{1} << 30) - 1;
    std::uint32_t run_ : 30 = 0;
    std::uint32_t chained_ : 1 = 0;
    std::uint32_t keepIsStore_ : 1 = 0;
    std::uint64_t gaps_ = 0;
};

} // namespace zv
