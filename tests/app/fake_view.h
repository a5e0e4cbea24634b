/*
 * Stands in for the window, its Folder page, its dialogs and its settings store, so that the
 * controllers can be tested without a toolkit. Setters write plain public fields, which a test
 * reads back; getters return what the test put there, as a user would by typing or clicking.
 * Setting a field notifies nobody, so a test calls the controller's handler itself. Work from
 * other threads waits in FakeView::Posted until the test calls RunPosted on its own thread.
 * Nothing but that queue is locked.
 */
#pragma once

#include "app/folder_view.h"
#include "app/settings_store.h"
#include "app/window_prompts.h"
#include "app/window_view.h"
#include "base/errors.h"
#include "base/messages.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zv::test {

// A window without a toolkit: the controls' state in fields, what is shown
// recorded.
class FakeView : public IMainView {
  public:
    std::map<Field, std::string> Fields;
    bool DfmAsText = true;          // as the layout has it
    std::map<Option, bool> Options; // the other check boxes and radio buttons
    Page Current = Page::Original;
    WindowPlacement Place{10, 20, 640, 475, false};
    // Set by SetPlacement and kept apart from Place, so a test can tell whether a placement was
    // set at all.
    std::optional<WindowPlacement> PlacementSet;
    bool ConvertEnabled = true;
    std::string Status;
    int Progress = 0;
    std::map<Pane, StringList> Panes;
    // Not owned: the tree must outlive its use here, and null means that no tree is shown.
    const ComponentTree* Tree = nullptr;
    std::vector<ReviewRow> Review;
    std::string ReviewCaption;
    std::vector<std::string> Kinds; // the kind filter's entries
    std::size_t Kind = 0;           // the one chosen
    // "PANE:LINE" of the last GoToLine.
    std::string WentTo;
    std::mutex PostLock;
    std::vector<std::function<void()>> Posted; // under PostLock

    // Looks the field up with find, so that reading one never set gives an empty text and adds no
    // entry.
    std::string FieldText(Field f) const override {
        auto it = Fields.find(f);
        return it == Fields.end() ? std::string() : it->second;
    }
    void SetFieldText(Field f, const std::string& text) override { Fields[f] = text; }
    // DfmAsText is answered from its own field, so an entry for it in Options has no effect. An
    // option without an entry counts as not checked.
    bool OptionChecked(Option o) const override {
        auto it = Options.find(o);
        return o == Option::DfmAsText ? DfmAsText : it != Options.end() && it->second;
    }
    void SetOptionChecked(Option o, bool checked) override {
        (o == Option::DfmAsText ? DfmAsText : Options[o]) = checked;
    }
    Page CurrentPage() const override { return Current; }
    void ShowPage(Page page) override { Current = page; }
    WindowPlacement Placement() const override { return Place; }
    void SetPlacement(const WindowPlacement& p) override { PlacementSet = p; }
    void SetConvertEnabled(bool enabled) override { ConvertEnabled = enabled; }
    void SetStatus(const std::string& text) override { Status = text; }
    void SetProgress(int position) override { Progress = position; }
    // An entry in Panes, even an empty list, shows that the pane was written, as long as the test
    // has not added it by reading with [].
    void ShowLines(Pane pane, const StringList& lines) override { Panes[pane] = lines; }
    void ScrollToTop(Pane) override {}
    void ShowTree(const ComponentTree* tree) override { Tree = tree; }
    void ShowReview(const std::vector<ReviewRow>& rows) override { Review = rows; }
    void SetReviewCaption(const std::string& caption) override { ReviewCaption = caption; }
    void ShowKinds(const std::vector<std::string>& entries, std::size_t chosen) override {
        Kinds = entries;
        Kind = chosen;
    }
    std::size_t ChosenKind() const override { return Kind; }
    void GoToLine(Pane pane, int line) override {
        WentTo = std::to_string(static_cast<int>(pane)) + ":" + std::to_string(line);
    }
    // May be called from another thread; the work is queued here and not run.
    void Post(std::function<void()> work) override {
        std::lock_guard lock(PostLock);
        Posted.push_back(std::move(work));
    }
    // Runs what other threads posted, as the window's event loop would;
    // the number of calls run.
    std::size_t RunPosted() {
        std::vector<std::function<void()>> work;
        {
            // The queue is emptied under the lock and the work run after it is released: work that
            // itself posts would otherwise lock the mutex twice. What it posts waits for the next
            // call and is not in the number returned.
            std::lock_guard lock(PostLock);
            work.swap(Posted);
        }
        for (auto& w : work)
            w();
        return work.size();
    }

    // The pane's first line. A pane never shown, one with no lines and one with an empty first
    // line all give an empty text.
    std::string Pane1(Pane pane) const {
        auto it = Panes.find(pane);
        return it == Panes.end() || it->second.Empty() ? std::string() : std::string(it->second[0]);
    }
};

// The Folder page's controls, recorded.
class FakeFolderView : public IFolderView {
  public:
    bool Running = false;
    std::size_t Done = 0;
    std::size_t Total = 0;
    std::string Text;
    std::vector<FolderRow> Rows;

    void SetFolderRunning(bool running) override { Running = running; }
    void SetFolderProgress(std::size_t done, std::size_t total, const std::string& text) override {
        Done = done;
        Total = total;
        Text = text;
    }
    void ClearFolderResults() override { Rows.clear(); }
    void AddFolderResult(const FolderRow& row) override { Rows.push_back(row); }
    std::string Written;
    bool PageToOpen = false;
    std::vector<std::string> Opened;
    void ShowWritten(const std::string& text, bool page) override {
        Written = text;
        PageToOpen = page;
    }
    void OpenDocument(const std::string& path) override { Opened.push_back(path); }
};

// Answers the prompts and records them: "error: TEXT", "warning: TEXT",
// "failure: TEXT", "notice: TEXT", "file: NAME".
class FakePrompts : public IWindowPrompts {
  public:
    std::vector<std::string> Events;
    // True lets the controller go on, false declines.
    bool WarningAnswer = true;
    // Empty stands for a cancelled dialog.
    std::optional<std::string> FileAnswer;
    FileDialogSpec LastDialog;

    void Error(const std::string& text) override { Events.push_back("error: " + text); }
    bool Warning(const std::string& text) override {
        Events.push_back("warning: " + text);
        return WarningAnswer;
    }
    void Failure(const std::string& text) override { Events.push_back("failure: " + text); }
    void Notice(const std::string& text) override { Events.push_back("notice: " + text); }
    std::optional<std::string> ChooseFile(const FileDialogSpec& dialog) override {
        Events.push_back("file: " + dialog.Name);
        LastDialog = dialog;
        return FileAnswer;
    }
};

// A settings store in memory; names listed in Unreadable or Unwritable fail
// as a store fails, and Closed makes the key impossible to open.
class MemoryStore : public ISettingsStore {
  public:
    std::map<std::string, std::string> Values;
    std::set<std::string> Unreadable;
    std::set<std::string> Unwritable;
    bool Closed = false;

    std::unique_ptr<ISettingsKey> Open() override {
        if (Closed)
            return nullptr;
        return std::make_unique<Key>(*this);
    }

  private:
    // Holds a reference, so a key must not be used after its store is gone. What one key writes,
    // the next one reads.
    class Key : public ISettingsKey {
      public:
        explicit Key(MemoryStore& store) : store_(store) {}
        // The failure is checked first, so a name in Unreadable throws even if it has a value. A
        // name without a value reads as empty text.
        std::string ReadText(const std::string& name) override {
            if (store_.Unreadable.count(name))
                throw Error(FormatMessage(msg::InvalidDataType, name));
            auto it = store_.Values.find(name);
            return it == store_.Values.end() ? std::string() : it->second;
        }
        // Throws before the assignment, so a failed write leaves the old value in place.
        void WriteText(const std::string& name, const std::string& text) override {
            if (store_.Unwritable.count(name))
                throw Error(FormatMessage(msg::FailedToSetData, name));
            store_.Values[name] = text;
        }

      private:
        MemoryStore& store_;
    };
};

} // namespace zv::test
