#pragma once

#include "base/chunked_array.h"
#include "base/line_store.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct FindingKind;

// What a conversion could not carry over by itself and a person should look
// at afterwards. Collecting findings never changes an output.
struct Finding {
    enum class Severity : std::uint8_t { Warning, Note };

    Severity Level = Severity::Warning;
    // The source form or source unit the finding is about.
    std::string File;
    // 1-based line in the source form text (for a binary form, in the text the
    // run derived from it) or in the source unit; 0 when there is none.
    int Line = 0;
    // The component and its class, where there is one.
    std::string Component;
    std::string Class;
    std::string Message;
    // The kind of template Message was filled from, where the code that made
    // it said so; otherwise the kind is found from the text.
    const FindingKind* Kind = nullptr;
    // With Kind: Message was filled from the kind's ListTemplate.
    bool Listed = false;
};

// Findings are kept packed: their texts in one store, a small entry each in
// pieces rather than one array, so that a long list costs little more than
// its texts and grows without holding its old and new copies at once. A
// component's findings share its name, a message filed again (a property
// removed from band after band) is kept once, and a message that differs
// from one kept lately only in its numbers (the same removal from Band1 and
// Band2) keeps just its digits. They are read back as Finding values.
class ReviewList {
    struct Entry;

  public:
    // The findings in their order, each read as a Finding of its own.
    class View {
      public:
        class Iterator {
          public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Finding;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Finding;
            Iterator(const ReviewList* list, std::size_t at) : list_(list), at_(at) {}
            Finding operator*() const { return list_->At(at_); }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator was = *this;
                ++at_;
                return was;
            }
            bool operator==(const Iterator& other) const { return at_ == other.at_; }

          private:
            const ReviewList* list_;
            std::size_t at_;
        };

        explicit View(const ReviewList& list) : list_(list) {}
        std::size_t size() const { return list_.entries_.size(); }
        bool empty() const { return list_.entries_.empty(); }
        Finding operator[](std::size_t i) const { return list_.At(i); }
        Finding front() const { return list_.At(0); }
        Finding back() const { return list_.At(size() - 1); }
        Iterator begin() const { return {&list_, 0}; }
        Iterator end() const { return {&list_, size()}; }

      private:
        const ReviewList& list_;
    };

    void Add(const Finding& finding) { entries_.push_back(Pack(finding)); }
    void Clear();
    View Findings() const { return View(*this); }
    // Hands the findings over and leaves the list empty.
    std::vector<Finding> Take();
    std::size_t Count(Finding::Severity level) const;
    // Orders the findings by file, in the order of files (any other file
    // after them), then by line; findings on one line keep the order in
    // which they were added, so the order never depends on anything else.
    void SortByFileAndLine(const std::vector<std::string>& files);
    // Calls rework(finding) for each finding from position from on and keeps
    // those for which it returns true, as rework left them.
    template <class Change> void Rework(std::size_t from, Change rework) {
        std::size_t kept = from;
        for (std::size_t i = from; i < entries_.size(); ++i) {
            Finding finding = At(i);
            if (rework(finding))
                entries_[kept++] = Pack(finding);
        }
        entries_.shrink(kept);
    }

  private:
    struct Entry {
        std::uint32_t who = 0;
        std::uint32_t message = 0;
        int line = 0;
        std::uint32_t file : 22 = 0;
        // 1 + the kind's place in FindingKinds(), 255 for "other"; 0 when none.
        std::uint32_t kind : 8 = 0;
        std::uint32_t note : 1 = 0;
        std::uint32_t listed : 1 = 0;
    };
    // A component's name followed by its class.
    struct Who {
        const char* bytes = nullptr;
        std::uint32_t componentSize = 0;
        std::uint32_t classSize = 0;
    };
    // A message kept whole.
    struct Message {
        const char* bytes = nullptr;
        std::uint32_t size = 0;
    };
    // An entry's message is the index of one kept whole, or with Shaped set,
    // where a message shaped like one kept whole starts in digits_: that
    // one's index (4 bytes), then the digits of each of its runs of digits,
    // four bits a digit and 15 after each run, which is all that differs.
    static constexpr std::uint32_t Shaped = 0x80000000u;
    static constexpr std::uint32_t None = UINT32_MAX;
    static constexpr std::size_t Recent = 1024;
    Entry Pack(const Finding& finding);
    std::uint32_t KeepWho(std::string_view component, std::string_view cls);
    std::uint32_t KeepMessage(std::string_view message);
    // The message kept whole that a Shaped one is shaped like.
    std::uint32_t ShapeIndex(std::uint32_t message) const;
    // Hands sink the message's text in pieces.
    template <class Sink> void ReadMessage(std::uint32_t message, Sink&& sink) const;
    bool SameMessage(std::uint32_t message, std::string_view text) const;
    Finding At(std::size_t index) const;

    ChunkedArray<Entry> entries_;
    ChunkedArray<Who> whos_;
    ChunkedArray<Message> messages_;
    ChunkedArray<char, 65536> digits_;
    // The few files the findings are about, each once.
    std::vector<std::string> files_;
    std::uint32_t lastFile_ = 0;
    std::shared_ptr<LineStore> store_;
    // What a new finding may share: the last component kept, the messages
    // kept lately by their hash, and plain messages with digits by the hash
    // of their shape.
    std::uint32_t lastWho_ = None;
    std::vector<std::uint32_t> recent_;
    std::vector<std::uint32_t> shapes_;
};

// A compiler-style line that IDEs and editors parse:
// "PATH(LINE): Warning: TEXT" or "PATH(LINE): Note: TEXT".
std::string FormatFinding(const Finding& finding);

} // namespace zv
