#!/usr/bin/env bash
# What a user or a packager installs works anywhere it lands.
#   install_test.sh prefix BUILD_DIR  cmake --install under a prefix, then moved
#   install_test.sh deb BUILD_DIR     the .deb of cpack, unpacked with dpkg-deb -x, and
#                                     lintian-clean of errors (where lintian is installed)
#   install_test.sh desktop BUILD_DIR the desktop entry (77 without desktop-file-validate)
# In the first two, the installed marionette-tool's shot, run on the installed
# files, must write the very picture the build's own tool writes.
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "install_test: $*" >&2; exit 1; }

# The installed tool, found at PREFIX/bin, takes its files from PREFIX/share/marionette.
same_picture_as_the_build() {  # PREFIX
  local shot=(shot --frames 40 --keys 2:space,10-30:left)
  (cd "$work" && "$1/bin/marionette-tool" "${shot[@]}" --out installed.png) ||
    fail "the installed tool's shot failed"
  "$build/bin/marionette-tool" "${shot[@]}" --out "$work/built.png"
  cmp -s "$work/installed.png" "$work/built.png" || fail "the installed tool's picture differs"
}

has_every_file() {  # PREFIX
  local file
  for file in bin/marionette bin/marionette-tool bin/make-assets \
      share/marionette/{heros.ani,tete2.bmp,peau.bmp,pied.bmp,texture.jpg,title4.jpg} \
      share/applications/marionette.desktop share/icons/hicolor/128x128/apps/marionette.png \
      share/man/man1/{marionette,marionette-tool,make-assets}.1.gz \
      share/doc/marionette/{copyright,changelog.gz}; do
    [ -f "$1/$file" ] || fail "$file is not installed"
  done
  for page in "$1"/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1) || true
    [ -z "$warnings" ] || fail "$page: $warnings"
  done
}

case $mode in
  prefix)
    cmake --install "$build" --prefix "$work/first" >/dev/null
    has_every_file "$work/first"
    mv "$work/first" "$work/moved"  # nothing installed may depend on where it was put
    same_picture_as_the_build "$work/moved"
    ;;
  deb)
    (cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
    deb=$(ls "$work"/package/marionette_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 \
        libfontconfig1 fonts-dejavu-core libdecor-0-0 libdecor-0-plugin-1-cairo; do
      [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "the package does not depend on $package: $depends"
    done
    if command -v lintian >/dev/null; then
      lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
        fail "lintian: $(grep '^E:' "$work/lintian.log" || cat "$work/lintian.log")"
    fi
    dpkg-deb -x "$deb" "$work/root"
    has_every_file "$work/root/usr"
    same_picture_as_the_build "$work/root/usr"
    ;;
  desktop)
    command -v desktop-file-validate >/dev/null || exit 77
    desktop-file-validate "$(dirname "$0")/../../share/marionette.desktop"
    ;;
  *) fail "unknown mode $mode" ;;
esac
