#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what a
# representative's machine gets from it: the files, the declared dependencies,
# and a program that starts from the unpacked package.
# Usage: check-package.sh BUILD_DIR WORK_DIR VERSION HELP_FROM_PROGRAM
set -euo pipefail
build=$1 work=$2 version=$3 help_from_program=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb="$work/kovo-accounts_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work")"

# Contents: the program, its manual, menu entry, file types and icon.
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in \
    ./usr/bin/kovo-accounts \
    ./usr/share/kovo-accounts/Help/index.html \
    ./usr/share/applications/kovo-accounts.desktop \
    ./usr/share/mime/packages/kovo-accounts.xml \
    ./usr/share/icons/hicolor/scalable/apps/kovo-accounts.svg; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
programs=$(grep -E '^\./usr/bin/.+' <<<"$contents" || true)
[ "$programs" = ./usr/bin/kovo-accounts ] || fail "programs other than kovo-accounts: $programs"

# Control fields: versioned from the project, dependencies from the linked
# libraries, nothing that only building needs.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kovo-accounts ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
for name in Maintainer Section Description; do
  [ -n "$(field "$name")" ] || fail "no $name field"
done
depends=$(field Depends)
for package in libqt6widgets6 libsqlcipher0 libpq5 libc6 qt6-qpa-plugins; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
if grep -Eq -- '-dev( |,|$)|(^|, )(gcc|g\+\+|cmake|ninja-build|build-essential)( |,|$)' <<<"$depends"; then
  fail "Depends names a build package: $depends"
fi

# Unpacked into a throw-away root, the program finds every library on this
# system and answers --version without a display.
root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/kovo-accounts"
file "$program" | grep -q ', stripped' || fail "the packaged program is not stripped"
if ldd "$program" | grep -q 'not found'; then
  fail "libraries missing: $(ldd "$program" | grep 'not found')"
fi
for option in --version -v; do
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" "$option") \
    || fail "kovo-accounts $option exited with $?"
  [ "$output" = "Kovo Accounts $version" ] || fail "kovo-accounts $option printed: $output"
done
# The manual is where the installed program looks for it.
[ -f "$root/usr/bin/$help_from_program/index.html" ] \
  || fail "no manual at usr/bin/$help_from_program from the program"

# The menu entry starts the packaged program with its icon, and the files of
# each kind, once the desktop has read the MIME file, open in it.
desktop="$root/usr/share/applications/kovo-accounts.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
entry() { sed -n "0,/^\[Desktop Action/s/^$1=//p" "$desktop"; }
exec_program=$(entry Exec | cut -d' ' -f1)
[ -x "$root/usr/bin/$exec_program" ] || fail "Exec=$exec_program is not the packaged program"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg" ] || fail "Icon=$(entry Icon) not installed"
update-mime-database "$root/usr/share/mime" >/dev/null 2>&1 || fail "the MIME file does not load"
for kind in kdf kdc kdb; do
  type=$(awk -F: -v glob="*.$kind" '$3 == glob { print $2 }' "$root/usr/share/mime/globs2")
  [ -n "$type" ] || fail "no MIME type for .$kind"
  entry MimeType | tr ';' '\n' | grep -qxF "$type" || fail "the desktop entry does not open .$kind ($type)"
done

echo "kovo-accounts_${version}_amd64.deb: contents, dependencies and unpacked program as expected"
