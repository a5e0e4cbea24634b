#!/usr/bin/env bash
# Unpacks the Windows zip into a scratch folder and converts the example with
# its zvconvert-cli.exe under Wine, into a folder whose name is not ASCII.
set -euo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
wine=$(command -v /usr/lib/wine/wine64 || command -v wine)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

(cd "$root" && cmake -E tar xf "$zip")
dir=$(echo "$root"/zvconvert-*-win64)
for f in zvconvert.exe zvconvert-cli.exe README.md LICENSE docs/README.md; do test -s "$dir/$f"; done
"$wine" "$dir/zvconvert-cli.exe" --version

work="$root/Berichte für Zorvane 3"
mkdir "$work"
cp "$here"/examples/Invoices.* "$work"/
"$wine" "$dir/zvconvert-cli.exe" convert "Z:$work/Invoices" "Z:$work/Rechnungen_ZV3"
cmp "$work/Rechnungen_ZV3.pas" <(sed 's/^unit InvoicesZV3;/unit Rechnungen_ZV3;/' \
  "$here/tests/fixtures/example/InvoicesZV3.expected.pas")
cmp "$work/Rechnungen_ZV3.dfm" "$here/tests/fixtures/example/InvoicesZV3.expected.dfm"
echo "$(basename "$zip"): zvconvert-cli.exe converts the example under Wine"
