#include "base/string_list.h"

#include "base/file_io.h"
#include "base/text.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace zv {

namespace {

// Own blocks start small, since most lists change a line or two, and grow
// to this size for lists that are written line by line.
constexpr std::size_t FirstBlockSize = 64;
constexpr std::size_t LargestBlockSize = std::size_t{1} << 20;

// The lines of a text, as views into it.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    auto nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    // Room for a line per LF: lines broken by CR alone are rare.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            ++i;
            if (c == '\r' && i < text.size() && text[i] == '\n')
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
}

} // namespace

StringList::StringList(const StringList& other)
    : lines_(other.lines_), loaded_(other.loaded_), blocks_(other.blocks_), first_(other.first_),
      run_(other.run_), numbers_(other.numbers_) {}

StringList& StringList::operator=(const StringList& other) {
    if (this != &other) {
        StringList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

StringList::StringList(StringList&& other) noexcept
    : lines_(std::move(other.lines_)), loaded_(other.loaded_), blocks_(std::move(other.blocks_)),
      free_(other.free_), freeSize_(other.freeSize_), lastBlockSize_(other.lastBlockSize_),
      first_(other.first_), run_(other.run_), numbers_(std::move(other.numbers_)) {
    other.Clear();
}

StringList& StringList::operator=(StringList&& other) noexcept {
    if (this != &other) {
        lines_ = std::move(other.lines_);
        loaded_ = other.loaded_;
        blocks_ = std::move(other.blocks_);
        free_ = other.free_;
        freeSize_ = other.freeSize_;
        lastBlockSize_ = other.lastBlockSize_;
        first_ = other.first_;
        run_ = other.run_;
        numbers_ = std::move(other.numbers_);
        other.Clear();
    }
    return *this;
}

std::string_view StringList::Keep(std::string_view bytes, std::string_view more) {
    const std::size_t size = bytes.size() + more.size();
    if (size == 0)
        return {};
    // The free room is ours only while no copy of this list shares the block.
    if (freeSize_ < size || blocks_.empty() || blocks_.back().use_count() != 1) {
        const std::size_t blockSize =
            std::max(size, std::clamp(lastBlockSize_ * 2, FirstBlockSize, LargestBlockSize));
        std::shared_ptr<char[]> block(new char[blockSize]);
        free_ = block.get();
        freeSize_ = blockSize;
        lastBlockSize_ = blockSize;
        blocks_.emplace_back(block, block.get());
    }
    if (!bytes.empty())
        std::memcpy(free_, bytes.data(), bytes.size());
    if (!more.empty())
        std::memcpy(free_ + bytes.size(), more.data(), more.size());
    std::string_view kept(free_, size);
    free_ += size;
    freeSize_ -= size;
    return kept;
}

void StringList::LoadFromText(std::string_view text) {
    LoadFromText(std::string(text));
}

void StringList::LoadFromText(std::string&& text) {
    Clear();
    auto owner = std::make_shared<const std::string>(std::move(text));
    loaded_ = *owner;
    SplitLines(*owner, lines_);
    blocks_.emplace_back(owner, owner->data());
}

void StringList::LoadFromFile(const std::string& path) {
    LoadFromText(ReadFileBytes(path));
}

void StringList::Assign(const std::vector<std::string>& lines) {
    Clear();
    for (const auto& l : lines)
        Add(l);
}

std::string StringList::Text() const {
    std::size_t size = 0;
    for (const auto& l : lines_)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::string_view StringList::TextView(std::string& scratch) const {
    // Loaded text whose lines all still follow each other, each with CR LF.
    const char* at = loaded_.data();
    const char* const end = at + loaded_.size();
    bool whole = !loaded_.empty();
    for (std::size_t i = 0; whole && i < lines_.size(); ++i) {
        const std::string_view l = lines_[i];
        whole = l.data() == at && static_cast<std::size_t>(end - at) >= l.size() + 2 &&
                at[l.size()] == '\r' && at[l.size() + 1] == '\n';
        at += l.size() + 2;
    }
    if (whole && at == end)
        return loaded_;
    scratch = Text();
    return scratch;
}

void StringList::SetNumbers(std::vector<int> numbers) {
    if (numbers.size() != lines_.size())
        return;
    numbers_ = std::move(numbers);
    run_ = 0;
}

void StringList::SaveToFile(const std::string& path) const {
    WriteFileAtomic(path, Text());
}

std::string StringList::Values(std::string_view name) const {
    for (const auto& l : lines_) {
        auto eq = l.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (SameTextCI(l.substr(0, eq), name))
            return std::string(l.substr(eq + 1));
    }
    return {};
}

std::vector<std::string> StringList::Strings() const {
    return {lines_.begin(), lines_.end()};
}

void StringList::Set(std::size_t index, std::string_view line) {
    // Trimming or cutting a line leaves text it already holds.
    const std::string_view old = lines_[index];
    const std::less<const char*> before;
    if (!line.empty() && !old.empty() && !before(line.data(), old.data()) &&
        !before(old.data() + old.size(), line.data() + line.size())) {
        lines_[index] = line;
        return;
    }
    const std::size_t at = line.size() <= old.size() ? old.find(line) : std::string_view::npos;
    lines_[index] = at != std::string_view::npos ? old.substr(at, line.size()) : Keep(line);
}

void StringList::Materialize() {
    numbers_.reserve(lines_.size() + 1);
    numbers_.assign(lines_.size(), 0);
    for (std::size_t i = 0; i < run_; ++i)
        numbers_[i] = first_ + static_cast<int>(i);
}

int StringList::Number(std::size_t index) const {
    if (index >= lines_.size())
        return 0;
    if (!numbers_.empty())
        return numbers_[index];
    return index < run_ ? first_ + static_cast<int>(index) : 0;
}

void StringList::Add(std::string_view line) {
    const std::string_view kept = Keep(line);
    if (!numbers_.empty())
        numbers_.push_back(0);
    lines_.push_back(kept);
}

void StringList::AddNumber(int number) {
    if (numbers_.empty() && run_ == lines_.size() &&
        (run_ == 0 || number == first_ + static_cast<int>(run_))) {
        if (run_ == 0)
            first_ = number;
        ++run_;
    } else {
        if (numbers_.empty())
            Materialize();
        numbers_.push_back(number);
    }
}

void StringList::Add(std::string_view line, int number) {
    const std::string_view kept = Keep(line);
    AddNumber(number);
    lines_.push_back(kept);
}

void StringList::Add(std::string_view head, std::string_view tail, int number) {
    const std::string_view kept = Keep(head, tail);
    AddNumber(number);
    lines_.push_back(kept);
}

void StringList::AddShared(std::string_view line) {
    if (!numbers_.empty())
        numbers_.push_back(0);
    lines_.push_back(line);
}

void StringList::AddShared(std::string_view line, int number) {
    AddNumber(number);
    lines_.push_back(line);
}

std::shared_ptr<const void> StringList::Blocks() const {
    if (blocks_.size() == 1)
        return blocks_.front();
    return std::make_shared<const std::vector<std::shared_ptr<const void>>>(blocks_);
}

void StringList::ShareBlocks(std::shared_ptr<const void> blocks) {
    if (!blocks || std::find(blocks_.begin(), blocks_.end(), blocks) != blocks_.end())
        return;
    // The free room must stay at the end of the last block.
    free_ = nullptr;
    freeSize_ = 0;
    blocks_.push_back(std::move(blocks));
}

void StringList::Insert(std::size_t index, std::string_view line) {
    const std::string_view kept = Keep(line);
    // An unnumbered line behind the run changes nothing of it.
    if (numbers_.empty() && index < run_)
        Materialize();
    if (!numbers_.empty())
        numbers_.insert(numbers_.begin() + static_cast<std::ptrdiff_t>(index), 0);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), kept);
}

void StringList::Delete(std::size_t index) {
    if (numbers_.empty() && index < run_) {
        if (index + 1 == run_)
            --run_;
        else
            Materialize();
    }
    if (!numbers_.empty())
        numbers_.erase(numbers_.begin() + static_cast<std::ptrdiff_t>(index));
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void StringList::DeleteMarked(const std::vector<bool>& gone) {
    if (numbers_.empty())
        Materialize();
    std::size_t to = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!gone[i]) {
            lines_[to] = lines_[i];
            numbers_[to++] = numbers_[i];
        }
    lines_.resize(to);
    numbers_.resize(to);
    // A list that was never numbered stays so.
    if (run_ == 0 && std::all_of(numbers_.begin(), numbers_.end(), [](int n) { return n == 0; }))
        numbers_.clear();
}

void StringList::Clear() {
    lines_.clear();
    loaded_ = {};
    blocks_.clear();
    free_ = nullptr;
    freeSize_ = 0;
    lastBlockSize_ = 0;
    numbers_.clear();
    run_ = 0;
}

} // namespace zv
