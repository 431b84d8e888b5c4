#!/usr/bin/env bash
# The Debian package: built by cpack, without lintian errors, with a valid
# menu entry and AppStream data. Usage: package_checks.sh BUILD-DIR
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/orbitane-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

rm -f "$build"/orbitane_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$build"/orbitane_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no package"; exit 1; }

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
dpkg-deb -f "$deb" Depends | grep -q "libsdl1.2debian" || fail "dependencies not worked out: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Recommends | grep -q "libsdl1.2-compat" || fail "sdl12-compat not recommended: $(dpkg-deb -f "$deb" Recommends)"
dpkg-deb -x "$deb" "$work/root"
# Where Debian 12 keeps sdl12-compat, and nothing else, is searched first.
runpath=$(readelf -d "$work/root/usr/games/orbitane" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = "/usr/lib/$(gcc -print-multiarch)/sdl12-compat" ] || fail "the game's RUNPATH is '$runpath'"
for f in usr/games/orbitane usr/games/orbitane-sim usr/share/games/orbitane/images/icon.bmp \
         usr/share/games/orbitane/sounds/menu.mp3 usr/share/games/orbitane/maps/Survival/Survival1.txt \
         usr/share/games/orbitane/maps/Nightfall.txt \
         usr/share/applications/orbitane.desktop usr/share/metainfo/net.orbitane.Orbitane.metainfo.xml \
         usr/share/mime/packages/orbitane.xml \
         usr/share/icons/hicolor/48x48/apps/orbitane.png usr/share/icons/hicolor/128x128/apps/orbitane.png \
         usr/share/icons/hicolor/256x256/apps/orbitane.png usr/share/man/man6/orbitane.6.gz \
         usr/share/doc/orbitane/copyright usr/share/doc/orbitane/changelog.gz; do
  [ -e "$work/root/$f" ] || fail "missing from the package: $f"
done
desktop-file-validate "$work/root/usr/share/applications/orbitane.desktop" || fail "desktop-file-validate"
# Replays open with the game: the package's file type, known by the magic
# word alone, and its menu entry as the type's default.
grep -qx 'Exec=/usr/games/orbitane %f' "$work/root/usr/share/applications/orbitane.desktop" || fail "the menu entry takes no file"
cp -r "$work/root/usr/share" "$work/data"
XDG_DATA_DIRS=$work/data update-mime-database "$work/data/mime" || fail "update-mime-database"
update-desktop-database "$work/data/applications" || fail "update-desktop-database"
printf 'ORBREPLY\002\000' >"$work/a-run"
mkdir -p "$work/home"
xdg() { env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
  XDG_DATA_DIRS="$work/data" xdg-mime "$@"; }
type=$(xdg query filetype "$work/a-run")
[ "$type" = application/x-orbitane-replay ] || fail "xdg-mime query filetype: '$type'"
default=$(xdg query default application/x-orbitane-replay)
[ "$default" = orbitane.desktop ] || fail "xdg-mime query default: '$default'"
appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/net.orbitane.Orbitane.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
man -l "$work/root/usr/share/man/man6/orbitane.6.gz" 2>&1 >/dev/null | grep . && fail "man page warnings"

# The programs carry the hardening that dpkg-buildflags gives a package.
hardening() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
flags="$(hardening CPPFLAGS) $(hardening CXXFLAGS) $(hardening LDFLAGS)"
for prog in usr/games/orbitane usr/games/orbitane-sim; do
  elf=$work/root/$prog
  case $flags in *-z,now*) readelf -dW "$elf" | grep -Eq "BIND_NOW|FLAGS.*NOW" || fail "$prog: not bound at start (-z now)";; esac
  case $flags in *-z,relro*) readelf -lW "$elf" | grep -q GNU_RELRO || fail "$prog: no read-only relocations";; esac
  case $flags in *-fstack-protector*) readelf -sW --dyn-syms "$elf" | grep -q " __stack_chk_fail" || fail "$prog: no stack protector";; esac
  case $flags in *_FORTIFY_SOURCE*) readelf -sW --dyn-syms "$elf" | grep -Eq " __[a-z_]+_chk(@|$)" || fail "$prog: not fortified";; esac
done

# lintian, as root too; errors fail, the rest is shown.
lintian --allow-root "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
grep -q "^E:" "$work/lintian.log" && fail "lintian errors"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
[ $status -eq 0 ] && echo PASS
exit $status
