#pragma once

#include "base/string_list.h"
#include "inherit/ancestor_search.h"
#include "inherit/form_blocks.h"
#include "state/ancestor_units.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv {

// The class a unit declares as the ancestor of formClass
// ("TName = class(TAncestor)", letter case ignored); empty when it declares
// none.
std::string DeclaredAncestor(const StringList& unit, std::string_view formClass);

// The unit beside a form file (X.pas, X.PAS or X.Pas for X.dfm); empty when
// there is none.
std::string UnitBeside(const std::string& formPath);

// A form file read once for ancestor searches.
struct IndexedForm {
    std::string Path;
    FormBlock Root;
    // Declared by the unit beside the form; empty when there is no unit or it
    // declares nothing.
    std::string AncestorClass;
    // Set when the form cannot serve as an ancestor (it is converted already
    // and its original is not to be had): why, as the failure of any
    // descendant that needs it.
    std::string Unavailable;
    // The unit as it was when the form was read, when asked for: a run that
    // converts in place may have replaced the file by the time a descendant
    // needs it.
    std::shared_ptr<const StringList> Unit;
};

// A form to index: the path it is known by, and the file (with its unit
// beside it) its original text is read from, when that is another.
struct FormSource {
    std::string Path;
    std::string ReadFrom; // empty: Path
    std::string Unavailable;
    bool KeepUnit = false;
};

struct SharedAncestor;

// A form file read whole with the unit beside it, its text parsed only once
// a search asks for its root class: most forms of a tree are no ancestor.
struct UnparsedForm {
    // All but the root's body: the root has the keyword and class of the
    // file's first object line.
    IndexedForm Form;
    std::string Bytes;
    // Where it was read from, to read it again once its bytes are dropped.
    FormSource Source;
    bool Dropped = false;
    // Lets the bytes and the kept unit go: most forms are no ancestor, and
    // holding every form until all are read makes a run's peak grow with
    // the tree. An index reads such a form again if it may be an ancestor.
    void Drop();
};

// Forms by the class of their root object. Built once from a list of form
// files, each read once (with the unit beside it); afterwards only read, so
// one index can serve conversions running in parallel threads.
class FormIndex {
  public:
    FormIndex();
    FormIndex(FormIndex&&) noexcept;
    FormIndex& operator=(FormIndex&&) noexcept;
    ~FormIndex();
    // Files that cannot be read or parsed are left out. When two forms have
    // the same root class the first listed wins.
    explicit FormIndex(const std::vector<std::string>& formPaths);
    explicit FormIndex(const std::vector<FormSource>& forms);

    void Add(IndexedForm form);
    // Reads the form; one that cannot be read or parsed is left out.
    void Add(const FormSource& source);
    // A form parsed when it is first looked for, on whichever thread; one
    // that does not parse then is left out as if it had never been added.
    void Add(UnparsedForm form);
    // The form as Add reads it, to add later; empty when it cannot be read
    // or parsed. Touches no index, so forms can be read on many threads.
    static std::optional<IndexedForm> Read(const FormSource& source);
    // The same without parsing the text, unless its first line does not tell
    // the root's class; empty when it cannot be read.
    static std::optional<UnparsedForm> ReadUnparsed(const FormSource& source);
    // The same from the bytes of the form file already read.
    static std::optional<UnparsedForm> ReadUnparsed(const FormSource& source, std::string bytes);
    // Drops the bytes (and kept unit) of every form not yet parsed whose
    // root class no form's unit declares as its ancestor: such a form serves
    // no descendant, and a tree's memory then grows with its ancestors only.
    // One asked for all the same is read again. Gives the slots of the
    // forms it keeps whose bytes were dropped before they were added: each
    // is to be read again (ReadAgain) before the run replaces any file.
    std::vector<std::size_t> KeepAncestorCandidates();
    // Reads the slot's dropped bytes and kept unit again; slots apart may be
    // read on threads apart.
    void ReadAgain(std::size_t slot);
    // A run that replaces the files it indexed (in place) sets this before
    // any form is parsed: each form then keeps the bytes it was read from,
    // to be parsed again once let go, rather than reading its file again,
    // which may be converted by then. Set unless told otherwise.
    void SetSourcesReplaced(bool replaced) { sourcesReplaced_ = replaced; }
    // Lets go of the parsed text of a form added unparsed, once no pair
    // needs it: a run over many copies of a tree then holds the ancestors of
    // one copy at a time. Whether it parses is kept; one asked for again is
    // parsed again (see SetSourcesReplaced). Pointers the Find functions
    // gave for it are no longer to be used; HoldNearest's hold it.
    void Release(std::size_t slot) const;
    // FindNearest, held by the caller whatever Release does meanwhile.
    std::shared_ptr<const IndexedForm> HoldNearest(std::string_view rootClass,
                                                   std::string_view nearPath) const;
    // The slots of the chain ResolveAncestor resolves for the descendant at
    // nearPath, nearest first, from what each form's first line and unit
    // tell; empty when it is not complete. Fails as ChainKey does on a
    // cycle.
    std::vector<std::size_t> ChainSlots(std::string_view ancestorClass,
                                        std::string_view nearPath) const;
    const IndexedForm* FindClass(std::string_view rootClass) const;
    // The form of this root class that `convert` would take for the form at
    // nearPath: the nearest by the levels of AncestorSearchLevels, the first
    // in path order within a level. Of forms farther away, the one that
    // shares the most folders with nearPath, then the first added. With an
    // empty nearPath, FindClass.
    const IndexedForm* FindNearest(std::string_view rootClass, std::string_view nearPath) const;
    const IndexedForm* FindPath(std::string_view path) const;
    // The forms added, those that did not parse left out; parses them all.
    std::size_t Count() const;

    // What the order of ancestors first reads of each form added, without
    // parsing it: its root's class, whether the root is inherited and the
    // class its unit declares as its ancestor.
    struct Head {
        const std::string* Class;
        bool Inherited;
        const std::string* AncestorClass;
        const std::string* Path;
    };
    std::size_t Added() const { return slots_.size(); }
    Head HeadAt(std::size_t slot) const;
    // The slot of the form that FindClass finds, or Added() for none.
    std::size_t SlotOfClass(std::string_view rootClass) const;
    // The slot of the form that FindNearest finds, or Added() for none.
    std::size_t SlotNearest(std::string_view rootClass, std::string_view nearPath) const;
    std::size_t SlotOfPath(std::string_view path) const;
    // The slot of the ancestor the slot's unit declares, as SlotNearest finds
    // it from the slot's own path, when its root is inherited; else Added().
    std::size_t ParentSlot(std::size_t slot) const;
    // SlotOfPath of each path; paths given in the order added cost no look-up.
    std::vector<std::size_t> SlotsOfPaths(const std::vector<std::string>& paths) const;

    using MakeAncestor = std::function<std::shared_ptr<const SharedAncestor>()>;
    // The ancestor known by key (ChainKey; converted with or without
    // preserve) as make gives it, made once and then shared read-only by all
    // callers on any thread. A make that fails is tried again by the next
    // caller. Adding a form forgets what was made.
    std::shared_ptr<const SharedAncestor> Shared(std::string_view key, bool preserve,
                                                 const MakeAncestor& make) const;
    // Lets go of what Shared made for key, with or without preserve; a later
    // caller makes it again. Callers holding it keep it.
    void ForgetShared(std::string_view key) const;

  private:
    struct SharedCache;
    struct Slot;
    // The slot's form, parsed if it is not; null when it does not parse.
    std::shared_ptr<const IndexedForm> Hold(std::size_t slot) const;
    const IndexedForm* Parsed(std::size_t slot) const;
    // Whether the slot's form parses, parsing it only if that was never
    // tried.
    bool Parses(std::size_t slot) const;
    bool sourcesReplaced_ = true;

    static constexpr std::uint32_t NoClass = static_cast<std::uint32_t>(-1);
    // What the order of ancestors reads of each slot, side by side rather
    // than in the slots: a walk over many forms then touches a few cache
    // lines per form, and no class is looked up by its name.
    static constexpr std::uint32_t NoFolder = static_cast<std::uint32_t>(-1);
    // The folders of a SearchPlace by number, as folderIds_ keeps them.
    struct FolderIds {
        std::array<std::uint32_t, AncestorSearchLevelsUp + 1> Id;
        std::uint8_t Count = 0;
    };
    struct SlotHead {
        std::uint32_t Class;
        // Known for a descendant and for a copy of a class: its folders and
        // its path made absolute, by number.
        FolderIds Place;
        std::uint32_t PlacePath;
    };
    // The little a walk over every form reads, apart and small.
    struct SlotLink {
        std::uint32_t Ancestor; // NoClass: the unit declares none
        bool Inherited;
        bool Pending;
        bool FirstOfPath;
    };
    std::uint32_t ClassId(std::string_view upperClass);
    std::uint32_t FindClassId(std::string_view rootClass) const;
    std::size_t SlotOfClassId(std::uint32_t id) const;
    std::size_t SlotNearestId(std::uint32_t id, std::string_view nearPath) const;
    std::size_t SlotNearestFrom(std::uint32_t id, const FolderIds& from, std::uint32_t fromPathId,
                                const std::string& fromPath) const;
    void PlaceSlot(std::size_t slot);

    std::unique_ptr<SharedCache> shared_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<SlotHead> heads_;
    std::vector<SlotLink> links_;
    // The slots' paths end to end, in the order added, for walks that
    // compare many of them.
    std::string pathText_;
    std::vector<std::size_t> pathEnds_;
    std::string_view PathAt(std::size_t slot) const;
    // Upper-case classes, of first lines and of declared ancestors, by
    // number; the slots of each class in the order added.
    std::unordered_map<std::string, std::uint32_t> classIds_;
    std::vector<std::vector<std::size_t>> classSlots_;
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
    std::vector<std::size_t> classFirst_; // NoSlot: no form has the class
    std::unordered_map<std::string, std::size_t> byPath_;
    std::unordered_map<std::string, std::uint32_t> folderIds_, placePathIds_;
    std::uint32_t FolderId(const std::string& folder);
    // The forms of classes more than one form has, by the number of the
    // folder they stand in (In) and of the folder above that (Under), each
    // as its class and slot in the order added: the nearest copy is found
    // without looking at every copy or looking a folder up by its name.
    // Classes of one form, most of them, have none.
    struct CopyList {
        // The first held in place: most folders hold one copy of a class.
        std::pair<std::uint32_t, std::uint32_t> First{NoClass, 0};
        std::vector<std::pair<std::uint32_t, std::uint32_t>> More;
        void Add(std::uint32_t copyClass, std::size_t slot);
        template <class F> void ForEach(F&& each) const {
            if (First.first == NoClass)
                return;
            each(First.first, First.second);
            for (const auto& [copyClass, slot] : More)
                each(copyClass, slot);
        }
    };
    struct FolderCopies {
        CopyList In, Under;
    };
    std::vector<FolderCopies> folderCopies_;
    bool anyCopies_ = false;
    void AddCopy(std::size_t slot);
};

// The form files (extension .dfm, any letter case) of a folder, sorted.
std::vector<std::string> FormFilesIn(const std::string& folder);

// An ancestor with its own ancestors already merged in.
struct AncestorChain {
    FormBlock Merged;
    // The form files it was made from, the nearest ancestor first.
    std::vector<std::string> Paths;
    // Their units as the index read them, where it kept them (else null).
    std::vector<std::shared_ptr<const StringList>> Units;
};

// What the descendants of one ancestor share: the ancestor merged with its
// own ancestors and converted alone, and the units of the chain, nearest
// first.
struct SharedAncestor {
    AncestorChain Chain;
    FormBlock Converted;
    std::shared_ptr<const AncestorUnits> Units;
};

// The ancestor form whose root class is ancestorClass, merged with its own
// ancestors; empty when it or an ancestor in its chain is not in the index. A
// chain that comes back to a class fails with the cycle message, and one
// with an unavailable form with that form's message. Chains of any length.
std::optional<AncestorChain> ResolveAncestor(const FormIndex& index,
                                             std::string_view ancestorClass);
// The same for the descendant at descendantPath: each form of the chain is
// the one of its class nearest to it (FindNearest), as `convert` takes them.
std::optional<AncestorChain> ResolveAncestor(const FormIndex& index, std::string_view ancestorClass,
                                             std::string_view descendantPath);
// What tells that chain from others, for Shared: the paths of its forms;
// empty when the chain is not complete. Fails as ResolveAncestor does on a
// cycle.
std::string ChainKey(const FormIndex& index, std::string_view ancestorClass,
                     std::string_view descendantPath);
// The same, starting from a form of the index.
std::optional<AncestorChain> ResolveAncestor(const FormIndex& index, const IndexedForm& form);

// An order of the given form files (positions into formPaths) in which every
// form comes after the forms of the index it descends from; otherwise the
// given order, an ancestor moved up only to just before its first
// descendant. Fails with the cycle message on a cycle. Linear in the number
// of forms.
std::vector<std::size_t> AncestorsFirst(const FormIndex& index,
                                        const std::vector<std::string>& formPaths);

// Forms around a descendant, in the order added, each read whole only when
// its root class is asked for: a search that finds the ancestor among
// thousands of forms reads a few of them.
class NearbyForms {
  public:
    void Add(const std::vector<std::string>& formPaths);
    // The first form, in the order added, that reads and has this root
    // class; none when no such form reads.
    const IndexedForm* Find(std::string_view rootClass);

  private:
    struct Entry {
        std::string Path;
        std::string UpperClass; // from the first line; empty when it tells none
        bool Read = false;
        std::optional<IndexedForm> Form;
    };
    std::deque<Entry> entries_;
};

} // namespace zv
