/*
 * Stands in for the converter's window: calls that would change the screen are appended as text to
 * Events, and questions about paths and options are answered from public fields. A test sets the
 * fields before the run, then reads Events for the order of calls and Panes for what the panes
 * last held. Reading the paths or the text option leaves no event.
 */
#pragma once

#include "state/component_tree.h"
#include "state/window.h"

#include <map>
#include <string>
#include <vector>

namespace zv::test {

// A window that records what the run asks of it, in order.
class RecordingWindow : public IConvertWindow {
  public:
    std::string Source;
    std::string Dest;
    bool AsText = true;
    // The same answer goes to each AskOverwrite call until the test changes it.
    bool OverwriteAnswer = true;

    // "status: TEXT", "progress: N", "show: PANE", "scroll: PANE", "clear: PANE",
    // "cleartree", "expand", "page3", "enabled: 0/1", "error: TEXT", "notice: TEXT", "ask: TEXT".
    std::vector<std::string> Events;
    // The last list shown in each pane; ClearPane leaves an entry with an empty list, even for a
    // pane that was not shown before.
    std::map<Pane, StringList> Panes;

    void SetStatus(const std::string& text) override { Events.push_back("status: " + text); }
    void SetProgress(int p) override { Events.push_back("progress: " + std::to_string(p)); }
    void ShowInMemo(const StringList& list, Pane pane) override {
        Panes[pane] = list;
        Events.push_back("show: " + Name(pane));
    }
    void ScrollToTop(Pane pane) override { Events.push_back("scroll: " + Name(pane)); }
    void ClearPane(Pane pane) override {
        Panes[pane].Clear();
        Events.push_back("clear: " + Name(pane));
    }
    void ClearTreePane() override { Events.push_back("cleartree"); }
    void ExpandTree(const ComponentTree&) override { Events.push_back("expand"); }
    void ShowConversionPage() override { Events.push_back("page3"); }
    void SetConvertEnabled(bool e) override { Events.push_back(e ? "enabled: 1" : "enabled: 0"); }
    std::string SourceText() const override { return Source; }
    std::string DestText() const override { return Dest; }
    bool SaveDfmAsText() const override { return AsText; }
    void ShowError(const std::string& m) override { Events.push_back("error: " + m); }
    void ShowNotice(const std::string& m) override { Events.push_back("notice: " + m); }
    bool AskOverwrite(const std::string& q) override {
        Events.push_back("ask: " + q);
        return OverwriteAnswer;
    }

    // Only the events that start with prefix.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // With position 0, rfind can match only at the start: "show: " picks "show: Memo2" but not
        // an error whose text holds it further in.
        for (const auto& e : Events)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }

    static std::string Name(Pane pane) {
        switch (pane) {
        case Pane::SrcDfm:
            return "memoSrcDFM";
        case Pane::SrcPas:
            return "memoSrcPas";
        case Pane::NodeLines:
            return "Memo2";
        case Pane::DestDfm:
            return "memoDestDfm";
        case Pane::DestPas:
            return "memoDestPas";
        }
        return "?";
    }
};

} // namespace zv::test
