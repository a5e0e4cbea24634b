/*
 * Keeps a list of text lines as small packed views into reference-held blocks of bytes, so loading
 * or copying a list copies no line text. A load moves the whole text into one block and splits it
 * into views; lines added or changed later are copied into a line store, which is chained to the
 * blocks already held. Line numbers live beside the lines in one of two forms: a compact run over
 * the first lines, with a bit mask for gaps, or a vector with one number per line once the run
 * cannot express them. Clear drops lines, blocks and numbers together.
 */
#include "base/string_list.h"

#include "base/file_io.h"
#include "base/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace zv {

namespace {

// One more block held behind the ones held before, and the store the list
// keeps changed lines in from then on.
struct BlockChain : HeldBytes {
    BlockChain(Hold older, bool olderChained, Hold block, LineStore* store)
        : older(std::move(older)), olderChained(olderChained), block(std::move(block)),
          store(store) {}
    Hold older;
    // Tells whether older is itself a BlockChain; Holds relies on it before it casts the next
    // link.
    bool olderChained = false;
    Hold block;
    // Not owned here: the store is either block itself or something held through older, so it
    // lives as long as this link.
    LineStore* store = nullptr;
};

// A text loaded whole, which its lines point into.
struct TextBlock : HeldBytes {
    explicit TextBlock(std::string&& text) : text(std::move(text)) {}
    // Const because the lines are views into it: any change could move the bytes under them.
    const std::string text;
};

// The first CR or LF from p on, or end. Eight bytes at a time where the
// machine reads words low byte first: lines are mostly short, and a byte at
// a time made loading a large text cost more than the rest of its reading.
const char* LineBreakFrom(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // A byte that is 0 after the XOR sets its top bit here, and the
            // lowest bit set is the first such byte.
            const std::uint64_t lf = word ^ (ones * '\n'), cr = word ^ (ones * '\r');
            // The subtraction can borrow into bytes above a real match and mark them falsely, but
            // never below one, so the lowest mark is exact. A match in the third byte sets bit 23,
            // and 23 / 8 gives offset 2.
            if (const std::uint64_t hit = (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs)
                return p + std::countr_zero(hit) / 8;
        }
    }
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// How many LF a text holds, eight bytes at a time.
std::size_t CountLineFeeds(std::string_view text) {
    constexpr std::uint64_t ones = 0x0101010101010101, low7 = 0x7F7F7F7F7F7F7F7F,
                            highs = 0x8080808080808080, pairs = 0x00FF00FF00FF00FF;
    const char* p = text.data();
    const char* const end = p + text.size();
    std::size_t count = 0;
    while (end - p >= 8) {
        // A count per byte, summed before any byte can overflow.
        std::uint64_t counts = 0;
        // Each round adds at most 1 to each byte, so 255 rounds just fit.
        for (int round = 0; round < 255 && end - p >= 8; ++round, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            word ^= ones * '\n';
            // The top bit of each byte that is not 0, exactly.
            const std::uint64_t nonZero = ((word & low7) + low7) | word;
            counts += (~nonZero & highs) >> 7;
        }
        counts = (counts & pairs) + ((counts >> 8) & pairs);
        // The four 16-bit sums, at most 510 each, are added up in the top 16 bits by the
        // multiplication; their total of at most 2040 fits there.
        count += static_cast<std::size_t>((counts * 0x0001000100010001) >> 48);
    }
    for (; p < end; ++p)
        count += *p == '\n';
    return count;
}

// The lines of a text, as views into it, each given to add.
template <class Add> void SplitLines(std::string_view text, Add add) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* const eol = LineBreakFrom(p, end);
        add(std::string_view(p, static_cast<std::size_t>(eol - p)));
        // A text that ends in a line break never gets here and yields no empty last line: "a\n" is
        // one line, "a\n\n" is two.
        if (eol == end)
            break;
        p = eol + 1;
        if (*eol == '\r' && p < end && *p == '\n')
            ++p;
    }
}

// The same, split at CR LF only.
template <class Add> void SplitAtCrLf(std::string_view text, Add add) {
    // A CR or LF on its own stays inside its line: "a\nb\r\nc" gives "a\nb" and "c".
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            add(text.substr(start));
            break;
        }
        add(text.substr(start, end - start));
        start = end + 2;
    }
}

} // namespace

// The copy shares the blocks, so its views stay valid whichever list goes first. The words in
// lines_ may be indexes into the extra part's wide lines, so both must be copied together.
StringList::StringList(const StringList& other)
    : lines_(other.lines_), keep_(other.keep_),
      extra_(other.extra_ ? std::make_unique<Extra>(*other.extra_) : nullptr), first_(other.first_),
      run_(other.run_), chained_(other.chained_), keepIsStore_(other.keepIsStore_),
      gaps_(other.gaps_) {}

StringList& StringList::operator=(const StringList& other) {
    if (this != &other) {
        // Copied in full before anything here changes, so a copy that throws leaves this list as
        // it was.
        StringList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

StringList::StringList(StringList&& other) noexcept
    : lines_(std::move(other.lines_)), keep_(std::move(other.keep_)),
      extra_(std::move(other.extra_)), first_(other.first_), run_(other.run_),
      chained_(other.chained_), keepIsStore_(other.keepIsStore_), gaps_(other.gaps_) {
    // The flags and the run describe what was just moved away; left set, they would make Store
    // cast an empty hold.
    other.Clear();
}

StringList& StringList::operator=(StringList&& other) noexcept {
    if (this != &other) {
        lines_ = std::move(other.lines_);
        keep_ = std::move(other.keep_);
        extra_ = std::move(other.extra_);
        first_ = other.first_;
        run_ = other.run_;
        chained_ = other.chained_;
        keepIsStore_ = other.keepIsStore_;
        gaps_ = other.gaps_;
        other.Clear();
    }
    return *this;
}

// Walks from the newest link to the oldest. The last hold reached is a plain block, not a link, so
// the walk must stop there.
bool StringList::Holds(const Hold& block) const {
    const Hold* at = &keep_;
    bool chained = chained_;
    while (*at) {
        if (*at == block)
            return true;
        if (!chained)
            return false;
        const auto* link = static_cast<const BlockChain*>(at->get());
        if (link->block == block)
            return true;
        chained = link->olderChained;
        at = &link->older;
    }
    return false;
}

// Keeps the block alive for as long as the list has views into it. A block already held is not
// added twice, and the first one is held directly, without a link. Later links carry the current
// store along, as Store looks only at the head.
void StringList::ShareBlocks(Hold block) {
    if (!block || Holds(block))
        return;
    if (!keep_) {
        keep_ = std::move(block);
        chained_ = 0;
        keepIsStore_ = 0;
        return;
    }
    Chain(std::move(block), Store());
}

void StringList::Chain(Hold block, LineStore* store) {
    Hold older = std::move(keep_);
    keep_ = MakeHeld<BlockChain>(std::move(older), chained_ != 0, std::move(block), store);
    chained_ = 1;
    keepIsStore_ = 0;
}

LineStore* StringList::Store() const {
    if (chained_)
        return static_cast<const BlockChain*>(keep_.get())->store;
    return keepIsStore_ ? static_cast<LineStore*>(const_cast<HeldBytes*>(keep_.get())) : nullptr;
}

std::string_view StringList::Keep(std::string_view bytes, std::string_view more) {
    // An empty line needs no bytes, so it does not bring a store into being.
    if (bytes.empty() && more.empty())
        return {};
    if (!Store())
        UseStore(MakeHeld<LineStore>());
    return Store()->Keep(bytes, more);
}

void StringList::UseStore(Hold store) {
    LineStore* const kept = static_cast<LineStore*>(const_cast<HeldBytes*>(store.get()));
    if (!store || Store() == kept)
        return;
    if (!keep_) {
        keep_ = std::move(store);
        chained_ = 0;
        keepIsStore_ = 1;
        return;
    }
    // The chain's head names the store, even one it holds already.
    Chain(std::move(store), kept);
}

void StringList::LoadFromText(std::string_view text) {
    LoadFromText(std::string(text));
}

void StringList::LoadFromText(std::string&& text) {
    LoadBlock(std::move(text), false);
}

void StringList::LoadFromCrLfText(std::string&& text) {
    LoadBlock(std::move(text), true);
}

void StringList::LoadBlock(std::string&& text, bool crLfOnly) {
    Clear();
    // The text moves into its block before any view is taken: a short string holds its bytes
    // within itself, and views made earlier would point at the old place.
    Hold owner = MakeHeld<TextBlock>(std::move(text));
    std::string_view loaded = static_cast<const TextBlock*>(owner.get())->text;
    // The whole text is noted, even if it is cut at a NUL below; TextView then sees that the lines
    // do not reach its end and builds the text anew.
    Extras().loaded = loaded;
    if (const auto nul = loaded.find('\0'); !crLfOnly && nul != std::string_view::npos)
        loaded = loaded.substr(0, nul);
    // Room for a line per LF: lines broken by CR alone are rare.
    lines_.reserve(CountLineFeeds(loaded) + 1);
    auto add = [&](std::string_view line) { lines_.push_back(Pack(line)); };
    if (crLfOnly)
        SplitAtCrLf(loaded, add);
    else
        SplitLines(loaded, add);
    ShareBlocks(std::move(owner));
}

// Sizes are the lines' lengths in bytes without their breaks; two bytes are skipped after each and
// not looked at. With sizes 3 and 4, the lines start at 0 and 5. A start beyond the end of the
// text makes substr throw.
void StringList::LoadFromSizedLines(std::string&& text, const std::vector<std::uint32_t>& sizes) {
    Clear();
    Hold owner = MakeHeld<TextBlock>(std::move(text));
    const std::string_view loaded = static_cast<const TextBlock*>(owner.get())->text;
    Extras().loaded = loaded;
    lines_.reserve(sizes.size());
    std::size_t at = 0;
    for (const std::uint32_t size : sizes) {
        lines_.push_back(Pack(loaded.substr(at, size)));
        at += std::size_t{size} + 2;
    }
    ShareBlocks(std::move(owner));
}

void StringList::LoadFromFile(const std::string& path) {
    LoadFromText(ReadFileBytes(path));
}

void StringList::Assign(const std::vector<std::string>& lines) {
    Clear();
    for (const auto& l : lines)
        Add(l);
}

// A line too long or otherwise unfit for a packed word goes into the wide list, and its word holds
// the index there, marked by the size Wide. Entries of deleted or changed lines stay until Clear,
// since removing one would shift the indexes of others.
StringList::Line StringList::Pack(std::string_view line) {
    if (line.size() < Wide && PackedView::Fits(line))
        return PackedView::WordOf(line);
    std::vector<std::string_view>& wide = Extras().wide;
    wide.push_back(line);
    return PackedView::WordOf(wide.size() - 1, Wide);
}

// Compares the texts only; line numbers do not count.
bool StringList::operator==(const StringList& other) const {
    return Count() == other.Count() && std::equal(begin(), end(), other.begin());
}

std::string StringList::Text() const {
    std::size_t size = 0;
    for (const std::string_view l : *this)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string_view l : *this) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Returns the loaded text itself where it equals what Text would build, else fills scratch. The
// view is good only while the block or scratch lives unchanged. Loaded "a\r\nb" goes through
// scratch, as its last line lacks CR LF.
std::string_view StringList::TextView(std::string& scratch) const {
    // Loaded text whose lines all still follow each other, each with CR LF.
    const std::string_view loaded = extra_ ? extra_->loaded : std::string_view();
    const char* at = loaded.data();
    const char* const end = at + loaded.size();
    bool whole = !loaded.empty();
    for (std::size_t i = 0; whole && i < lines_.size(); ++i) {
        const std::string_view l = ViewOf(i);
        // The length is checked before the two bytes behind the line are read.
        whole = l.data() == at && static_cast<std::size_t>(end - at) >= l.size() + 2 &&
                at[l.size()] == '\r' && at[l.size() + 1] == '\n';
        at += l.size() + 2;
    }
    if (whole && at == end)
        return loaded;
    scratch = Text();
    return scratch;
}

// Numbers that do not match the lines one for one are ignored; otherwise they take the place of
// the run.
void StringList::SetNumbers(std::vector<int> numbers) {
    if (numbers.size() != lines_.size())
        return;
    Numbers() = std::move(numbers);
    run_ = 0;
    gaps_ = 0;
}

void StringList::SaveToFile(const std::string& path) const {
    WriteFileAtomic(path, Text());
}

// The first matching line wins, and only its first '=' splits it: "a=b=c" gives "b=c" for "a". No
// match and an empty value both return an empty string.
std::string StringList::Values(std::string_view name) const {
    for (const std::string_view l : *this) {
        auto eq = l.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (SameTextCI(l.substr(0, eq), name))
            return std::string(l.substr(eq + 1));
    }
    return {};
}

std::vector<std::string> StringList::Strings() const {
    return {begin(), end()};
}

void StringList::Set(std::size_t index, std::string_view line) {
    // Trimming or cutting a line leaves text it already holds.
    const std::string_view old = ViewOf(index);
    // The two views may lie in unrelated memory, where a plain < on pointers has no specified
    // result; std::less gives a full order.
    const std::less<const char*> before;
    if (!line.empty() && !old.empty() && !before(line.data(), old.data()) &&
        !before(old.data() + old.size(), line.data() + line.size())) {
        lines_[index] = Pack(line);
        return;
    }
    // Equal bytes from elsewhere are also found in the old line, which saves a copy: "abc"
    // replacing "  abc" becomes a view from offset 2.
    const std::size_t at = line.size() <= old.size() ? old.find(line) : std::string_view::npos;
    lines_[index] = Pack(at != std::string_view::npos ? old.substr(at, line.size()) : Keep(line));
}

StringList::Extra& StringList::Extras() {
    if (!extra_)
        extra_ = std::make_unique<Extra>();
    return *extra_;
}

namespace {

constexpr std::size_t MaskBits = 64;

// The place of the index-th bit set in mask, counted from 0.
int NthBit(std::uint64_t mask, std::size_t index) {
    for (; index > 0; --index)
        mask &= mask - 1;
    return std::countr_zero(mask);
}

// Bits 0 up to count set.
std::uint64_t LowBits(std::size_t count) {
    // Shifting a 64-bit value by 64 is undefined, so a full mask is made separately.
    return count >= MaskBits ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

} // namespace

// Without gaps the numbers just count up from first_. With first_ 10 and gaps_ 1011 in binary,
// index 2 is the third set bit, bit 3, so its number is 13.
int StringList::RunNumber(std::size_t index) const {
    return first_ + (gaps_ ? NthBit(gaps_, index) : static_cast<int>(index));
}

// How far the run's numbers reach from first_, gaps included: 4 for a mask of 1011, though only
// three lines are left. The next number to join the run is first_ plus this.
std::size_t StringList::RunSpan() const {
    return gaps_ ? MaskBits - static_cast<std::size_t>(std::countl_zero(gaps_)) : run_;
}

void StringList::Materialize() {
    std::vector<int>& numbers = Numbers();
    // Room for one more, as AddNumber and Insert add an entry right afterwards.
    numbers.reserve(lines_.size() + 1);
    numbers.assign(lines_.size(), 0);
    for (std::size_t i = 0; i < run_; ++i)
        numbers[i] = RunNumber(i);
    // The run is gone: a list whose lines all go must not find it again.
    run_ = 0;
    gaps_ = 0;
}

int StringList::Number(std::size_t index) const {
    if (index >= lines_.size())
        return 0;
    if (Numbered())
        return extra_->numbers[index];
    return index < run_ ? RunNumber(index) : 0;
}

void StringList::Add(std::string_view line) {
    AddShared(Keep(line));
}

// Must be called before the line itself is added, since it compares the run with the count of
// lines so far.
void StringList::AddNumber(int number) {
    const std::size_t span = RunSpan();
    // The run grows only if it covers every line and the number follows directly on its last; a
    // mask must also have a bit left. The sum is taken as long long so that it cannot overflow an
    // int.
    if (!Numbered() && run_ == lines_.size() && run_ < MaxRun &&
        (run_ == 0 || (static_cast<long long>(number) == first_ + static_cast<long long>(span) &&
                       (!gaps_ || span < MaskBits)))) {
        if (run_ == 0)
            first_ = number;
        else if (gaps_)
            gaps_ |= std::uint64_t{1} << span;
        run_ = run_ + 1;
    } else {
        if (!Numbered())
            Materialize();
        extra_->numbers.push_back(number);
    }
}

void StringList::Add(std::string_view line, int number) {
    AddShared(Keep(line), number);
}

void StringList::Add(std::string_view head, std::string_view tail, int number) {
    AddShared(Keep(head, tail), number);
}

// The bytes are not copied: the caller must see that a block held by this list contains them.
// Without a number vector, the line simply stays behind the run and reads as number 0.
void StringList::AddShared(std::string_view line) {
    if (Numbered())
        extra_->numbers.push_back(0);
    lines_.push_back(Pack(line));
}

void StringList::AddShared(std::string_view line, int number) {
    AddNumber(number);
    lines_.push_back(Pack(line));
}

Hold StringList::Blocks() const {
    return keep_;
}

// The new line has number 0, which a run cannot express in its middle, so an insertion there turns
// the run into a vector first.
void StringList::Insert(std::size_t index, std::string_view line) {
    const std::string_view kept = Keep(line);
    // An unnumbered line behind the run changes nothing of it.
    if (!Numbered() && index < run_)
        Materialize();
    if (Numbered())
        extra_->numbers.insert(extra_->numbers.begin() + static_cast<std::ptrdiff_t>(index), 0);
    lines_.insert(index, Pack(kept));
}

// The other lines keep their numbers. Deleting index 1 of a run 10 to 13 turns mask 1111 into
// 1101, leaving 10, 12 and 13. A run reaching over more than 64 numbers has no room in the mask
// and becomes a vector, unless just its last line goes.
void StringList::Delete(std::size_t index) {
    if (!Numbered() && index < run_) {
        const std::size_t span = RunSpan();
        if (index + 1 == run_ && !gaps_) {
            run_ = run_ - 1;
        } else if (span <= MaskBits) {
            const std::uint64_t mask = gaps_ ? gaps_ : LowBits(span);
            gaps_ = mask & ~(std::uint64_t{1} << NthBit(mask, index));
            run_ = run_ - 1;
        } else {
            Materialize();
        }
    }
    if (Numbered())
        extra_->numbers.erase(extra_->numbers.begin() + static_cast<std::ptrdiff_t>(index));
    lines_.erase(index);
}

// Removes all marked lines in one pass; gone needs an entry for every line.
void StringList::DeleteMarked(const std::vector<bool>& gone) {
    if (!Numbered() && RunSpan() <= MaskBits) {
        // The run keeps its numbers as gaps.
        std::uint64_t mask = gaps_ ? gaps_ : LowBits(run_);
        std::uint64_t kept = 0;
        std::size_t to = 0, inRun = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const bool numbered = i < run_;
            // The lowest bit left in the mask belongs to line i, as the next statement drops one
            // bit per line, whether the line is kept or not.
            const std::uint64_t bit = numbered ? mask & -mask : 0;
            mask &= mask - 1;
            if (gone[i])
                continue;
            kept |= bit;
            inRun += numbered;
            // The write position never passes the read position, so lines can move down in place.
            lines_[to++] = lines_[i];
        }
        lines_.truncate(to);
        run_ = static_cast<std::uint32_t>(inRun);
        // Bits without a hole from bit 0 up are a plain run again, which may then grow past 64
        // lines. If the first line went, the mask stays, as first_ is not moved.
        gaps_ = kept == LowBits(inRun) ? 0 : kept;
        return;
    }
    if (!Numbered())
        Materialize();
    std::vector<int>& numbers = extra_->numbers;
    std::size_t to = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!gone[i]) {
            lines_[to] = lines_[i];
            numbers[to++] = numbers[i];
        }
    lines_.truncate(to);
    numbers.resize(to);
    // Numbers that are all 0 are no numbers.
    if (std::all_of(numbers.begin(), numbers.end(), [](int n) { return n == 0; }))
        numbers.clear();
}

// first_ may keep its old value: it is not read while run_ is 0, and the next numbered line sets
// it.
void StringList::Clear() {
    // Its room goes too: a cleared list may be a large text let go.
    lines_.release();
    keep_.reset();
    extra_.reset();
    chained_ = 0;
    keepIsStore_ = 0;
    run_ = 0;
    gaps_ = 0;
}

} // namespace zv
