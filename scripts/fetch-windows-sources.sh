#!/usr/bin/env bash
# Fetches the Debian source packages of the libraries the Windows program compiles itself
# and unpacks each (with Debian's patches applied) into one folder:
#
#   bash scripts/fetch-windows-sources.sh [FOLDER] [PACKAGE...]
#
# FOLDER defaults to build/windows-sources; the packages default to every source package
# the Windows build needs. A PACKAGE is a source package's name, or NAME=SOURCE to unpack
# the source package SOURCE as FOLDER/NAME. Each lands in FOLDER/<name> (the unpacked
# tree) and is fetched only when that folder is missing, so running it again costs
# nothing.
#
# apt is given folders of its own for its source list, package lists and cache: an
# `apt-get update` with only a source list of its own would empty the system's lists,
# and later installs would find nothing until the next plain `apt-get update`.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$repo/build/windows-sources}
shift || true
packages=("$@")
if [ ${#packages[@]} -eq 0 ]; then
  # libxlsxwriter: the class workbook; cpp-httplib and qrcodegen: the live class.
  packages=(libxlsxwriter cpp-httplib qrcodegen=qr-code-generator)
fi

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

missing=()
for p in "${packages[@]}"; do
  [ -d "$folder/${p%%=*}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_dir=$folder/.apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

# deb-src entries for the archives and suites the system installs from.
: > "$apt_dir/sources.list"
rm -f "$apt_dir/sources.list.d/"*
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >> "$apt_dir/sources.list"
done

apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
)
apt-get "${apt_options[@]}" update -qq

# A package that cannot be fetched is named at the end; the others are fetched anyway.
work=$apt_dir/download
failed=()
for entry in "${missing[@]}"; do
  p=${entry%%=*}
  source_package=${entry#*=}
  rm -rf "$work" && mkdir -p "$work"
  # Unpacked beside its final name and moved there whole, so that a failed run leaves
  # no half-unpacked folder that would be taken as done.
  rm -rf "$folder/.$p.part"
  if (cd "$work" && apt-get "${apt_options[@]}" source --download-only -qq "$source_package"); then
    dsc=$(ls "$work"/*.dsc | head -n 1)
    dpkg-source --no-check -x "$dsc" "$folder/.$p.part" > /dev/null
  elif orig=$(ls "$work"/*.orig.tar.* 2> /dev/null | head -n 1) && [ -n "$orig" ]; then
    # A mirror that lacks the Debian part still gives the upstream tarball of the same
    # source package: its sources are used as they are, without Debian's patches.
    mkdir -p "$folder/.$p.part"
    tar -xf "$orig" -C "$folder/.$p.part" --strip-components=1
    echo "fetch-windows-sources.sh: $source_package without Debian's patches (only its upstream tarball could be fetched)" >&2
  else
    failed+=("$source_package")
    continue
  fi
  mv "$folder/.$p.part" "$folder/$p"
  # dpkg-source leaves a copy of the upstream tarball beside what it unpacked.
  rm -f "$folder/${source_package}_"*.orig.tar.*
  echo "fetched $p into $folder/$p"
done
rm -rf "$work"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fetch-windows-sources.sh: could not fetch ${failed[*]}" >&2
  exit 1
fi
