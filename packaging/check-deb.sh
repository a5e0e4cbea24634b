#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root and converts the example
# that it installs with the zvconvert-cli that it installs.
set -euo pipefail
deb=$1
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Maintainer|Depends):'
# A maintainer one can write to, not a placeholder of this machine.
if dpkg-deb --field "$deb" Maintainer | grep -Eqv '^[^<>]+ <[^@<>]+@[^@<>.]+\.[^<>]+>$' ||
  dpkg-deb --field "$deb" Maintainer | grep -q 'localhost'; then
  echo "check-deb: the package's maintainer field is no address: $(dpkg-deb --field "$deb" Maintainer)" >&2
  exit 1
fi
dpkg -x "$deb" "$root"
cli=$root/usr/bin/zvconvert-cli
"$cli" --version
test -x "$root/usr/bin/zvconvert"
test -s "$root/usr/share/man/man1/zvconvert-cli.1.gz"
desktop-file-validate "$root/usr/share/applications/zvconvert.desktop"
test -s "$root/usr/share/icons/hicolor/scalable/apps/zvconvert.svg"
test -s "$root/usr/share/icons/hicolor/48x48/apps/zvconvert.png"

work=$root/work
mkdir "$work"
cp "$root"/usr/share/doc/zvconvert/examples/Invoices.* "$work"/
"$cli" convert "$work/Invoices" "$work/InvoicesZV3"
cmp "$work/InvoicesZV3.pas" "$here/tests/fixtures/example/InvoicesZV3.expected.pas"
cmp "$work/InvoicesZV3.dfm" "$here/tests/fixtures/example/InvoicesZV3.expected.dfm"
echo "$(basename "$deb"): installed zvconvert-cli converts the example"
