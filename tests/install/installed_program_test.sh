#!/usr/bin/env bash
# Installs the build into a temporary prefix as `cmake --install` does for a user, then
# checks the prefix layout and that the installed program, started from there, finds
# its resources under the prefix and opens a sample log offscreen.
#   installed_program_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$prefix" "$home"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
for f in bin/miruka bin/miruka-cli \
         share/miruka/menus.rc share/miruka/keys.rc share/miruka/help/1000.html \
         share/miruka/icons/500.png share/miruka/samples/PCVAN.LOG \
         share/applications/miruka.desktop \
         share/icons/hicolor/scalable/apps/miruka.svg share/icons/hicolor/32x32/apps/miruka.png; do
    [ -e "$prefix/$f" ] || { echo "missing in the prefix: $f"; fail=1; }
done
[ ! -e "$prefix/share/miruka/desktop" ] || { echo "the desktop entry belongs in share/applications only"; fail=1; }
grep -qx 'Exec=miruka %F' "$prefix/share/applications/miruka.desktop" || { echo "the desktop entry does not hand files to miruka"; fail=1; }
grep -qx 'Icon=miruka' "$prefix/share/applications/miruka.desktop" || { echo "the desktop entry names no icon"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/miruka.desktop" || fail=1
fi

# From the prefix, not from the source tree the build knows.
out=$(cd / && env -u MIRUKA_RESOURCES QT_QPA_PLATFORM=offscreen MIRUKA_HOME="$home" "$prefix/bin/miruka" --version)
echo "$out"
echo "$out" | grep -qx "resources: $prefix/share/miruka/" || { echo "the installed program does not use its own resources"; fail=1; }

# The installed program started offscreen on an installed sample log: it reads its
# menus and keyboard table from the prefix (a missing table would be a message box,
# which offscreen would wait on) and stays up until it is ended.
(cd / && env -u MIRUKA_RESOURCES QT_QPA_PLATFORM=offscreen MIRUKA_HOME="$home" \
     "$prefix/bin/miruka" "$prefix/share/miruka/samples/PCVAN.LOG" >"$home/run.log" 2>&1) &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null || true
else
    echo "the installed program ended at once:"; cat "$home/run.log"; fail=1
fi
exit $fail
