#pragma once

#include "base/string_list.h"

#include <string>

namespace zv {

class ComponentTree;

// The text panes of the window; NodeLines shows the lines of the component
// selected in the tree.
enum class Pane { SrcDfm, SrcPas, NodeLines, DestDfm, DestPas };

// What the run needs of the window. The desktop window and the command line
// each provide it; the run itself is the same for both.
class IConvertWindow {
  public:
    virtual ~IConvertWindow() = default;

    // Shows the status text at once, replacing the previous one.
    virtual void SetStatus(const std::string& text) = 0;
    // Progress bar position, 0 to 100.
    virtual void SetProgress(int position) = 0;
    virtual void ShowInMemo(const StringList& list, Pane pane) = 0;
    virtual void ScrollToTop(Pane pane) = 0;
    virtual void ClearPane(Pane pane) = 0;
    // Called before the component tree's nodes are freed: the tree pane must
    // drop everything it shows of them.
    virtual void ClearTreePane() = 0;
    // Shows the component tree in the tree pane with every node expanded.
    virtual void ExpandTree(const ComponentTree& tree) = 0;
    // Makes the page "Zorvane 3 Conversion" the active one.
    virtual void ShowConversionPage() = 0;
    virtual void SetConvertEnabled(bool enabled) = 0;

    virtual std::string SourceText() const = 0;
    virtual std::string DestText() const = 0;
    // Whether "Save DFM as Text" is ticked.
    virtual bool SaveDfmAsText() const = 0;

    // Modal error box with one "OK" button, caption "Error".
    virtual void ShowError(const std::string& message) = 0;
    // Says what the run did besides the conversion (a commit that a killed
    // run left, finished or rolled back); modal box, caption "Information".
    virtual void ShowNotice(const std::string& message) = 0;
    // Modal warning box, caption "Warning", "Yes" (default) and "No"; true
    // only when "Yes" was chosen.
    virtual bool AskOverwrite(const std::string& question) = 0;
};

} // namespace zv
