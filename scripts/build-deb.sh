#!/usr/bin/env bash
# Builds the Debian package, unsigned, and leaves it in build/deb/. dpkg-buildpackage writes its
# results beside the folder it builds, so it builds a copy of the tree under build/: nothing is
# written outside the clone.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-4}
version=$(dpkg-parsechangelog -S Version)
work=build/deb-build
tree=$work/quorvel-$version
rm -rf "$work" build/deb
mkdir -p "$tree" build/deb

# The source files as they are now, edits included, but no build folders or editor files.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$tree"
else
  tar --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
fi

(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc)
mv "$work"/quorvel_* "$work"/quorvel-dbgsym_* build/deb/
rm -rf "$work"
ls build/deb/*.deb
