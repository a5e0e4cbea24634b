#!/usr/bin/env bash
# The native window under Wine on a virtual display of its own: starts
# zvconvert.exe, converts the example pair (the Convert button) and a
# descendant whose ancestor lives in another folder (Enter in the edit box)
# through its controls with zv_window_driver.exe, migrates a folder on the
# Folder page (the same files as zvconvert-cli migrate), closes it and checks
# the files and the registry values it wrote. With ZV_SCREENSHOTS=DIR it then
# converts the example in C:\Reports as a user would and saves each page as
# DIR/windows-pageN.png (ImageMagick's import).
#   check-window.sh BUILD_DIR [ZVCONVERT_EXE]
set -euo pipefail
build=$(cd "$1" && pwd)
exe=${2:-$build/zvconvert.exe}
here=$(cd "$(dirname "$0")/.." && pwd)
wine=$(command -v /usr/lib/wine/wine64 || command -v wine)
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=$(command -v /usr/lib/wine/wineserver64 || command -v /usr/lib/wine/wineserver || command -v wineserver)
# Wine processes of this prefix started without our display (an installer
# run just before) would keep the window off it.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
root=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$root"' EXIT

# A display of our own, whatever the caller has.
for n in $(seq 91 120); do [ -e /tmp/.X11-unix/X$n ] || break; done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done

driver() { "$wine" "$build/zv_window_driver.exe" "$@"; }

work="$root/Berichte für Zorvane 3"
mkdir -p "$work/base" "$work/child"
cp "$here"/examples/Invoices.* "$work"/
cp "$here"/tests/fixtures/inherit/base.* "$work/base/"
cp "$here"/tests/fixtures/inherit/child_bin.* "$work/child/"

"$wine" reg delete 'HKCU\Software\Halvern\Convert' /f >/dev/null 2>&1 || true
"$wine" "$exe" &
app=$!
driver wait

out=$(driver convert "Z:$work/Invoices.pas" "Z:$work/Rechnungen_ZV3" text click)
echo "$out"
grep -q '^memoDestPas: unit Rechnungen_ZV3;' <<<"$out"
grep -q '^memoDestDfm: object frmInvoices: TfrmInvoices' <<<"$out"
cmp "$work/Rechnungen_ZV3.pas" <(sed 's/^unit InvoicesZV3;/unit Rechnungen_ZV3;/' \
  "$here/tests/fixtures/example/InvoicesZV3.expected.pas")
cmp "$work/Rechnungen_ZV3.dfm" "$here/tests/fixtures/example/InvoicesZV3.expected.dfm"

# The descendant's ancestor is in a folder beside its own: the window finds it.
out=$(driver convert "Z:$work/child/child_bin.pas" "Z:$work/child/ChildZV3" binary enter)
echo "$out"
test "$(head -c 1 "$work/child/ChildZV3.dfm" | od -An -tx1 | tr -d ' ')" = ff
grep -q '^review rows: [1-9]' <<<"$out"
"$wine" "$build/zvconvert-cli.exe" form-to-text "Z:$work/child/ChildZV3.dfm" \
  "Z:$root/child.txt"
grep -q '^inherited' "$root/child.txt"

# A folder on the Folder page, its descendant's ancestor in it: the same
# files as the command line's migrate of the same folder with the same options.
folder="$work/Ordner"
mkdir -p "$folder/sub"
cp "$here"/examples/Invoices.* "$folder/"
for f in base.pas base.dfm child_bin.pas child_bin.dfm; do
  cp "$here/tests/fixtures/inherit/$f" "$folder/sub/"
done
out=$(driver folder "Z:$folder" "Z:$root/window-out" text preserve | tr -d "\r")
echo "$out"
grep -q '^folder rows: 3$' <<<"$out"
grep -q '^row: Invoices.dfm | converted | 0$' <<<"$out"
grep -q '^row: sub.child_bin.dfm | converted | ' <<<"$out"
grep -q '^folder status: 3 converted, 0 skipped, 0 failed' <<<"$out"
grep -q '^page after opening: 3$' <<<"$out"
grep -q '^memoDestPas: unit child_bin;' <<<"$out"
"$wine" "$build/zvconvert-cli.exe" migrate --out "Z:$root/cli-out" --text --preserve --quiet \
  "Z:$folder" >/dev/null
# The reports name their own output folders; the pairs must be the same.
diff -r -x "report.*" "$root/window-out" "$root/cli-out"

for page in 4 1 2 3 0; do driver page $page; sleep 0.2; done
driver close
wait "$app"

reg=$(LC_ALL=C "$wine" reg query 'HKCU\Software\Halvern\Convert' | tr -d '\r')
echo "$reg"
# The pair opened last on the Folder page fills the path boxes.
LC_ALL=C grep -q "SourceFile *REG_SZ *Z:.*Ordner.sub.child_bin.pas" <<<"$reg"
LC_ALL=C grep -q "DestinationFile *REG_SZ *Z:.*window-out.sub.child_bin.pas" <<<"$reg"
LC_ALL=C grep -q "DfmAsText *REG_SZ *NO" <<<"$reg"
LC_ALL=C grep -q "ActivePage *REG_SZ *TabSheet1" <<<"$reg"
LC_ALL=C grep -q "SourceFolder *REG_SZ *Z:.*Ordner" <<<"$reg"
LC_ALL=C grep -q "FolderFormsAsText *REG_SZ *YES" <<<"$reg"
LC_ALL=C grep -q "FolderPreserve *REG_SZ *YES" <<<"$reg"
LC_ALL=C grep -q "WindowWidth *REG_SZ *[0-9]" <<<"$reg"
echo "zvconvert.exe converts through its controls under Wine and keeps its settings in the registry"

# The pictures of the documents: the example, in folders a user would have.
[ -n "${ZV_SCREENSHOTS:-}" ] || exit 0
shots=$(cd "$ZV_SCREENSHOTS" && pwd)
drive_c="$WINEPREFIX/drive_c"
rm -rf "$drive_c/Reports" "$drive_c/Converted"
mkdir -p "$drive_c/Reports" "$drive_c/Converted"
cp "$here"/examples/Invoices.* "$drive_c/Reports/"
"$wine" reg delete 'HKCU\Software\Halvern\Convert' /f >/dev/null 2>&1 || true
"$wine" reg add 'HKCU\Software\Halvern\Convert' /v ReviewShowNotes /t REG_SZ /d YES /f >/dev/null
"$wine" "$exe" &
app=$!
driver wait
shot() {
  local geometry
  geometry=$(xwininfo -name "Zorvane 1 to Zorvane 3 Converter version 1.03 Nov 10, 1999" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
         /Width:/{w=$NF} /Height:/{h=$NF} END{print w "x" h "+" x "+" y}')
  import -window root -crop "$geometry" +repage "$shots/windows-page$1.png"
}
driver convert 'C:\Reports\Invoices.pas' 'C:\Converted\InvoicesZV3' text click >/dev/null
for page in 2 1 0; do driver page $page; sleep 0.5; shot $((page + 1)); done
driver folder 'C:\Reports' 'C:\Converted' text >/dev/null
for page in 4 3; do driver page $page; sleep 0.5; shot $((page + 1)); done
driver close
wait "$app"
"$wine" reg delete 'HKCU\Software\Halvern\Convert' /f >/dev/null 2>&1 || true
rm -rf "$drive_c/Reports" "$drive_c/Converted"
echo "screenshots of the example in $shots"
