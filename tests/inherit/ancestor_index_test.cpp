// The form index a batch builds once, the ancestor chains it resolves and the
// order that puts ancestors first.
#include "base/errors.h"
#include "inherit/ancestor_index.h"
#include "inherit/descendant_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zv {
namespace {

StringList Lines(const std::string& text) {
    StringList lines;
    lines.LoadFromText(text);
    return lines;
}

// The unit mixes the spellings a heading may have: "tchild=CLASS ( TParent )" must answer for
// TChild. TChild2 starts with the same letters, so comparing only the start of a name would
// confuse the two. A class that is not declared and one declared as a record both give an empty
// string.
TEST(DeclaredAncestor, FindsTheClassHeadingOfTheForm) {
    const StringList unit = Lines("type\n"
                                  "  TOther = class(TForm)\n"
                                  "  tchild=CLASS ( TParent )\n"
                                  "  TChild2 = class(TParent2)\n");
    EXPECT_EQ(DeclaredAncestor(unit, "TChild"), "TParent");
    EXPECT_EQ(DeclaredAncestor(unit, "TOther"), "TForm");
    EXPECT_EQ(DeclaredAncestor(unit, "TChild2x"), "");
    EXPECT_EQ(DeclaredAncestor(Lines("  TChild = record\n"), "TChild"), "");
}

IndexedForm Form(const std::string& path, const std::string& text,
                 const std::string& ancestorClass = {}) {
    return IndexedForm{path, ParseFormBlocks(Lines(text)), ancestorClass, {}, nullptr};
}

// TLeaf descends from TMid and TMid from TBase, with the unrelated TOther added between them, so
// position in the index says nothing about ancestry. Tag is 3, 2 and 1 from leaf to base and Left
// is set in mid alone, which shows where each merged value came from.
FormIndex Chain() {
    FormIndex index;
    index.Add(Form("leaf.dfm",
                   "inherited Leaf: TLeaf\n  inherited A: TPanel\n    Tag = 3\n  end\nend\n",
                   "TMid"));
    index.Add(Form("other.dfm", "object O: TOther\nend\n"));
    index.Add(
        Form("mid.dfm",
             "inherited Mid: TMid\n  inherited A: TPanel\n    Tag = 2\n    Left = 1\n  end\nend\n",
             "TBase"));
    index.Add(
        Form("base.dfm", "object Base: TBase\n  object A: TPanel\n    Tag = 1\n  end\nend\n"));
    return index;
}

TEST(FormIndex, ResolvesChainsNearestFirst) {
    const FormIndex index = Chain();
    const std::optional<AncestorChain> chain = ResolveAncestor(index, "tleaf");
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->Paths, (std::vector<std::string>{"leaf.dfm", "mid.dfm", "base.dfm"}));
    // The nearest form wins: Tag is 1 in base, 2 in mid and 3 in leaf, and keeps its place as
    // first property, while Left = 1 from mid follows it. With the whole chain applied nothing is
    // left to inherit, so root and panel are written with "object".
    EXPECT_EQ(WriteFormBlocks(chain->Merged).Text(), "object Leaf: TLeaf\r\n"
                                                     "  object A: TPanel\r\n"
                                                     "    Tag = 3\r\n"
                                                     "    Left = 1\r\n"
                                                     "  end\r\n"
                                                     "end\r\n");
    EXPECT_FALSE(ResolveAncestor(index, "TMissing"));
    EXPECT_FALSE(ResolveAncestor(index, ""));
}

TEST(FormIndex, ChainWithAMissingLinkIsNotFound) {
    FormIndex index;
    index.Add(Form("mid.dfm", "inherited Mid: TMid\nend\n", "TBase"));
    // TMid itself is indexed, but it opens with "inherited" and TBase is nowhere in the index. The
    // result is empty rather than a chain that stops halfway.
    EXPECT_FALSE(ResolveAncestor(index, "TMid"));
}

TEST(FormIndex, OrdersAncestorsFirst) {
    const FormIndex index = Chain();
    const std::vector<std::string> paths{"leaf.dfm", "other.dfm", "mid.dfm", "base.dfm",
                                         "unindexed.dfm"};
    // Each ancestor just before its first descendant, the rest as given.
    EXPECT_EQ(AncestorsFirst(index, paths), (std::vector<std::size_t>{3, 2, 0, 1, 4}));
    const std::vector<std::string> later{"other.dfm", "base.dfm", "leaf.dfm", "mid.dfm"};
    EXPECT_EQ(AncestorsFirst(index, later), (std::vector<std::size_t>{0, 1, 3, 2}));
}

TEST(FormIndex, ResolvesAndOrdersChainsOfAnyLength) {
    // Listed leaf first, each form the descendant of the next.
    constexpr int Depth = 20000;
    FormIndex index;
    std::vector<std::string> paths;
    for (int i = Depth - 1; i >= 0; --i) {
        const std::string n = std::to_string(i);
        paths.push_back("f" + n + ".dfm");
        // Form 0 alone opens with "object" and so ends the chain; every other form i names
        // TF(i-1). Counting down puts f19999.dfm at position 0 of paths and f0.dfm at 19999, so
        // the right order is the exact reverse.
        index.Add(i == 0 ? Form(paths.back(), "object F0: TF0\n  Tag = 1\nend\n")
                         : Form(paths.back(), "inherited F" + n + ": TF" + n + "\nend\n",
                                "TF" + std::to_string(i - 1)));
    }
    const std::optional<AncestorChain> chain =
        ResolveAncestor(index, "TF" + std::to_string(Depth - 1));
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->Paths.size(), static_cast<std::size_t>(Depth));
    EXPECT_EQ(chain->Paths.back(), "f0.dfm");
    const std::vector<std::size_t> order = AncestorsFirst(index, paths);
    ASSERT_EQ(order.size(), paths.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], paths.size() - 1 - i);
}

TEST(FormIndex, AnUnavailableAncestorFailsItsDescendantsWithItsReason) {
    FormIndex index = Chain();
    IndexedForm base = Form("base2.dfm", "object Base2: TBase2\nend\n");
    // An indexed form with this text set differs from a missing one: resolving a chain through it
    // throws an Error with the same text, where an unknown class gives an empty optional.
    base.Unavailable = "no original of base2.dfm";
    index.Add(std::move(base));
    index.Add(Form("leaf2.dfm", "inherited Leaf2: TLeaf2\nend\n", "TBase2"));
    try {
        ResolveAncestor(index, "TLeaf2");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "no original of base2.dfm");
    }
    EXPECT_TRUE(ResolveAncestor(index, "TLeaf"));
}

TEST(FormIndex, CyclesFail) {
    FormIndex index;
    index.Add(Form("a.dfm", "inherited A: TA\nend\n", "TB"));
    index.Add(Form("b.dfm", "inherited B: TB\nend\n", "TA"));
    EXPECT_THROW(ResolveAncestor(index, "TA"), Error);
    // Listing a.dfm alone is enough to fail, because ancestors are followed through the index and
    // not just among the listed paths: TA leads to TB in b.dfm and back to TA.
    EXPECT_THROW(AncestorsFirst(index, {"a.dfm"}), Error);
}

TEST(FormIndex, SharesEachAncestorMadeOnceAmongThreads) {
    const FormIndex index = Chain();
    std::atomic<int> made{0};
    auto make = [&] {
        ++made;
        // The pause keeps the first call busy while the other threads ask for the same class. If
        // Shared did not make them wait for that one result, made would go above 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto shared = std::make_shared<SharedAncestor>();
        shared->Chain = *ResolveAncestor(index, "TMid");
        return std::shared_ptr<const SharedAncestor>(shared);
    };
    // Sized before the threads start, so each writes its own element and nothing reallocates under
    // them. The jthreads join at the end of the inner scope, and got is compared only after that.
    std::vector<std::shared_ptr<const SharedAncestor>> got(4);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < got.size(); ++t)
            threads.emplace_back([&, t] { got[t] = index.Shared("tmid", false, make); });
    }
    EXPECT_EQ(made, 1);
    for (const auto& shared : got)
        EXPECT_EQ(shared, got.front());
    // Made apart for preserve, which converts with the units.
    EXPECT_NE(index.Shared("TMid", true, make), got.front());
    // The flag is part of what tells shared ancestors apart: the same class asked for with true
    // runs make again and yields another object.
    EXPECT_EQ(made, 2);
}

TEST(FormIndex, AnAncestorThatFailsIsTriedAgain) {
    FormIndex index;
    index.Add(Form("a.dfm", "inherited A: TA\nend\n", "TB"));
    index.Add(Form("b.dfm", "inherited B: TB\nend\n", "TA"));
    int tried = 0;
    auto make = [&]() -> std::shared_ptr<const SharedAncestor> {
        ++tried;
        ResolveAncestor(index, "TA");
        return nullptr;
    };
    EXPECT_THROW(index.Shared("TA", false, make), Error);
    EXPECT_THROW(index.Shared("TA", false, make), Error);
    // Two calls, two attempts: the exception reaches the caller and is not stored as the answer
    // for the class.
    EXPECT_EQ(tried, 2);
}

TEST(FormIndex, ReadsEachFormWithTheUnitBesideItAndSkipsWhatItCannotRead) {
    test::TempDir dir;
    dir.Write("base.dfm", "object Base: TBase\r\nend\r\n");
    dir.Write("child.dfm", "\xEF\xBB\xBFinherited Child: TChild\r\nend\r\n");
    dir.Write("child.pas", "type\r\n  TChild = class(TBase)\r\n");
    dir.Write("broken.dfm", "object Broken: TBroken\r\n");
    dir.Write("garbage.DFM", "garbage");
    dir.Write("notes.txt", "object Notes: TNotes\r\nend\r\n");
    const std::vector<std::string> files = FormFilesIn(dir.Path().string() + "/");
    EXPECT_EQ(files.size(), 4u);
    const FormIndex index(files);
    // Base and child remain of the four files: broken.dfm lacks its closing end and garbage.DFM
    // has no object heading. The byte order mark before child's heading does no harm. An
    // unreadable file costs its own entry, not the whole index.
    EXPECT_EQ(index.Count(), 2u);
    ASSERT_NE(index.FindClass("TChild"), nullptr);
    EXPECT_EQ(index.FindClass("TChild")->AncestorClass, "TBase");
    const std::optional<AncestorChain> chain = ResolveAncestor(index, "TChild");
    ASSERT_TRUE(chain);
    EXPECT_EQ(test::Slashes(chain->Paths.back()), test::Slashes(dir.File("base.dfm")));
}

// Forms added unparsed are found, ordered and resolved as parsed ones: one
// whose first line names a class but whose text does not parse is passed
// over for the next form of that class.
TEST(FormIndex, FormsParsedWhenFirstAskedForServeAsFormsParsedAtOnce) {
    test::TempDir dir;
    dir.Write("broken.dfm", "object Base: TBase\r\n");
    dir.Write("base.dfm", "object Base: TBase\r\n  Tag = 1\r\nend\r\n");
    dir.Write("child.dfm", "inherited Child: TChild\r\nend\r\n");
    dir.Write("child.pas", "type\r\n  TChild = class(TBase)\r\n");
    dir.Write("headless.dfm", "\r\n  \r\n");
    const std::vector<std::string> names{"child.dfm", "broken.dfm", "base.dfm", "headless.dfm"};
    // Kept to ancestors: the child, whose class no unit declares as an
    // ancestor, is read again when asked for. Dropped as read: every form's
    // bytes let go as it is read, the ancestors' read again before the files
    // change (base.dfm is then replaced, as a run in place would).
    for (const char* at : {"parsed", "unparsed", "kept to ancestors", "dropped as read"}) {
        const bool unparsed = std::string(at) != "parsed";
        const bool dropped = std::string(at) == "dropped as read";
        dir.Write("base.dfm", "object Base: TBase\r\n  Tag = 1\r\nend\r\n");
        FormIndex index;
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(dir.File(name));
            const FormSource source{paths.back(), {}, {}, false};
            if (!unparsed) {
                index.Add(source);
            } else if (std::optional<UnparsedForm> form = FormIndex::ReadUnparsed(source)) {
                if (dropped)
                    form->Drop();
                index.Add(std::move(*form));
            }
        }
        if (std::string(at) != "parsed" && std::string(at) != "unparsed") {
            const std::vector<std::size_t> readAgain = index.KeepAncestorCandidates();
            EXPECT_EQ(readAgain.size(), dropped ? 2u : 0u) << at;
            for (const std::size_t slot : readAgain)
                index.ReadAgain(slot);
        }
        if (dropped)
            dir.Write("base.dfm", "object Base: TBase\r\n  Tag = 2\r\nend\r\n");
        EXPECT_EQ(AncestorsFirst(index, paths), (std::vector<std::size_t>{2, 0, 1, 3})) << at;
        const std::optional<AncestorChain> chain = ResolveAncestor(index, "TChild");
        ASSERT_TRUE(chain) << at;
        EXPECT_EQ(chain->Paths, (std::vector<std::string>{paths[0], paths[2]})) << at;
        EXPECT_EQ(WriteFormBlocks(chain->Merged).Text(),
                  "object Child: TChild\r\n  Tag = 1\r\nend\r\n")
            << at;
        EXPECT_EQ(index.FindPath(paths[1]), nullptr) << at;
        if (dropped) {
            // Let go and asked for again, an ancestor of a run that replaces
            // its files is what it was when read, not the file as it is now.
            for (std::size_t slot = 0; slot < index.Added(); ++slot)
                index.Release(slot);
            const std::optional<AncestorChain> again = ResolveAncestor(index, "TChild");
            ASSERT_TRUE(again) << at;
            EXPECT_EQ(WriteFormBlocks(again->Merged).Text(),
                      "object Child: TChild\r\n  Tag = 1\r\nend\r\n");
        }
        const IndexedForm* child = index.FindClass("TChild");
        ASSERT_NE(child, nullptr) << at;
        EXPECT_EQ(child->Path, paths[0]) << at;
        EXPECT_TRUE(child->Root.IsInherited()) << at;
        EXPECT_EQ(index.Count(), 2u) << at;
    }
}

// Threads that look for an unparsed ancestor at once find the one form,
// parsed once.
TEST(FormIndex, AnUnparsedFormAskedForOnManyThreadsIsParsedOnce) {
    test::TempDir dir;
    dir.Write("base.dfm", "object Base: TBase\r\n  Tag = 1\r\nend\r\n");
    std::optional<UnparsedForm> base =
        FormIndex::ReadUnparsed(FormSource{dir.File("base.dfm"), {}, {}, false});
    ASSERT_TRUE(base);
    // ReadUnparsed has filled in no properties yet, so the Tag checked at the end has to come from
    // the parse that FindClass sets off.
    EXPECT_TRUE(base->Form.Root.Props.empty());
    FormIndex index;
    index.Add(std::move(*base));
    std::vector<const IndexedForm*> found(8, nullptr);
    {
        std::vector<std::jthread> threads;
        for (auto& f : found)
            threads.emplace_back([&index, &f] { f = index.FindClass("tbase"); });
    }
    ASSERT_NE(found.front(), nullptr);
    for (const IndexedForm* f : found)
        EXPECT_EQ(f, found.front());
    ASSERT_EQ(found.front()->Root.Props.size(), 1u);
    EXPECT_EQ(found.front()->Root.Props.front().Name, "Tag");
}

// Forms let go while other threads resolve chains through them: each
// resolution holds the forms it merges, and gets them whole.
TEST(FormIndex, FormsLetGoWhileChainsAreResolvedStayWholeForTheirHolders) {
    test::TempDir dir;
    dir.Write("base.dfm", "object Base: TBase\r\n  Tag = 1\r\nend\r\n");
    dir.Write("mid.dfm", "inherited Mid: TMid\r\n  Left = 2\r\nend\r\n");
    dir.Write("mid.pas", "type\r\n  TMid = class(TBase)\r\n");
    for (const bool replaced : {false, true}) {
        FormIndex index;
        index.SetSourcesReplaced(replaced);
        for (const char* name : {"base.dfm", "mid.dfm"})
            if (std::optional<UnparsedForm> form =
                    FormIndex::ReadUnparsed(FormSource{dir.File(name), {}, {}, false}))
                index.Add(std::move(*form));
        const std::shared_ptr<const IndexedForm> held = index.HoldNearest("TBase", {});
        ASSERT_TRUE(held);
        std::atomic<int> whole{0};
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < 4; ++t)
                threads.emplace_back([&] {
                    for (int i = 0; i < 100; ++i)
                        if (const std::optional<AncestorChain> chain =
                                ResolveAncestor(index, "TMid");
                            chain && WriteFormBlocks(chain->Merged).Text() ==
                                         "object Mid: TMid\r\n  Tag = 1\r\n  Left = 2\r\nend\r\n")
                            ++whole;
                });
            threads.emplace_back([&] {
                for (int i = 0; i < 400; ++i)
                    index.Release(i % 2);
            });
        }
        EXPECT_EQ(whole, 400) << replaced;
        EXPECT_EQ(held->Root.Props.size(), 1u) << replaced;
    }
}

// A run that converts in place replaces an ancestor's unit before its
// descendants come; a unit kept by the index is the one it read.
TEST(FormIndex, KeepsTheUnitsItReadWhenAsked) {
    test::TempDir dir;
    dir.Write("base.dfm", "object Base: TBase\r\nend\r\n");
    dir.Write("base.pas", "type\r\n  TBase = class(TForm)\r\n");
    dir.Write("child.dfm", "inherited Child: TChild\r\nend\r\n");
    dir.Write("child.pas", "type\r\n  TChild = class(TBase)\r\n");
    for (const bool keep : {false, true}) {
        FormIndex index;
        for (const char* name : {"base.dfm", "child.dfm"})
            index.Add(FormSource{dir.File(name), {}, {}, keep});
        dir.Write("base.pas", "converted\r\n");
        const std::optional<AncestorChain> chain = ResolveAncestor(index, "TBase");
        ASSERT_TRUE(chain);
        // There is one entry although the unit names TForm: base.dfm opens with "object", which
        // ends the chain, so TForm need not be indexed.
        ASSERT_EQ(chain->Units.size(), 1u);
        if (keep) {
            ASSERT_TRUE(chain->Units[0]);
            EXPECT_EQ(chain->Units[0]->Text(), "type\r\n  TBase = class(TForm)\r\n");
        } else {
            EXPECT_FALSE(chain->Units[0]);
        }
        // Puts the unit back for the second round, whose index reads the file again.
        dir.Write("base.pas", "type\r\n  TBase = class(TForm)\r\n");
    }
}

// Of many forms of one class, the index takes for each descendant the one
// the search through the folders around it takes, whatever the order they
// were added in; past the folders searched, the copy nearest in the tree.
TEST(FormIndex, TakesTheCopyOfAClassNearestToTheDescendant) {
    // Nearest first, as seen from a/b/c/D.dfm; a/b/c/z is below the
    // descendant's folder, which the search does not look into. Copies that
    // claim the class but do not read (A.dfm) are passed over.
    const std::vector<std::string> copies{"a/b/c/Base.dfm", "a/b/Base.dfm", "a/b/x/Base.dfm",
                                          "a/Base.dfm",     "a/y/Base.dfm", "a/b/c/z/Base.dfm",
                                          "Base.dfm"};
    const std::vector<std::string> descendants{"a/b/c/D.dfm", "a/b/x/E.dfm", "a/y/w/F.dfm"};
    for (std::size_t removed = 0; removed < copies.size(); ++removed) {
        test::TempDir dir;
        std::vector<std::string> forms;
        for (std::size_t k = removed; k < copies.size(); ++k)
            forms.push_back(copies[k]);
        for (const std::string& d : descendants)
            forms.push_back(d);
        forms.push_back("a/b/c/A.dfm");
        forms.push_back("a/b/A.dfm");
        for (const std::string& form : forms) {
            std::filesystem::create_directories((dir.Path() / form).parent_path());
            dir.Write(form, form.ends_with("Base.dfm") ? "object Base: TBase\r\nend\r\n"
                            : form.ends_with("A.dfm")  ? "object Base: TBase\r\n"
                                                       : "inherited Other: TOther\r\nend\r\n");
        }
        for (const std::string& d : descendants)
            dir.Write(d.substr(0, d.size() - 4) + ".pas", "type\r\n  TOther = class(TBase)\r\n");
        // Added farthest first, so that the order added decides nothing, and
        // unparsed, as a run adds them.
        FormIndex index;
        for (auto it = forms.rbegin(); it != forms.rend(); ++it)
            if (std::optional<UnparsedForm> form =
                    FormIndex::ReadUnparsed(FormSource{dir.File(*it), {}, {}, false}))
                index.Add(std::move(*form));
        for (const std::string& d : descendants) {
            const std::string at = d + " without the " + std::to_string(removed) + " nearest";
            const IndexedForm* found = index.FindNearest("tbase", dir.File(d));
            ASSERT_NE(found, nullptr) << at;
            const std::optional<AncestorChain> searched = SearchAncestor(dir.File(d), "TBase");
            // The order of ancestors takes the same form, from what it
            // worked out when the descendant was added.
            EXPECT_EQ(index.ParentSlot(index.SlotOfPath(dir.File(d))),
                      index.SlotNearest("TBase", dir.File(d)))
                << at;
            if (searched) {
                EXPECT_EQ(SearchPlaceOf(found->Path).Path, searched->Paths.front()) << at;
            } else if (d == descendants.front()) {
                EXPECT_EQ(found->Path, dir.File(removed < 6 ? copies[5] : copies[6])) << at;
            }
        }
    }
}

} // namespace
} // namespace zv
