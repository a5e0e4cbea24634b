#include "base/string_list.h"

#include "base/file_io.h"
#include "base/text.h"

namespace zv {

void StringList::LoadFromText(std::string_view text) {
    Clear();
    auto nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.emplace_back(text.substr(start, i - start));
            ++i;
            if (c == '\r' && i < text.size() && text[i] == '\n')
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines_.emplace_back(text.substr(start));
}

void StringList::LoadFromFile(const std::string& path) {
    LoadFromText(ReadFileBytes(path));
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

void StringList::SaveToFile(const std::string& path) const {
    WriteFileAtomic(path, Text());
}

std::string StringList::Values(std::string_view name) const {
    for (const auto& l : lines_) {
        auto eq = l.find('=');
        if (eq == std::string::npos)
            continue;
        if (SameTextCI(std::string_view(l).substr(0, eq), name))
            return l.substr(eq + 1);
    }
    return {};
}

void StringList::Sync() {
    if (tracked_ == lines_.size())
        return;
    numbers_.clear();
    run_ = 0;
    tracked_ = lines_.size();
}

void StringList::Materialize() {
    numbers_.reserve(lines_.size() + 1);
    numbers_.assign(lines_.size(), 0);
    for (std::size_t i = 0; i < run_; ++i)
        numbers_[i] = first_ + static_cast<int>(i);
}

int StringList::Number(std::size_t index) const {
    if (tracked_ != lines_.size() || index >= lines_.size())
        return 0;
    if (!numbers_.empty())
        return numbers_[index];
    return index < run_ ? first_ + static_cast<int>(index) : 0;
}

void StringList::Add(std::string line) {
    Sync();
    if (!numbers_.empty())
        numbers_.push_back(0);
    lines_.push_back(std::move(line));
    ++tracked_;
}

void StringList::Add(std::string line, int number) {
    Sync();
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
    lines_.push_back(std::move(line));
    ++tracked_;
}

void StringList::Insert(std::size_t index, std::string line) {
    Sync();
    // An unnumbered line behind the run changes nothing of it.
    if (numbers_.empty() && index < run_)
        Materialize();
    if (!numbers_.empty())
        numbers_.insert(numbers_.begin() + static_cast<std::ptrdiff_t>(index), 0);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    ++tracked_;
}

void StringList::Delete(std::size_t index) {
    Sync();
    if (numbers_.empty() && index < run_) {
        if (index + 1 == run_)
            --run_;
        else
            Materialize();
    }
    if (!numbers_.empty())
        numbers_.erase(numbers_.begin() + static_cast<std::ptrdiff_t>(index));
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    --tracked_;
}

void StringList::Clear() {
    lines_.clear();
    numbers_.clear();
    run_ = 0;
    tracked_ = 0;
}

} // namespace zv
