#!/usr/bin/env bash
# Builds the Debian package (ixen-tools) and checks it as Debian and a user
# would: lintian (pedantic, with info and experimental tags) must report no
# error and no warning, desktop-file-validate and appstreamcli pass on the
# desktop entries and metadata; then the package is unpacked with dpkg -x into
# a scratch root, under /opt when that may be written (a system folder, as
# /usr is) and checked for what a user gets: the four programs in one bin
# folder, Orvik's definition, the manual, man pages, desktop entries and
# icons, every program's --help without a display, Help's web address, and
# the installed Vantrel starting the installed Orvik with "-f" and its scratch
# profile, which lies in ~/.local/state/ixen when the programs are in a system
# folder and never beside them there, and the polling service's unit passing
# systemd-analyze verify. Leaves the package in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh lintian desktop-file-utils appstream man-db procps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
rm -rf build/package
cpack --config build/CPackConfig.cmake -G DEB -B build/package >/dev/null
deb=$(ls build/package/ixen-tools_*.deb)
echo "package: $deb"
echo "depends: $(dpkg-deb --field "$deb" Depends)"
echo "recommends: $(dpkg-deb --field "$deb" Recommends)"

fail() { echo "package check FAILED: $*" >&2; exit 1; }

# Debian's own checks. lintian prints every tag; an E: or W: line fails.
lintian_report=$(lintian --pedantic -I -E "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$lintian_report" ] || echo "$lintian_report"
if grep -q '^[EW]: ' <<<"$lintian_report"; then fail "lintian reports errors or warnings (above)"; fi
echo "lintian: no error, no warning"
desktop-file-validate vantrel/app/vantrel.desktop packaging/orvik.desktop packaging/orvik-open.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic packaging/vantrel.metainfo.xml packaging/orvik.metainfo.xml >/dev/null \
  || fail "appstreamcli validate"

parent=/tmp
[ -w /opt ] && parent=/opt
root=$(mktemp -d -p "$parent" ixen-package-check.XXXXXX)
vantrel_pid=""
cleanup() {
  if [ -n "$vantrel_pid" ]; then kill -KILL "$vantrel_pid" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT

dpkg -x "$deb" "$root"
root=$(realpath "$root")
bin=$root/usr/bin
doc=$root/usr/share/doc/ixen-tools
for file in usr/bin/vantrel usr/bin/orvik usr/bin/vantrel-cli usr/bin/ixen-sim usr/share/orvik/profile.xml \
            usr/share/applications/vantrel.desktop usr/share/applications/orvik.desktop \
            usr/share/applications/orvik-open.desktop \
            usr/share/icons/hicolor/scalable/apps/vantrel.svg usr/share/icons/hicolor/scalable/apps/orvik.svg \
            usr/share/mime/packages/ixen-tools.xml \
            usr/share/doc/ixen-tools/Vantrel.pdf usr/share/doc/ixen-tools/Vantrel.html \
            usr/share/doc/ixen-tools/copyright usr/share/doc/ixen-tools/changelog.gz \
            usr/share/man/man1/vantrel.1.gz usr/share/man/man1/vantrel-cli.1.gz \
            usr/share/man/man1/orvik.1.gz usr/share/man/man1/ixen-sim.1.gz; do
  [ -e "$root/$file" ] || fail "$file is not in the package"
done
# The polling service: systemd's own checker on the unit, run against the unpacked vantrel-cli.
unit=$root/usr/lib/systemd/system/ixen-poll@.service
[ -e "$unit" ] && [ -e "$root/usr/lib/sysusers.d/ixen-tools.conf" ] && [ -e "$root/usr/lib/tmpfiles.d/ixen-tools.conf" ] \
  || fail "the polling service's unit, sysusers or tmpfiles file is not in the package"
sed "s|/usr/bin/vantrel-cli|$bin/vantrel-cli|" "$unit" >"$root/ixen-poll@.service"
verify=$(systemd-analyze verify "$root/ixen-poll@.service" 2>&1) && [ -z "$verify" ] || fail "systemd-analyze verify: $verify"
extra=$(ls "$bin" | grep -v -x -e vantrel -e orvik -e vantrel-cli -e ixen-sim || true)
[ -z "$extra" ] || fail "unexpected files in usr/bin: $extra"
for image in $(grep -o 'src="[^"]*"' "$doc/Vantrel.html" | cut -d'"' -f2); do
  [ -f "$doc/$image" ] || fail "the HTML manual shows $image, which is not in the package"
done
# Web Based Help and the About box open the installed HTML manual.
grep -a -q "file:///usr/share/doc/ixen-tools/Vantrel.html" "$bin/vantrel" \
  || fail "vantrel's web help address is not the installed HTML manual"
man -l "$root/usr/share/man/man1/vantrel-cli.1.gz" 2>&1 >/dev/null | grep . && fail "man vantrel-cli warns"

work=$(mktemp -d -p "$root")
home=$work/home
mkdir -p "$home"
cd "$work"
"$bin/orvik" --check "$root/usr/share/orvik/profile.xml" >/dev/null || fail "the installed definition does not pass orvik --check"

# Tools > Orvik from the installed Vantrel: the wizard it starts must be the
# installed one, with "-f" and the scratch profile Vantrel wrote.
case "$root" in
  /opt/*) scratch=$home/.local/state/ixen/working.psd ;;  # a system folder
  *) scratch=$bin/working.psd ;;
esac
export QT_QPA_PLATFORM=offscreen
HOME=$home "$bin/vantrel" --wizard >/dev/null 2>&1 &
vantrel_pid=$!
disown "$vantrel_pid"  # ended by this script; bash need not report how
orvik_pid=""
for _ in $(seq 600); do  # up to a minute, checking every 0.1 s
  for child in $(pgrep -P "$vantrel_pid" || true); do
    if [ "$(readlink "/proc/$child/exe" 2>/dev/null)" = "$bin/orvik" ]; then
      orvik_pid=$child
      break 2
    fi
  done
  kill -0 "$vantrel_pid" 2>/dev/null || fail "vantrel ended without starting orvik"
  sleep 0.1
done
[ -n "$orvik_pid" ] || fail "vantrel did not start $bin/orvik within a minute"
expected=$(printf '%s\n' "$bin/orvik" -f "$scratch")
actual=$(tr '\0' '\n' <"/proc/$orvik_pid/cmdline")
[ "$actual" = "$expected" ] || fail "orvik was started as: $(echo "$actual" | tr '\n' ' ')"
[ "$(head -c 15 "$scratch")" = ":0200000400F00A" ] || fail "$scratch is not a profile"
kill -TERM "$orvik_pid"
# Vantrel says the wizard was cancelled and waits for OK: it is ended here.
kill -TERM "$vantrel_pid" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$vantrel_pid" 2>/dev/null || break; sleep 0.1; done
case "$root" in
  /opt/*) [ ! -e "$bin/working.psd" ] || fail "vantrel wrote into its system folder $bin" ;;
esac
HOME=$home "$bin/vantrel" --help | grep -q -F "scratch file  $scratch" \
  || fail "vantrel --help does not name the scratch profile $scratch"
cd "$root"
for program in vantrel orvik vantrel-cli ixen-sim; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --help >/dev/null \
    || fail "$program --help needs more than the package"
done
echo "package check passed: the installed vantrel started $bin/orvik -f $scratch"
