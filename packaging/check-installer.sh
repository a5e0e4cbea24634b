#!/usr/bin/env bash
# Installs zvconvert-setup.exe silently into the Wine prefix (with the
# command line on PATH), converts the example through the installed window
# (check-window.sh), then uninstalls it and checks that nothing is left.
#   check-installer.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v /usr/lib/wine/wine64 || command -v wine)
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

"$wine" "$build/zvconvert-setup.exe" /S /PATH
wineboot_dir=$("$wine" winepath -u 'C:\Program Files\zvconvert' 2>/dev/null | tr -d '\r')
for f in zvconvert.exe zvconvert-cli.exe README.md LICENSE docs/README.md Uninstall.exe examples/Invoices.dfm; do
  test -s "$wineboot_dir/$f"
done
"$wine" reg query 'HKCU\Environment' /v Path | tr -d '\r' | grep -qi 'Program Files\\zvconvert'
"$wine" "$wineboot_dir/zvconvert-cli.exe" --version

"$here/check-window.sh" "$build" "$wineboot_dir/zvconvert.exe"

# The uninstaller goes on from a copy of itself; wait for it.
"$wine" "$wineboot_dir/Uninstall.exe" /S
for _ in $(seq 300); do [ -e "$wineboot_dir" ] || break; sleep 0.1; done
test ! -e "$wineboot_dir"
if "$wine" reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' | grep -qi 'zvconvert'; then
  echo "the uninstaller left the PATH entry" >&2
  exit 1
fi
echo "zvconvert-setup.exe installs, converts through the installed window and uninstalls under Wine"
