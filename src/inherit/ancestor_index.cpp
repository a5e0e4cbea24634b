#include "inherit/ancestor_index.h"

#include "base/errors.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "form/form_file_text.h"
#include "inherit/merge.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <set>
#include <unordered_set>

namespace zv {

namespace {

bool IsIdentChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Skips blanks from at; returns the new position.
std::size_t SkipBlanks(std::string_view s, std::size_t at) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
        ++at;
    return at;
}

std::string_view Ident(std::string_view s, std::size_t& at) {
    const std::size_t start = at;
    while (at < s.size() && IsIdentChar(s[at]))
        ++at;
    return s.substr(start, at - start);
}

} // namespace

std::string UnitBeside(const std::string& formPath) {
    for (const char* ext : {".pas", ".PAS", ".Pas"}) {
        const std::string unit = ChangeFileExt(formPath, ext);
        if (FileExists(unit))
            return unit;
    }
    return {};
}

std::string DeclaredAncestor(const StringList& unit, std::string_view formClass) {
    for (const std::string_view line : unit) {
        std::size_t at = SkipBlanks(line, 0);
        if (!SameTextCI(Ident(line, at), formClass))
            continue;
        at = SkipBlanks(line, at);
        if (at >= line.size() || line[at] != '=')
            continue;
        at = SkipBlanks(line, at + 1);
        if (!SameTextCI(Ident(line, at), "class"))
            continue;
        at = SkipBlanks(line, at);
        if (at >= line.size() || line[at] != '(')
            continue;
        at = SkipBlanks(line, at + 1);
        const std::string_view ancestor = Ident(line, at);
        if (!ancestor.empty())
            return std::string(ancestor);
    }
    return {};
}

struct FormIndex::SharedCache {
    struct Entry {
        std::mutex making;
        bool made = false;
        std::shared_ptr<const SharedAncestor> value;
    };
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries;
};

FormIndex::FormIndex() : shared_(std::make_unique<SharedCache>()) {}
FormIndex::FormIndex(FormIndex&&) noexcept = default;
FormIndex& FormIndex::operator=(FormIndex&&) noexcept = default;
FormIndex::~FormIndex() = default;

std::shared_ptr<const SharedAncestor> FormIndex::Shared(std::string_view key, bool preserve,
                                                        const MakeAncestor& make) const {
    if (!shared_)
        return make();
    std::shared_ptr<SharedCache::Entry> entry;
    {
        std::lock_guard lock(shared_->mutex);
        auto& slot = shared_->entries[std::string(key) + (preserve ? "\n1" : "\n0")];
        if (!slot)
            slot = std::make_shared<SharedCache::Entry>();
        entry = slot;
    }
    // Other callers for the same ancestor wait here rather than convert it too.
    std::lock_guard making(entry->making);
    if (!entry->made) {
        entry->value = make();
        entry->made = true;
    }
    return entry->value;
}

void FormIndex::ForgetShared(std::string_view key) const {
    if (!shared_)
        return;
    std::lock_guard lock(shared_->mutex);
    for (const char* preserve : {"\n0", "\n1"})
        shared_->entries.erase(std::string(key) + preserve);
}

FormIndex::FormIndex(const std::vector<std::string>& formPaths) : FormIndex() {
    for (const std::string& path : formPaths)
        Add(FormSource{path, {}, {}, false});
}

FormIndex::FormIndex(const std::vector<FormSource>& forms) : FormIndex() {
    for (const FormSource& source : forms)
        Add(source);
}

struct FormIndex::Slot {
    IndexedForm Form;
    // What the first object line tells, kept apart from the form, which a
    // thread may be parsing.
    std::string HeadClass;
    bool HeadInherited = false;
    // The text still to parse, for a form added unparsed.
    bool Pending = false;
    std::string Bytes;
    // Bytes dropped by KeepAncestorCandidates: read again from Source.
    bool Dropped = false;
    FormSource Source;
    std::once_flag Parse;
    bool Parses = true;
    // Set only for a form whose class another form has too.
    SearchPlace Place;
};

void FormIndex::Add(const FormSource& source) {
    if (std::optional<IndexedForm> form = Read(source))
        Add(std::move(*form));
}

namespace {

// The ancestor class the unit beside the form declares, and the unit itself
// when asked for.
void ReadUnitBeside(const std::string& formFile, bool keep, IndexedForm& form) {
    const std::string unitPath = UnitBeside(formFile);
    if (unitPath.empty())
        return;
    StringList unit;
    unit.LoadFromText(ReadFileBytes(unitPath));
    form.AncestorClass = DeclaredAncestor(unit, form.Root.Class);
    if (keep)
        form.Unit = std::make_shared<const StringList>(std::move(unit));
}

FormBlock ParseFormFile(std::string bytes) {
    StringList text;
    text.LoadFromText(FormFileText(std::move(bytes)));
    return ParseFormBlocks(text);
}

} // namespace

std::optional<IndexedForm> FormIndex::Read(const FormSource& source) {
    std::optional<UnparsedForm> read = ReadUnparsed(source);
    if (!read)
        return std::nullopt;
    if (!read->Bytes.empty()) {
        try {
            read->Form.Root = ParseFormFile(std::move(read->Bytes));
        } catch (const Error&) {
            return std::nullopt;
        }
    }
    return std::move(read->Form);
}

std::optional<UnparsedForm> FormIndex::ReadUnparsed(const FormSource& source) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(source.ReadFrom.empty() ? source.Path : source.ReadFrom);
    } catch (const Error&) {
        return std::nullopt;
    }
    return ReadUnparsed(source, std::move(bytes));
}

std::optional<UnparsedForm> FormIndex::ReadUnparsed(const FormSource& source, std::string bytes) {
    const std::string& readFrom = source.ReadFrom.empty() ? source.Path : source.ReadFrom;
    UnparsedForm unparsed;
    unparsed.Source = source;
    IndexedForm& form = unparsed.Form;
    form.Path = source.Path;
    form.Unavailable = source.Unavailable;
    try {
        unparsed.Bytes = std::move(bytes);
        FormRoot root = RootOfFormFile(unparsed.Bytes);
        if (root.Class.empty()) {
            form.Root = ParseFormFile(std::move(unparsed.Bytes));
            unparsed.Bytes.clear();
        } else {
            form.Root.Keyword = std::move(root.Keyword);
            form.Root.Class = std::move(root.Class);
        }
        ReadUnitBeside(readFrom, source.KeepUnit, form);
    } catch (const Error&) {
        return std::nullopt;
    }
    return unparsed;
}

void UnparsedForm::Drop() {
    if (Bytes.empty())
        return;
    std::string().swap(Bytes);
    Form.Unit.reset();
    Dropped = true;
}

void FormIndex::Add(IndexedForm form) {
    Add(UnparsedForm{std::move(form), {}, {}});
}

void FormIndex::Add(UnparsedForm form) {
    auto slot = std::make_unique<Slot>();
    slot->HeadClass = form.Form.Root.Class;
    slot->HeadInherited = form.Form.Root.IsInherited();
    slot->Form = std::move(form.Form);
    slot->Pending = !form.Bytes.empty() || form.Dropped;
    slot->Dropped = form.Dropped;
    slot->Bytes = std::move(form.Bytes);
    slot->Source = std::move(form.Source);
    if (shared_)
        shared_->entries.clear();
    const std::size_t at = slots_.size();
    byPath_.emplace(slot->Form.Path, at);
    const std::string upper = UpperAZ(slot->HeadClass);
    std::vector<std::size_t>& same = byClass_[upper];
    same.push_back(at);
    slots_.push_back(std::move(slot));
    if (same.size() > 1) {
        Copies& copies = copies_[upper];
        if (same.size() == 2)
            AddCopy(copies, same.front());
        AddCopy(copies, at);
    }
}

void FormIndex::AddCopy(Copies& copies, std::size_t at) {
    Slot& slot = *slots_[at];
    slot.Place = SearchPlaceOf(slot.Form.Path);
    if (slot.Place.Folders.empty())
        return;
    copies.In[slot.Place.Folders[0]].push_back(at);
    if (slot.Place.Folders.size() > 1)
        copies.Under[slot.Place.Folders[1]].push_back(at);
}

const IndexedForm* FormIndex::Parsed(std::size_t at) const {
    Slot& slot = *slots_[at];
    if (slot.Pending)
        std::call_once(slot.Parse, [&] {
            try {
                if (!slot.Dropped) {
                    slot.Form.Root = ParseFormFile(std::move(slot.Bytes));
                } else if (std::optional<UnparsedForm> again = ReadUnparsed(slot.Source)) {
                    slot.Form.Unit = std::move(again->Form.Unit);
                    slot.Form.Root = again->Bytes.empty() ? std::move(again->Form.Root)
                                                          : ParseFormFile(std::move(again->Bytes));
                } else {
                    slot.Parses = false;
                }
            } catch (const Error&) {
                slot.Parses = false;
            }
            std::string().swap(slot.Bytes);
        });
    return slot.Parses ? &slot.Form : nullptr;
}

std::vector<std::size_t> FormIndex::KeepAncestorCandidates() {
    std::unordered_set<std::string> declared;
    for (const std::unique_ptr<Slot>& slot : slots_)
        if (!slot->Form.AncestorClass.empty())
            declared.insert(UpperAZ(slot->Form.AncestorClass));
    std::vector<std::size_t> readAgain;
    for (std::size_t at = 0; at < slots_.size(); ++at) {
        Slot& slot = *slots_[at];
        if (!slot.Pending)
            continue;
        if (!declared.count(UpperAZ(slot.HeadClass))) {
            std::string().swap(slot.Bytes);
            slot.Form.Unit.reset();
            slot.Dropped = true;
        } else if (slot.Dropped) {
            readAgain.push_back(at);
        }
    }
    return readAgain;
}

void FormIndex::ReadAgain(std::size_t at) {
    Slot& slot = *slots_[at];
    // One that no longer reads, or whose first line no longer names a
    // class, is left to the read when it is asked for.
    std::optional<UnparsedForm> again = ReadUnparsed(slot.Source);
    if (!again || again->Bytes.empty())
        return;
    slot.Bytes = std::move(again->Bytes);
    slot.Form.Unit = std::move(again->Form.Unit);
    slot.Dropped = false;
}

std::size_t FormIndex::SlotOfClass(std::string_view rootClass) const {
    const auto found = byClass_.find(UpperAZ(rootClass));
    if (found != byClass_.end())
        for (const std::size_t at : found->second)
            if (Parsed(at))
                return at;
    return slots_.size();
}

namespace {

// How many folders, from the top, two absolute paths share.
std::size_t SharedFolders(const std::string& a, const std::string& b) {
    const std::filesystem::path pa = Utf8Path(a), pb = Utf8Path(b);
    std::size_t shared = 0;
    for (auto i = pa.begin(), j = pb.begin(); i != pa.end() && j != pb.end() && *i == *j; ++i, ++j)
        ++shared;
    return shared;
}

} // namespace

std::size_t FormIndex::SlotNearest(std::string_view rootClass, std::string_view nearPath) const {
    if (nearPath.empty() || copies_.empty())
        return SlotOfClass(rootClass);
    const std::string upper = UpperAZ(rootClass);
    const auto copies = copies_.find(upper);
    if (copies == copies_.end())
        return SlotOfClass(rootClass);
    const SearchPlace from = SearchPlaceOf(std::string(nearPath));
    auto take = [&](std::vector<std::size_t>& found) {
        std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
            return slots_[a]->Place.Path < slots_[b]->Place.Path;
        });
        for (const std::size_t at : found)
            if (Parsed(at))
                return at;
        return slots_.size();
    };
    // Level by level, as the search through the folders goes.
    for (std::size_t level = 0; level < from.Folders.size(); ++level) {
        std::vector<std::size_t> found;
        for (const auto* folders : {&copies->second.In, &copies->second.Under}) {
            if (level == 0 && folders == &copies->second.Under)
                continue;
            const auto there = folders->find(from.Folders[level]);
            if (there == folders->end())
                continue;
            for (const std::size_t at : there->second)
                if (SearchLevelOf(from, slots_[at]->Place) == static_cast<int>(level))
                    found.push_back(at);
        }
        if (const std::size_t at = take(found); at < slots_.size())
            return at;
    }
    // Beyond the search: the copy nearest in the tree, else the first added.
    std::size_t best = slots_.size(), bestShared = 0;
    for (const std::size_t at : byClass_.at(upper)) {
        const Slot& slot = *slots_[at];
        if (slot.Place.Path == from.Path || !Parsed(at))
            continue;
        const std::size_t shared = SharedFolders(slot.Place.Path, from.Path);
        if (best == slots_.size() || shared > bestShared) {
            best = at;
            bestShared = shared;
        }
    }
    return best;
}

const IndexedForm* FormIndex::FindNearest(std::string_view rootClass,
                                          std::string_view nearPath) const {
    const std::size_t at = SlotNearest(rootClass, nearPath);
    return at < slots_.size() ? &slots_[at]->Form : nullptr;
}

std::size_t FormIndex::SlotOfPath(std::string_view path) const {
    const auto found = byPath_.find(std::string(path));
    return found == byPath_.end() ? slots_.size() : found->second;
}

const IndexedForm* FormIndex::FindClass(std::string_view rootClass) const {
    const std::size_t at = SlotOfClass(rootClass);
    return at < slots_.size() ? &slots_[at]->Form : nullptr;
}

const IndexedForm* FormIndex::FindPath(std::string_view path) const {
    const std::size_t at = SlotOfPath(path);
    return at < slots_.size() ? Parsed(at) : nullptr;
}

std::size_t FormIndex::Count() const {
    std::size_t count = 0;
    for (std::size_t at = 0; at < slots_.size(); ++at)
        count += Parsed(at) != nullptr;
    return count;
}

FormIndex::Head FormIndex::HeadAt(std::size_t at) const {
    const Slot& slot = *slots_[at];
    return {&slot.HeadClass, slot.HeadInherited, &slot.Form.AncestorClass, &slot.Form.Path};
}

void NearbyForms::Add(const std::vector<std::string>& formPaths) {
    for (const std::string& path : formPaths) {
        std::string upperClass;
        try {
            upperClass = UpperAZ(RootClassOfFormFile(ReadFileBytes(path)));
        } catch (const Error&) {
            // Left to the whole reading, which skips what does not read.
        }
        entries_.push_back({path, std::move(upperClass), false, std::nullopt});
    }
}

const IndexedForm* NearbyForms::Find(std::string_view rootClass) {
    const std::string wanted = UpperAZ(rootClass);
    for (Entry& entry : entries_) {
        if (!entry.Read) {
            if (!entry.UpperClass.empty() && entry.UpperClass != wanted)
                continue;
            entry.Read = true;
            entry.Form = FormIndex::Read(FormSource{entry.Path, {}, {}, false});
        }
        if (entry.Form && UpperAZ(entry.Form->Root.Class) == wanted)
            return &*entry.Form;
    }
    return nullptr;
}

std::vector<std::string> FormFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code error;
    const std::filesystem::path dir =
        folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() > 4 &&
            SameTextCI(name.substr(name.size() - 4), ".dfm"))
            out.push_back(folder.empty() ? name : folder + name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The forms of the chain from form up to its first plain ancestor, form
// first, each ancestor the one of its class nearest to nearPath; empty when
// a link of it is missing.
std::vector<const IndexedForm*> ChainOf(const FormIndex& index, const IndexedForm* form,
                                        std::string_view nearPath) {
    std::vector<const IndexedForm*> chain;
    std::set<std::string> seen;
    for (const IndexedForm* at = form; at;) {
        if (!seen.insert(UpperAZ(at->Root.Class)).second)
            throw Error(FormatMessage(msg::AncestorCycle, at->Root.Class));
        chain.push_back(at);
        if (!at->Root.IsInherited())
            return chain;
        at = at->AncestorClass.empty() ? nullptr : index.FindNearest(at->AncestorClass, nearPath);
    }
    return {};
}

std::optional<AncestorChain> Merged(const std::vector<const IndexedForm*>& chain) {
    if (chain.empty())
        return std::nullopt;
    for (const IndexedForm* link : chain)
        if (!link->Unavailable.empty())
            throw Error(link->Unavailable);
    // From the plain form at the top down to the given one.
    AncestorChain result{chain.back()->Root, {}, {}};
    for (auto it = std::next(chain.rbegin()); it != chain.rend(); ++it)
        result.Merged = MergeDescendant(result.Merged, (*it)->Root);
    for (const IndexedForm* link : chain) {
        result.Paths.push_back(link->Path);
        result.Units.push_back(link->Unit);
    }
    return result;
}

} // namespace

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index, const IndexedForm& form) {
    return Merged(ChainOf(index, &form, {}));
}

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index,
                                             std::string_view ancestorClass) {
    return ResolveAncestor(index, ancestorClass, {});
}

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index, std::string_view ancestorClass,
                                             std::string_view descendantPath) {
    if (ancestorClass.empty())
        return std::nullopt;
    return Merged(ChainOf(index, index.FindNearest(ancestorClass, descendantPath), descendantPath));
}

std::string ChainKey(const FormIndex& index, std::string_view ancestorClass,
                     std::string_view descendantPath) {
    if (ancestorClass.empty())
        return {};
    std::string key;
    for (const IndexedForm* link :
         ChainOf(index, index.FindNearest(ancestorClass, descendantPath), descendantPath))
        key += link->Path + '\n';
    return key;
}

std::vector<std::size_t> AncestorsFirst(const FormIndex& index,
                                        const std::vector<std::string>& formPaths) {
    // The parent of each form of the index, each found once, walking up
    // until a form already seen; a walk that meets itself is a cycle. Only
    // the forms found as ancestors are parsed.
    const std::size_t count = index.Added();
    constexpr std::size_t Unknown = static_cast<std::size_t>(-1);
    enum class Seen : unsigned char { No, OnPath, Done };
    std::vector<Seen> seen(count, Seen::No);
    std::vector<std::size_t> parent(count, Unknown);
    auto parentOf = [&](std::size_t i) -> std::size_t {
        const FormIndex::Head head = index.HeadAt(i);
        if (!head.Inherited || head.AncestorClass->empty())
            return Unknown;
        const std::size_t found = index.SlotNearest(*head.AncestorClass, *head.Path);
        return found < count ? found : Unknown;
    };
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < count; ++start) {
        std::size_t at = start;
        while (at != Unknown && seen[at] == Seen::No) {
            seen[at] = Seen::OnPath;
            path.push_back(at);
            at = parent[at] = parentOf(at);
        }
        if (at != Unknown && seen[at] == Seen::OnPath)
            throw Error(FormatMessage(msg::AncestorCycle, *index.HeadAt(at).Class));
        for (const std::size_t done : path)
            seen[done] = Seen::Done;
        path.clear();
    }
    // The given order, but for an ancestor not placed yet, which moves up to
    // just before its first descendant: results then come in almost as
    // given, and few wait for an earlier one.
    std::vector<std::size_t> slotAt(formPaths.size(), Unknown), positionOf(count, Unknown);
    for (std::size_t i = 0; i < formPaths.size(); ++i)
        if (const std::size_t at = index.SlotOfPath(formPaths[i]); at < count) {
            slotAt[i] = at;
            if (positionOf[at] == Unknown)
                positionOf[at] = i;
        }
    std::vector<bool> placed(formPaths.size(), false);
    std::vector<std::size_t> order;
    order.reserve(formPaths.size());
    auto place = [&](std::size_t i) {
        if (i != Unknown && !placed[i]) {
            placed[i] = true;
            order.push_back(i);
        }
    };
    std::vector<bool> walked(count, false);
    for (std::size_t i = 0; i < formPaths.size(); ++i) {
        // Each form of the index is walked through once.
        for (std::size_t at = slotAt[i] == Unknown ? Unknown : parent[slotAt[i]];
             at != Unknown && !walked[at]; at = parent[at]) {
            walked[at] = true;
            path.push_back(at);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            place(positionOf[*it]);
        path.clear();
        place(i);
    }
    return order;
}

} // namespace zv
