#!/usr/bin/env bash
# The Qt window's pictures for the documents: on a virtual display of its own,
# converts the example as a user would (Convert, then the Folder page) and
# saves each page as OUT_DIR/qt-pageN.png (xdotool clicks, ImageMagick's
# import). The paths shown are those a user types: examples/Invoices.pas.
#   qt-screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
exe=$(cd "$1" && pwd)/zvconvert
out=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(mktemp -d)
xvfb_pid=
app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$root"' EXIT

for n in $(seq 121 150); do [ -e /tmp/.X11-unix/X$n ] || break; done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done

cd "$root"
mkdir -p examples cfg/Halvern
cp "$here"/examples/Invoices.* examples/
cat >cfg/Halvern/Convert.conf <<'CONF'
[General]
SourceFile=examples/Invoices.pas
DestinationFile=InvoicesZV3
DfmAsText=YES
SourceFolder=examples
OutputFolder=converted
ReviewShowNotes=YES
CONF
XDG_CONFIG_HOME=$root/cfg "$exe" &
app=$!
for _ in $(seq 100); do
  win=$(xdotool search --name "Zorvane 1 to Zorvane 3" 2>/dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
xdotool windowmove "$win" 0 0
sleep 0.5
at() { xdotool mousemove "$1" "$2" click "${3:-1}"; sleep "${4:-0.5}"; }
shot() { import -window root -crop 640x475+0+0 +repage "$out/qt-page$1.png"; }
at 405 16 1 1.5                                   # Convert: the third page
shot 3
at 55 68; shot 1
at 190 68
xdotool mousemove 60 120 click 1; sleep 0.5           # a component of the tree
shot 2
at 597 68                                         # the Folder page
at 47 245 1 3                                     # Start
shot 5
xdotool mousemove 100 318 click --repeat 2 --delay 80 1; sleep 1  # the pair: the Review page
shot 4
echo "screenshots of the example in $out"
