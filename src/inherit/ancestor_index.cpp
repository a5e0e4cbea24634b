/*
 * Indexes forms by path and root class, and resolves an inherited form through its ancestors into
 * one merged form. A form can be added with just its head read; the rest is then parsed when a
 * lookup first needs it, under the slot's own lock. Where several forms share a class, the one
 * nearest in the folder tree to a given path is taken. Heads, links and path ends run parallel to
 * the slots, and a slot number equal to the slot count means "not found". Adding takes no lock, so
 * it has to be finished before threads search.
 */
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

// Reads a heading such as "TMain = class(TBase)" from a single line, blanks between its parts
// allowed, and gives "TBase". A forward declaration "TMain = class;" has no "(" and is passed
// over, so the search goes on to the full one. Empty when no line fits.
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

// One entry per key and preserve setting. The outer mutex guards the map alone, while each entry
// has its own for the making, so a slow conversion holds up those who want the same ancestor and
// no others.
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
        // The copy keeps the entry alive for this caller when ForgetShared takes it out of the map
        // meanwhile.
        entry = slot;
    }
    // Other callers for the same ancestor wait here rather than convert it too.
    std::lock_guard making(entry->making);
    // When make throws, made is still false and the lock is released, so the next caller tries
    // again. A null result, however, counts as made.
    if (!entry->made) {
        entry->value = make();
        entry->made = true;
    }
    return entry->value;
}

// Removes the results for both preserve settings. A caller already waiting on an entry still gets
// that one's result; the next call to Shared starts a new entry.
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

// A form in the index. With Pending false, Form is complete and Hold hands it out as it is. With
// Pending true, Form carries just the head, path, ancestor class and unit, and the parsed form
// lives in Whole. Pending is set when the slot is added and stays as it is, which is why links_
// can hold a copy of it.
struct FormIndex::Slot {
    IndexedForm Form;
    // What the first object line tells, kept apart from the form, which a
    // thread may be parsing.
    std::string HeadClass;
    bool HeadInherited = false;
    // The text still to parse, for a form added unparsed.
    bool Pending = false;
    std::string Bytes;
    // Bytes dropped by KeepAncestorCandidates or once parsed: read again
    // from Source.
    bool Dropped = false;
    FormSource Source;
    // For a form added unparsed: whether it parses, once tried, and the
    // form while it is parsed and not let go. One thread parses it while
    // the others asking for it wait.
    std::mutex Parsing;
    bool Tried = false;
    bool Parses = true;
    std::shared_ptr<const IndexedForm> Whole;
    // Set only for a descendant and for a form whose class another form has
    // too.
    SearchPlace Place;
    bool Placed = false;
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
    // The content and the unit come from ReadFrom when it is given, while the form goes by
    // source.Path in the index.
    const std::string& readFrom = source.ReadFrom.empty() ? source.Path : source.ReadFrom;
    UnparsedForm unparsed;
    unparsed.Source = source;
    IndexedForm& form = unparsed.Form;
    form.Path = source.Path;
    form.Unavailable = source.Unavailable;
    try {
        unparsed.Bytes = std::move(bytes);
        FormRoot root = RootOfFormFile(unparsed.Bytes);
        // Without a class from the head there is nothing to file the form under, so it is parsed
        // at once. Bytes is then cleared, since bytes that remain mark a form still to be parsed.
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

// A form without bytes is already parsed and has to stay untouched: marking it as dropped would
// make Add treat it as pending. Swapping with an empty string gives the memory back, which clear()
// need not do.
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

// Numbers count up from 0 and index classSlots_ and classFirst_, which grow together here. A class
// gets a number also when it is merely named as an ancestor; its first slot is then NoSlot. The
// name has to come in upper case.
std::uint32_t FormIndex::ClassId(std::string_view upperClass) {
    const auto [it, added] =
        classIds_.emplace(std::string(upperClass), static_cast<std::uint32_t>(classSlots_.size()));
    if (added) {
        classSlots_.emplace_back();
        classFirst_.push_back(NoSlot);
    }
    return it->second;
}

std::uint32_t FormIndex::FindClassId(std::string_view rootClass) const {
    const auto found = classIds_.find(UpperAZ(rootClass));
    return found == classIds_.end() ? NoClass : found->second;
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
    // A new form may be a nearer ancestor than one used before, so the results shared so far no
    // longer hold.
    if (shared_)
        shared_->entries.clear();
    const std::size_t at = slots_.size();
    const bool firstOfPath = byPath_.emplace(slot->Form.Path, at).second;
    const std::uint32_t id = ClassId(UpperAZ(slot->HeadClass));
    const std::uint32_t ancestor =
        slot->Form.AncestorClass.empty() ? NoClass : ClassId(UpperAZ(slot->Form.AncestorClass));
    heads_.push_back({id, {}, NoFolder});
    links_.push_back({ancestor, slot->HeadInherited, slot->Pending, firstOfPath});
    pathText_ += slot->Form.Path;
    pathEnds_.push_back(pathText_.size());
    // Taken after both ClassId calls, which may grow classSlots_ and so move its lists.
    std::vector<std::size_t>& same = classSlots_[id];
    same.push_back(at);
    if (same.size() == 1)
        classFirst_[id] = at;
    slots_.push_back(std::move(slot));
    // Where a descendant stands is worked out once, not at each search.
    if (links_.back().Inherited && ancestor != NoClass)
        PlaceSlot(at);
    // The second form of a class makes copies of both: the first is entered now, as it stood alone
    // until then. From the third on, only the new one is missing.
    if (same.size() > 1) {
        if (same.size() == 2)
            AddCopy(same.front());
        AddCopy(at);
    }
}

std::uint32_t FormIndex::FolderId(const std::string& folder) {
    return folderIds_.emplace(folder, static_cast<std::uint32_t>(folderIds_.size())).first->second;
}

// Works out the folders of a form and their numbers once; a descendant placed on being added may
// come here again as a copy. Id[0] is the form's own folder and Id[1] the one above it, the order
// that AddCopy and SlotNearestFrom rely on.
void FormIndex::PlaceSlot(std::size_t at) {
    Slot& slot = *slots_[at];
    if (slot.Placed)
        return;
    slot.Placed = true;
    slot.Place = SearchPlaceOf(slot.Form.Path);
    FolderIds& ids = heads_[at].Place;
    for (const std::string& folder : slot.Place.Folders)
        ids.Id[ids.Count++] = FolderId(folder);
    if (!slot.Place.Folders.empty())
        heads_[at].PlacePath =
            placePathIds_.emplace(slot.Place.Path, static_cast<std::uint32_t>(placePathIds_.size()))
                .first->second;
}

void FormIndex::AddCopy(std::size_t at) {
    anyCopies_ = true;
    PlaceSlot(at);
    const FolderIds& place = heads_[at].Place;
    if (place.Count == 0)
        return;
    if (folderCopies_.size() < folderIds_.size())
        folderCopies_.resize(folderIds_.size());
    const std::uint32_t id = heads_[at].Class;
    folderCopies_[place.Id[0]].In.Add(id, at);
    if (place.Count > 1)
        folderCopies_[place.Id[1]].Under.Add(id, at);
}

void FormIndex::CopyList::Add(std::uint32_t copyClass, std::size_t slot) {
    const std::pair<std::uint32_t, std::uint32_t> copy{copyClass, static_cast<std::uint32_t>(slot)};
    if (First.first == NoClass)
        First = copy;
    else
        More.push_back(copy);
}

// Gives the complete form, parsing it if needed, or null when it does not parse. The pointer
// shares ownership of a pending form, so a Release in another thread can't free it in the caller's
// hands. A failure is remembered and not tried again.
std::shared_ptr<const IndexedForm> FormIndex::Hold(std::size_t at) const {
    Slot& slot = *slots_[at];
    // A pointer without ownership: the form belongs to the slot and lives as long as the slot
    // does.
    if (!slot.Pending)
        return std::shared_ptr<const IndexedForm>(std::shared_ptr<const void>(), &slot.Form);
    std::lock_guard lock(slot.Parsing);
    // Tried with Parses still true and no Whole means that Release let the form go; it is then
    // parsed anew.
    if (slot.Whole || (slot.Tried && !slot.Parses))
        return slot.Whole;
    slot.Tried = true;
    try {
        auto whole = std::make_shared<IndexedForm>();
        whole->Path = slot.Form.Path;
        whole->AncestorClass = slot.Form.AncestorClass;
        whole->Unavailable = slot.Form.Unavailable;
        if (!slot.Dropped) {
            // A run that replaces its files keeps what the form was, to
            // parse it again once let go; another reads the file again.
            if (sourcesReplaced_) {
                whole->Root = ParseFormFile(slot.Bytes);
            } else {
                whole->Root = ParseFormFile(std::move(slot.Bytes));
                std::string().swap(slot.Bytes);
                slot.Dropped = true;
            }
        } else if (std::optional<UnparsedForm> again = ReadUnparsed(slot.Source)) {
            slot.Form.Unit = std::move(again->Form.Unit);
            whole->Root = again->Bytes.empty() ? std::move(again->Form.Root)
                                               : ParseFormFile(std::move(again->Bytes));
        } else {
            slot.Parses = false;
            return nullptr;
        }
        whole->Unit = slot.Form.Unit;
        slot.Whole = std::move(whole);
    } catch (const Error&) {
        slot.Parses = false;
        std::string().swap(slot.Bytes);
    }
    return slot.Whole;
}

// For a pending form the bare pointer is good until its Release; code that runs beside a Release
// takes Hold instead.
const IndexedForm* FormIndex::Parsed(std::size_t at) const {
    return Hold(at).get();
}

bool FormIndex::Parses(std::size_t at) const {
    if (!links_[at].Pending)
        return true;
    Slot& slot = *slots_[at];
    {
        // The lock has to end with this block: Hold locks the same mutex, which a thread can't
        // take twice. A form tried before is answered from the flag, even after its parsed content
        // was let go.
        std::lock_guard lock(slot.Parsing);
        if (slot.Tried)
            return slot.Parses;
    }
    return Hold(at) != nullptr;
}

// A form that callers still hold lives on until they are done. The unit goes too where the next
// Hold reads the file again and brings it back; otherwise it stays in the slot.
void FormIndex::Release(std::size_t at) const {
    Slot& slot = *slots_[at];
    if (!slot.Pending)
        return;
    std::lock_guard lock(slot.Parsing);
    slot.Whole.reset();
    if (!sourcesReplaced_ && slot.Dropped)
        slot.Form.Unit.reset();
}

// Keeps the text of pending forms whose class some form names as its ancestor and drops that of
// the others, which are read again from their source if asked for. Returns the slots whose text is
// wanted but was dropped earlier, for ReadAgain. No lock is taken, so this has to run before
// threads ask for forms.
std::vector<std::size_t> FormIndex::KeepAncestorCandidates() {
    std::vector<bool> declared(classSlots_.size(), false);
    for (const SlotLink& link : links_)
        if (link.Ancestor != NoClass)
            declared[link.Ancestor] = true;
    std::vector<std::size_t> readAgain;
    for (std::size_t at = 0; at < slots_.size(); ++at) {
        Slot& slot = *slots_[at];
        if (!slot.Pending)
            continue;
        if (!declared[heads_[at].Class]) {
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

std::size_t FormIndex::SlotOfClassId(std::uint32_t id) const {
    if (id == NoClass || classFirst_[id] == NoSlot)
        return slots_.size();
    // Most classes have one form, parsed or not yet: no list to walk.
    if (const std::size_t first = classFirst_[id]; !links_[first].Pending)
        return first;
    for (const std::size_t at : classSlots_[id])
        if (Parses(at))
            return at;
    return slots_.size();
}

std::size_t FormIndex::SlotOfClass(std::string_view rootClass) const {
    return SlotOfClassId(FindClassId(rootClass));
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
    return SlotNearestId(FindClassId(rootClass), nearPath);
}

// Without a path to start from, or with a single form of the class, nearness decides nothing and
// the plain lookup by class does.
std::size_t FormIndex::SlotNearestId(std::uint32_t id, std::string_view nearPath) const {
    if (nearPath.empty() || !anyCopies_ || id == NoClass || classSlots_[id].size() < 2)
        return SlotOfClassId(id);
    const SearchPlace from = SearchPlaceOf(std::string(nearPath));
    // A folder that no form stands in or under has no number.
    FolderIds ids;
    for (const std::string& folder : from.Folders) {
        const auto found = folderIds_.find(folder);
        ids.Id[ids.Count++] = found == folderIds_.end() ? NoFolder : found->second;
    }
    const auto self = placePathIds_.find(from.Path);
    return SlotNearestFrom(id, ids, self == placePathIds_.end() ? NoFolder : self->second,
                           from.Path);
}

// Searches outward from the starting folder. Level 0 is that folder itself; level k is the k-th
// folder above it and the folders directly below that one, apart from the one the search came
// from. Starting in p/a/b, a copy in p/a is found at level 1 and one in p/c at level 2, through
// its upper folder p.
std::size_t FormIndex::SlotNearestFrom(std::uint32_t id, const FolderIds& from,
                                       std::uint32_t fromPathId,
                                       const std::string& fromPath) const {
    // SearchLevelOf, on the folders' numbers.
    auto levelOf = [&](std::size_t at) {
        const FolderIds& found = heads_[at].Place;
        const std::uint32_t in = found.Id[0];
        const std::uint32_t above = found.Count > 1 ? found.Id[1] : NoFolder;
        int level = -1;
        if (in == from.Id[0]) {
            level = 0;
        } else {
            for (std::size_t k = 1; k < from.Count && level < 0; ++k)
                if (in == from.Id[k] ||
                    (above != NoFolder && above == from.Id[k] && in != from.Id[k - 1]))
                    level = static_cast<int>(k);
        }
        // The starting form itself gets -1 and so matches no level; it can't serve as its own
        // ancestor.
        return fromPathId != NoFolder && heads_[at].PlacePath == fromPathId ? -1 : level;
    };
    // Sorted by path, the pick among equals does not depend on the order in which forms were
    // added. Parsing stops at the first that succeeds.
    auto take = [&](std::vector<std::size_t>& found) {
        std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
            return slots_[a]->Place.Path < slots_[b]->Place.Path;
        });
        for (const std::size_t at : found)
            if (Parses(at))
                return at;
        return slots_.size();
    };
    // Level by level, as the search through the folders goes.
    std::vector<std::size_t> found;
    for (std::size_t level = 0; level < from.Count; ++level) {
        found.clear();
        if (from.Id[level] == NoFolder || from.Id[level] >= folderCopies_.size())
            continue;
        const FolderCopies& here = folderCopies_[from.Id[level]];
        for (const auto* copies : {&here.In, &here.Under}) {
            // Folders below the starting one are not part of the search.
            if (level == 0 && copies == &here.Under)
                continue;
            // Under also lists the copies in the folder the search came from, which an earlier
            // level dealt with; levelOf sorts them out.
            copies->ForEach([&](std::uint32_t copyClass, std::size_t at) {
                if (copyClass == id && levelOf(at) == static_cast<int>(level))
                    found.push_back(at);
            });
        }
        if (const std::size_t at = take(found); at < slots_.size())
            return at;
    }
    // Beyond the search: the copy nearest in the tree, else the first added.
    std::size_t best = slots_.size(), bestShared = 0;
    for (const std::size_t at : classSlots_[id]) {
        const Slot& slot = *slots_[at];
        if (slot.Place.Path == fromPath || !Parses(at))
            continue;
        const std::size_t shared = SharedFolders(slot.Place.Path, fromPath);
        // Strictly greater, so a tie leaves the form added earlier in place.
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
    return at < slots_.size() ? Parsed(at) : nullptr;
}

std::size_t FormIndex::SlotOfPath(std::string_view path) const {
    const auto found = byPath_.find(std::string(path));
    return found == byPath_.end() ? slots_.size() : found->second;
}

std::shared_ptr<const IndexedForm> FormIndex::HoldNearest(std::string_view rootClass,
                                                          std::string_view nearPath) const {
    const std::size_t at = SlotNearest(rootClass, nearPath);
    return at < slots_.size() ? Hold(at) : nullptr;
}

// Follows the classes by the heads, from the nearest ancestor up to the first plain form, each
// looked up near the same nearPath. The result is empty when a link is missing, and a class met
// twice is a cycle and throws.
std::vector<std::size_t> FormIndex::ChainSlots(std::string_view ancestorClass,
                                               std::string_view nearPath) const {
    std::vector<std::size_t> chain;
    std::set<std::string> seen;
    for (std::size_t at = ancestorClass.empty() ? slots_.size()
                                                : SlotNearest(ancestorClass, nearPath);
         at < slots_.size();) {
        const Slot& slot = *slots_[at];
        if (!seen.insert(UpperAZ(slot.HeadClass)).second)
            throw Error(FormatMessage(msg::AncestorCycle, slot.HeadClass));
        chain.push_back(at);
        if (!slot.HeadInherited)
            return chain;
        at = slot.Form.AncestorClass.empty() ? slots_.size()
                                             : SlotNearest(slot.Form.AncestorClass, nearPath);
    }
    return {};
}

const IndexedForm* FormIndex::FindClass(std::string_view rootClass) const {
    const std::size_t at = SlotOfClass(rootClass);
    return at < slots_.size() ? Parsed(at) : nullptr;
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

// The paths stand in one string, each ending where pathEnds_ says. With "a.dfm" and "bc.dfm" the
// ends are 5 and 11, and slot 1 gives the 6 characters from offset 5.
std::string_view FormIndex::PathAt(std::size_t at) const {
    const std::size_t start = at == 0 ? 0 : pathEnds_[at - 1];
    return std::string_view(pathText_).substr(start, pathEnds_[at] - start);
}

// Starts from the form's own folders, which Add worked out for each inherited form with a declared
// ancestor, so no path is taken apart here. Gives slots_.size() for a form without a parent.
std::size_t FormIndex::ParentSlot(std::size_t at) const {
    const SlotLink& link = links_[at];
    if (!link.Inherited || link.Ancestor == NoClass)
        return slots_.size();
    if (!anyCopies_ || classSlots_[link.Ancestor].size() < 2 || PathAt(at).empty())
        return SlotOfClassId(link.Ancestor);
    const SlotHead& head = heads_[at];
    return SlotNearestFrom(link.Ancestor, head.Place, head.PlacePath, slots_[at]->Place.Path);
}

std::vector<std::size_t> FormIndex::SlotsOfPaths(const std::vector<std::string>& paths) const {
    std::vector<std::size_t> slots(paths.size(), slots_.size());
    // Guesses that the paths come in the order the forms were added and compares before it
    // searches the map. For forms A, B, C and paths A, C, slot 0 fits at once; B does not match C,
    // so the map gives 2 and next becomes 3. FirstOfPath keeps the guess in line with byPath_ on
    // duplicate paths.
    std::size_t next = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (next < slots_.size() && links_[next].FirstOfPath && PathAt(next) == paths[i]) {
            slots[i] = next++;
        } else if ((slots[i] = SlotOfPath(paths[i])) < slots_.size()) {
            next = slots[i] + 1;
        }
    }
    return slots;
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
            // A known other class rules the file out without parsing it. An empty one may still
            // turn out to fit, so that file is read in full.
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

// The folder has to end in its separator, as names are appended to it directly; an empty one means
// the current folder and gives bare names. Sorting makes the result independent of the order in
// which the directory lists its files.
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
using Link = std::shared_ptr<const IndexedForm>;

// Held while a chain is resolved: another thread may let a form go
// meanwhile.
std::vector<Link> ChainOf(const FormIndex& index, Link form, std::string_view nearPath) {
    std::vector<Link> chain;
    std::set<std::string> seen;
    for (Link at = std::move(form); at;) {
        if (!seen.insert(UpperAZ(at->Root.Class)).second)
            throw Error(FormatMessage(msg::AncestorCycle, at->Root.Class));
        chain.push_back(at);
        if (!at->Root.IsInherited())
            return chain;
        at = at->AncestorClass.empty() ? nullptr : index.HoldNearest(at->AncestorClass, nearPath);
    }
    return {};
}

std::optional<AncestorChain> Merged(const std::vector<Link>& chain) {
    if (chain.empty())
        return std::nullopt;
    // Checked over the whole chain before any merging: one unavailable form rules out the result,
    // and its message goes to the caller.
    for (const Link& link : chain)
        if (!link->Unavailable.empty())
            throw Error(link->Unavailable);
    // From the plain form at the top down to the given one.
    AncestorChain result{chain.back()->Root, {}, {}};
    // For a chain C, B, A with A plain, the result starts as A, then takes B and last C. Each step
    // needs the one above it complete.
    for (auto it = std::next(chain.rbegin()); it != chain.rend(); ++it)
        result.Merged = MergeDescendant(result.Merged, (*it)->Root);
    for (const Link& link : chain) {
        result.Paths.push_back(link->Path);
        result.Units.push_back(link->Unit);
    }
    return result;
}

} // namespace

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index, const IndexedForm& form) {
    // A link without ownership: the caller's form has to outlive the call. With no path to be near
    // to, each ancestor is the first of its class that parses.
    return Merged(ChainOf(index, Link(Link(), &form), {}));
}

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index,
                                             std::string_view ancestorClass) {
    return ResolveAncestor(index, ancestorClass, {});
}

std::optional<AncestorChain> ResolveAncestor(const FormIndex& index, std::string_view ancestorClass,
                                             std::string_view descendantPath) {
    if (ancestorClass.empty())
        return std::nullopt;
    return Merged(ChainOf(index, index.HoldNearest(ancestorClass, descendantPath), descendantPath));
}

// Names a chain by the paths of its forms, nearest ancestor first, one per line. Descendants that
// reach different copies of the same class get different keys, such as "a/base.dfm\n" and
// "b/base.dfm\n". The key is empty when a link is missing; a cycle throws.
std::string ChainKey(const FormIndex& index, std::string_view ancestorClass,
                     std::string_view descendantPath) {
    if (ancestorClass.empty())
        return {};
    std::string key;
    for (const Link& link :
         ChainOf(index, index.HoldNearest(ancestorClass, descendantPath), descendantPath))
        key += link->Path + '\n';
    return key;
}

std::vector<std::size_t> AncestorsFirst(const FormIndex& index,
                                        const std::vector<std::string>& formPaths) {
    // The parent of each form of the index, each found once, walking up
    // until a form already seen; a walk that meets itself is a cycle. Only
    // the forms found as ancestors are parsed.
    // Slots and positions as 32 bits: the walks' arrays are half the size.
    const std::size_t count = index.Added();
    constexpr std::uint32_t Unknown = static_cast<std::uint32_t>(-1);
    enum class Seen : unsigned char { No, OnPath, Done };
    std::vector<Seen> seen(count, Seen::No);
    std::vector<std::uint32_t> parent(count, Unknown);
    auto parentOf = [&](std::size_t i) -> std::uint32_t {
        const std::size_t found = index.ParentSlot(i);
        return found < count ? static_cast<std::uint32_t>(found) : Unknown;
    };
    std::vector<std::uint32_t> path;
    for (std::size_t start = 0; start < count; ++start) {
        std::uint32_t at = static_cast<std::uint32_t>(start);
        // The walk ends at a form without a parent, at one finished by an earlier walk, or at one
        // on the current path. The last case alone is a cycle; a form once done can't lead into
        // one.
        while (at != Unknown && seen[at] == Seen::No) {
            seen[at] = Seen::OnPath;
            path.push_back(at);
            at = parent[at] = parentOf(at);
        }
        if (at != Unknown && seen[at] == Seen::OnPath)
            throw Error(FormatMessage(msg::AncestorCycle, *index.HeadAt(at).Class));
        for (const std::uint32_t done : path)
            seen[done] = Seen::Done;
        path.clear();
    }
    // The given order, but for an ancestor not placed yet, which moves up to
    // just before its first descendant: results then come in almost as
    // given, and few wait for an earlier one.
    const std::vector<std::size_t> slotAt = index.SlotsOfPaths(formPaths);
    std::vector<std::uint32_t> positionOf(count, Unknown);
    for (std::size_t i = 0; i < formPaths.size(); ++i)
        if (slotAt[i] < count && positionOf[slotAt[i]] == Unknown)
            positionOf[slotAt[i]] = static_cast<std::uint32_t>(i);
    std::vector<bool> placed(formPaths.size(), false);
    std::vector<std::size_t> order;
    order.reserve(formPaths.size());
    // Ancestors that are in the index but not among formPaths have no position and are passed
    // over.
    auto place = [&](std::size_t i) {
        if (i != Unknown && !placed[i]) {
            placed[i] = true;
            order.push_back(i);
        }
    };
    // Once a form is walked, those above it are as well and stand in the order already, so the
    // climb may stop there.
    std::vector<bool> walked(count, false);
    for (std::size_t i = 0; i < formPaths.size(); ++i) {
        // Each form of the index is walked through once.
        for (std::uint32_t at = slotAt[i] < count ? parent[slotAt[i]] : Unknown;
             at != Unknown && !walked[at]; at = parent[at]) {
            walked[at] = true;
            path.push_back(at);
        }
        // The climb went upward, so read backwards it gives the topmost ancestor first. With D, X,
        // B, A given, where D descends from B and B from A, the order becomes A, B, D, X, or
        // positions 3, 2, 0, 1.
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            place(positionOf[*it]);
        path.clear();
        place(i);
    }
    return order;
}

} // namespace zv
