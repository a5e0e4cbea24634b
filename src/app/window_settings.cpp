/*
 * Copies window state between the controls and a settings key, both ways. Load and Save walk the
 * same tables of fields, options and pages, so a row added there is both read and written. The
 * placement, the page and the review kind are handled by hand and need a line in each direction.
 * Everything is stored as text, and the key stays open until the function returns.
 */
#include "app/window_settings.h"

#include "app/settings_store.h"
#include "base/utf8_path.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>

namespace zv::settings {

namespace {

// Compared exactly on reading: "yes" or an empty value counts as not ticked.
constexpr const char* Yes = "YES";
constexpr const char* No = "NO";

// Accepts a decimal int that fills the whole text. "-8" gives -8, while "12px", " 12", an empty
// text and a number too large for int give none.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

void LoadPlacement(ISettingsKey& key, IMainView& view) {
    const std::optional<int> left = Number(key.ReadText(WindowLeft));
    const std::optional<int> top = Number(key.ReadText(WindowTop));
    const std::optional<int> width = Number(key.ReadText(WindowWidth));
    const std::optional<int> height = Number(key.ReadText(WindowHeight));
    const bool maximized = key.ReadText(WindowMaximized) == Yes;
    // A placement stored only in part, or too small to use, is not applied.
    if (left && top && width && height && *width >= MinWidth && *height >= MinHeight)
        view.SetPlacement({*left, *top, *width, *height, maximized});
}

} // namespace

std::string AbsolutePath(const std::string& path) {
    // "C:\a.pas" passes by its colon and "\\host\share" by its first backslash; "forms\a.pas" is
    // joined to the current folder.
    if (path.empty() || path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'))
        return path;
    // The error code keeps current_path from throwing; when the current folder is unknown, the
    // path is stored as given.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return path;
    return PathUtf8(here / Utf8Path(path));
}

void Load(ISettingsStore& store, IMainView& view, Kept& kept) {
    const std::unique_ptr<ISettingsKey> key = store.Open();
    if (!key)
        return;
    for (const FieldValue& f : StoredFields)
        view.SetFieldText(f.Of, key->ReadText(f.Name));
    for (const OptionValue& o : StoredOptions)
        view.SetOptionChecked(o.Of, key->ReadText(o.Name) == Yes);
    for (const FieldValue& f : StoredTexts)
        view.SetFieldText(f.Of, key->ReadText(f.Name));
    LoadPlacement(*key, view);
    const std::string page = key->ReadText(ActivePage);
    // A name that matches no row, such as the empty text of a first start, leaves the page as it
    // is.
    for (const PageValue& p : StoredPages)
        if (page == p.Name)
            view.ShowPage(p.Of);
    kept.ReviewKind = key->ReadText(ReviewKind);
}

void Save(ISettingsStore& store, const IMainView& view, const Kept& kept) {
    const std::unique_ptr<ISettingsKey> key = store.Open();
    if (!key)
        return;
    for (const FieldValue& f : StoredFields)
        key->WriteText(f.Name, AbsolutePath(view.FieldText(f.Of)));
    for (const OptionValue& o : StoredOptions)
        key->WriteText(o.Name, view.OptionChecked(o.Of) ? Yes : No);
    for (const FieldValue& f : StoredTexts)
        key->WriteText(f.Name, view.FieldText(f.Of));
    const WindowPlacement place = view.Placement();
    key->WriteText(WindowLeft, std::to_string(place.Left));
    key->WriteText(WindowTop, std::to_string(place.Top));
    key->WriteText(WindowWidth, std::to_string(place.Width));
    key->WriteText(WindowHeight, std::to_string(place.Height));
    key->WriteText(WindowMaximized, place.Maximized ? Yes : No);
    // A page without a row in StoredPages writes nothing, so the name stored earlier remains.
    for (const PageValue& p : StoredPages)
        if (p.Of == view.CurrentPage())
            key->WriteText(ActivePage, p.Name);
    key->WriteText(ReviewKind, kept.ReviewKind);
}

} // namespace zv::settings
