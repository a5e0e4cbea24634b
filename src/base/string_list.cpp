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

bool StringList::KeepNumbers() {
    if (numbers_.size() != lines_.size())
        numbers_.clear();
    return !numbers_.empty();
}

void StringList::Add(std::string line) {
    if (KeepNumbers())
        numbers_.push_back(0);
    lines_.push_back(std::move(line));
}

void StringList::Add(std::string line, int number) {
    if (numbers_.size() != lines_.size())
        numbers_.assign(lines_.size(), 0);
    numbers_.push_back(number);
    lines_.push_back(std::move(line));
}

void StringList::Insert(std::size_t index, std::string line) {
    if (KeepNumbers())
        numbers_.insert(numbers_.begin() + static_cast<std::ptrdiff_t>(index), 0);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

void StringList::Delete(std::size_t index) {
    if (KeepNumbers())
        numbers_.erase(numbers_.begin() + static_cast<std::ptrdiff_t>(index));
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void StringList::Clear() {
    lines_.clear();
    numbers_.clear();
}

} // namespace zv
