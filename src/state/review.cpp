#include "state/review.h"

#include "state/finding_kinds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace zv {

namespace {

// What an entry keeps of a finding's kind: 1 + its place in FindingKinds(),
// OtherNumber for "other", 0 for none.
constexpr std::uint32_t OtherNumber = 255;

std::uint32_t KindNumber(const FindingKind& kind) {
    if (&kind == &OtherKind())
        return OtherNumber;
    const std::vector<FindingKind>& kinds = FindingKinds();
    if (&kind < kinds.data() || &kind >= kinds.data() + kinds.size())
        return 0;
    const auto number = static_cast<std::uint32_t>(&kind - kinds.data()) + 1;
    return number < OtherNumber ? number : 0;
}

const FindingKind* KindOfNumber(std::uint32_t number) {
    if (number == 0)
        return nullptr;
    return number == OtherNumber ? &OtherKind() : &FindingKinds()[number - 1];
}

// Texts longer than an entry counts are cut there.
constexpr std::size_t LongestText = UINT32_MAX;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether any of the eight bytes of word is a digit.
bool HasDigit(std::uint64_t word) {
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    const std::uint64_t offset = word ^ (Ones * '0');
    // Some byte below 10 once '0' is taken away: exact for "some byte".
    return ((offset - Ones * 10) & ~offset & (Ones * 0x80)) != 0;
}

// A hash of the message with each run of digits as one mark, so that
// messages that differ only in their numbers hash alike. Eight bytes at a
// time where they hold no digit: messages are long and their digits few.
std::size_t ShapeHash(std::string_view message) {
    constexpr std::uint64_t Prime = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = 14695981039346656037ull;
    bool inRun = false;
    std::size_t i = 0;
    auto byte = [&](char c) {
        const bool digit = IsDigit(c);
        if (!digit || !inRun)
            h = (h ^ (digit ? 0x100u : static_cast<unsigned char>(c))) * Prime;
        inRun = digit;
    };
    for (; i + 8 <= message.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, message.data() + i, sizeof word);
        if (HasDigit(word)) {
            for (std::size_t k = 0; k < 8; ++k)
                byte(message[i + k]);
        } else {
            h = (h ^ word) * Prime;
            inRun = false;
        }
    }
    for (; i < message.size(); ++i)
        byte(message[i]);
    h ^= h >> 32;
    h *= Prime;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

// Where a run of digits ends, from its first digit.
std::size_t RunEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// Four bits a digit, and 15 after each run.
class Nibbles {
  public:
    // Takes a value from 0 to 15. The first of two goes into the high half of a new byte, the
    // second is put into the low half.
    void Add(unsigned nibble) {
        if (odd_)
            bytes_.back() = static_cast<char>(static_cast<unsigned char>(bytes_.back()) | nibble);
        else
            bytes_.push_back(static_cast<char>(nibble << 4));
        odd_ = !odd_;
    }
    // With an odd count, the last byte's low half is 15, as an end of run
    // that no run follows.
    std::string_view Bytes() {
        // The padding goes through Add and changes the object, so ask for the bytes only after the
        // last digit is in.
        if (odd_)
            Add(15);
        return bytes_;
    }

  private:
    std::string bytes_;
    bool odd_ = false;
};

// The digits of message's runs, when message is shape with other digits:
// the same bytes between runs of digits.
bool FitShape(std::string_view shape, std::string_view message, Nibbles& digits) {
    std::size_t i = 0, j = 0;
    while (i < shape.size() && j < message.size()) {
        if (!IsDigit(shape[i])) {
            // Eight bytes at a time while they are the same and no digit.
            for (std::uint64_t a, b; i + 8 <= shape.size() && j + 8 <= message.size();
                 i += 8, j += 8) {
                std::memcpy(&a, shape.data() + i, sizeof a);
                std::memcpy(&b, message.data() + j, sizeof b);
                if (a != b || HasDigit(a))
                    break;
            }
            if (i == shape.size() || j == message.size() || IsDigit(shape[i]))
                continue;
            // The bytes up to shape's next digit are the same in message.
            std::size_t end = i + 1;
            while (end < shape.size() && !IsDigit(shape[end]))
                ++end;
            const std::size_t n = end - i;
            if (message.size() - j < n || std::memcmp(shape.data() + i, message.data() + j, n) != 0)
                return false;
            i = end;
            j += n;
            continue;
        }
        if (!IsDigit(message[j]))
            return false;
        i = RunEnd(shape, i);
        const std::size_t end = RunEnd(message, j);
        for (; j < end; ++j)
            digits.Add(static_cast<unsigned>(message[j] - '0'));
        digits.Add(15);
    }
    return i == shape.size() && j == message.size();
}

} // namespace

void ReviewList::Clear() {
    entries_.clear();
    whos_.clear();
    messages_.clear();
    digits_.clear();
    files_.clear();
    lastFile_ = 0;
    store_.reset();
    lastWho_ = None;
    // These two hold indexes into messages_ and would point at the wrong messages if they outlived
    // it. KeepMessage sets them up again when it finds recent_ empty.
    recent_.clear();
    shapes_.clear();
}

ReviewList::Entry ReviewList::Pack(const Finding& finding) {
    if (lastFile_ >= files_.size() || files_[lastFile_] != finding.File) {
        const auto at = std::find(files_.begin(), files_.end(), finding.File);
        lastFile_ = static_cast<std::uint32_t>(at - files_.begin());
        if (at == files_.end())
            files_.push_back(finding.File);
    }
    if (!store_)
        store_ = std::make_shared<LineStore>();
    Entry entry;
    entry.who = KeepWho(finding.Component, finding.Class);
    entry.message = KeepMessage(std::string_view(finding.Message).substr(0, LongestText));
    // A cut message is no longer the template's.
    if (finding.Kind && finding.Message.size() <= LongestText) {
        entry.kind = KindNumber(*finding.Kind);
        entry.listed = entry.kind != 0 && finding.Listed;
    }
    entry.line = finding.Line;
    entry.file = lastFile_;
    entry.note = finding.Level == Finding::Severity::Note;
    return entry;
}

std::uint32_t ReviewList::KeepWho(std::string_view component, std::string_view cls) {
    component = component.substr(0, LongestText);
    cls = cls.substr(0, LongestText);
    if (lastWho_ != None) {
        const Who& last = whos_[lastWho_];
        // Only the pair stored last is compared, so a pair that returns after another is stored
        // again. The sizes are compared too because the two texts lie joined: "ab" with "c" has
        // the same bytes as "a" with "bc".
        if (last.componentSize == component.size() && last.classSize == cls.size() &&
            std::string_view(last.bytes, component.size()) == component &&
            std::string_view(last.bytes + component.size(), cls.size()) == cls)
            return lastWho_;
    }
    whos_.push_back({store_->Keep(component, cls).data(),
                     static_cast<std::uint32_t>(component.size()),
                     static_cast<std::uint32_t>(cls.size())});
    return lastWho_ = static_cast<std::uint32_t>(whos_.size() - 1);
}

// Returns either an index into messages_ or, with the Shaped bit set, an offset into digits_.
// ReadMessage tells the two apart by that bit.
std::uint32_t ReviewList::KeepMessage(std::string_view message) {
    if (recent_.empty()) {
        recent_.assign(Recent, None);
        shapes_.assign(Recent, None);
    }
    // Each slot remembers one message. Another that falls into the same slot replaces it, which
    // costs at most a second copy later, never a wrong text, as the full text is compared before
    // reuse.
    std::uint32_t& recent = recent_[std::hash<std::string_view>()(message) % Recent];
    if (recent != None && SameMessage(recent, message))
        return recent;
    std::uint32_t& shape = shapes_[ShapeHash(message) % Recent];
    Nibbles digits;
    // Keeps the offset below the Shaped bit. The 4 is for the index of the shape, and the message
    // size is enough for the digits: a run of n digits takes n + 1 half bytes, never more than n
    // whole ones.
    if (shape != None && digits_.size() + 4 + message.size() < Shaped) {
        const Message& like = messages_[shape];
        if (FitShape({like.bytes, like.size}, message, digits)) {
            const auto at = static_cast<std::uint32_t>(digits_.size());
            char index[4];
            std::memcpy(index, &shape, sizeof index);
            for (const char c : index)
                digits_.push_back(c);
            for (const char c : digits.Bytes())
                digits_.push_back(c);
            return recent = Shaped | at;
        }
    }
    const auto index = static_cast<std::uint32_t>(messages_.size());
    messages_.push_back({store_->Keep(message).data(), static_cast<std::uint32_t>(message.size())});
    // Only messages stored in full get into shapes_, so reading one never leads through a chain of
    // shapes. One without digits could stand only for itself and leaves the slot alone.
    if (std::find_if(message.begin(), message.end(), IsDigit) != message.end())
        shape = index;
    return recent = index;
}

std::uint32_t ReviewList::ShapeIndex(std::uint32_t message) const {
    std::size_t at = message & ~Shaped;
    char index[4];
    for (char& c : index)
        c = digits_[at++];
    std::uint32_t shapeIndex;
    std::memcpy(&shapeIndex, index, sizeof shapeIndex);
    return shapeIndex;
}

template <class Sink> void ReviewList::ReadMessage(std::uint32_t message, Sink&& sink) const {
    if (!(message & Shaped)) {
        const Message& m = messages_[message];
        sink(std::string_view(m.bytes, m.size));
        return;
    }
    const std::size_t at = (message & ~Shaped) + 4;
    const Message& like = messages_[ShapeIndex(message)];
    const std::string_view shape(like.bytes, like.size);
    std::size_t nibble = 0;
    auto next = [&] {
        const auto byte = static_cast<unsigned char>(digits_[at + nibble / 2]);
        return (nibble++ % 2 == 0 ? byte >> 4 : byte) & 15u;
    };
    static constexpr char Digits[] = "0123456789";
    for (std::size_t i = 0; i < shape.size();) {
        std::size_t end = i;
        while (end < shape.size() && !IsDigit(shape[end]))
            ++end;
        sink(shape.substr(i, end - i));
        if (end == shape.size())
            break;
        i = RunEnd(shape, end);
        for (unsigned d = next(); d != 15; d = next())
            sink(std::string_view(Digits + d, 1));
    }
}

bool ReviewList::SameMessage(std::uint32_t message, std::string_view text) const {
    bool same = true;
    ReadMessage(message, [&](std::string_view piece) {
        // Where text is shorter than the piece, substr yields less and the comparison fails; the
        // min below keeps remove_prefix within bounds. A text that is longer is caught by the
        // final empty test.
        same = same && text.substr(0, piece.size()) == piece;
        text.remove_prefix(std::min(piece.size(), text.size()));
    });
    return same && text.empty();
}

Finding ReviewList::At(std::size_t index) const {
    const Entry& e = entries_[index];
    Finding f;
    f.Level = e.note ? Finding::Severity::Note : Finding::Severity::Warning;
    f.File = files_[e.file];
    f.Line = e.line;
    const Who& who = whos_[e.who];
    f.Component.assign(who.bytes, who.componentSize);
    f.Class.assign(who.bytes + who.componentSize, who.classSize);
    if (e.message & Shaped)
        f.Message.reserve(messages_[ShapeIndex(e.message)].size + 16);
    ReadMessage(e.message, [&](std::string_view piece) { f.Message.append(piece); });
    f.Kind = KindOfNumber(e.kind);
    f.Listed = e.listed;
    return f;
}

std::size_t ReviewList::Count(Finding::Severity level) const {
    const bool note = level == Finding::Severity::Note;
    std::size_t count = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        count += (entries_[i].note != 0) == note;
    return count;
}

void ReviewList::SortByFileAndLine(const std::vector<std::string>& files) {
    // Each file's place is worked out once: comparing paths on every step
    // of the sort would cost more than the passes that filed the findings.
    std::vector<std::size_t> rank(files_.size());
    // A file missing from the given list gets files.size() as its rank and so comes after the
    // listed ones.
    for (std::size_t i = 0; i < files_.size(); ++i)
        rank[i] = static_cast<std::size_t>(std::find(files.begin(), files.end(), files_[i]) -
                                           files.begin());
    // Entries are small: sorted as they are, stably, so that findings on one
    // line keep the order in which they were added.
    std::vector<Entry> sorted;
    sorted.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        sorted.push_back(entries_[i]);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Entry& a, const Entry& b) {
        const std::size_t ra = rank[a.file], rb = rank[b.file];
        if (ra != rb)
            return ra < rb;
        // Files not in the list share one rank, so they are ordered by name; otherwise their
        // findings would mix by line number.
        if (ra == files.size() && a.file != b.file)
            return files_[a.file] < files_[b.file];
        return a.line < b.line;
    });
    for (std::size_t i = 0; i < sorted.size(); ++i)
        entries_[i] = sorted[i];
}

std::vector<Finding> ReviewList::Take() {
    std::vector<Finding> taken;
    taken.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        taken.push_back(At(i));
    // Comes last, because At reads the tables and the store that this empties.
    Clear();
    return taken;
}

// Gives, for example, "Unit1.pas(12): Warning: " followed by the message.
std::string FormatFinding(const Finding& finding) {
    std::string out = finding.File + "(" + std::to_string(finding.Line) + "): ";
    out += finding.Level == Finding::Severity::Warning ? "Warning: " : "Note: ";
    out += finding.Message;
    return out;
}

} // namespace zv
