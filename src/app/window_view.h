#pragma once

#include "base/string_list.h"
#include "state/window.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zv {

class ComponentTree;
class TreeNode;

// The pages of the page control, in their order.
enum class Page { Original, Intermediate, Conversion, Review, Folder };

// The edit boxes whose text the window's behaviour reads and sets.
// Rules and FolderRules: the rules file of a Convert and of a folder run.
enum class Field {
    Source,
    Dest,
    Ancestor,
    SourceFolder,
    OutputFolder,
    Rules,
    FolderRules,
    ReviewSearch
};

// The check boxes and radio buttons. The Folder page's output is into
// OutputFolder unless InPlace; its forms keep their format unless
// FormsAsText or FormsAsBinary. Unticking a radio button ticks the one it
// stands against (InPlace: into a folder; a format: as in the source).
enum class Option {
    DfmAsText,
    InPlace,
    FormsAsText,
    FormsAsBinary,
    Preserve,
    DropUnknown,
    ShowNotes // the Review page lists notes besides warnings
};

// The window's place on the screen in its normal (not maximised) state,
// frame included, and whether it is maximised.
struct WindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Maximized = false;
};

// One row of the Review page's list.
struct ReviewRow {
    std::string FileName; // the file name without its folder
    std::string Line;
    std::string Text; // "Warning: ..." or "Note: ...", whole
    std::string Path; // the whole path, for going there
    int LineNumber = 0;
    bool Warning = false;
};

// What a toolkit's window provides: its controls' live state, and showing.
// Texts are UTF-8 for paths and messages; pane lines are the 8-bit file
// contents, which the toolkit shows as Windows-1252.
class IMainView {
  public:
    virtual ~IMainView() = default;

    virtual std::string FieldText(Field field) const = 0;
    virtual void SetFieldText(Field field, const std::string& text) = 0;
    virtual bool OptionChecked(Option option) const = 0;
    virtual void SetOptionChecked(Option option, bool checked) = 0;
    virtual Page CurrentPage() const = 0;
    virtual void ShowPage(Page page) = 0;
    // The placement now; the toolkit keeps the window on a screen when it
    // sets one.
    virtual WindowPlacement Placement() const = 0;
    virtual void SetPlacement(const WindowPlacement& placement) = 0;
    virtual void SetConvertEnabled(bool enabled) = 0;

    // Shows the text in status panel 0 at once: a run holds the thread.
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetProgress(int position) = 0;
    // Replaces a pane's lines; an empty list empties it.
    virtual void ShowLines(Pane pane, const StringList& lines) = 0;
    virtual void ScrollToTop(Pane pane) = 0;
    // Shows a component tree with every node expanded; nullptr empties the
    // tree pane, which must then hold nothing of the tree.
    virtual void ShowTree(const ComponentTree* tree) = 0;
    // The Review page's rows; a warning's row is marked apart from a note's.
    virtual void ShowReview(const std::vector<ReviewRow>& rows) = 0;
    // The Review page's tab caption, with its counts.
    virtual void SetReviewCaption(const std::string& caption) = 0;
    // The Review page's kind filter: its entries, and the one chosen.
    virtual void ShowKinds(const std::vector<std::string>& entries, std::size_t chosen) = 0;
    // The entry the user chose.
    virtual std::size_t ChosenKind() const = 0;
    // Selects a 1-based line of a pane (its last line when it has fewer),
    // scrolls it into view and gives the pane the focus.
    virtual void GoToLine(Pane pane, int line) = 0;

    // A run starts or ends. While it runs the toolkit may put off showing
    // what does not need to show at once.
    virtual void RunStarted() {}
    virtual void RunEnded() {}

    // Runs work on the window's thread soon after; the one way in for work
    // done on another thread. Safe to call from any thread.
    virtual void Post(std::function<void()> work) = 0;
};

} // namespace zv
