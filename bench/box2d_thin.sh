#!/usr/bin/env bash
# Measuring aid: Box2D 2.4.1 (the version the game links, from Debian's source package) built twice
# as drop-in shared libraries with Debian's compiler flags: "plain", as it is, and "thin", with
# b2_timer.cpp reduced to the library's own branch for platforms without a clock (b2Timer does
# nothing, every b2Profile field reads 0). Box2D 2.4.1 has no setting that turns its profile timers
# off: b2World::Step and every island's solve read the clock several times a step.
#
#   bash bench/box2d_thin.sh [--source DIR]     # DIR: an unpacked box2d-2.4.1 source tree
#   LD_LIBRARY_PATH=build/box2d-thin/thin taskset -c 3 build/release/bench/bench_match_bench ...
#   LD_LIBRARY_PATH=build/box2d-thin/plain ...  # the same build with the timers, to compare
#
# Without --source the source package is fetched with apt-get source through a private list of
# Debian's deb-src entry under build/box2d-thin/apt (the system's apt set-up is left alone).
# Nothing of this is part of the game's build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/box2d-thin"
source=""
while [ $# -gt 0 ]; do
  case "$1" in
    --source) source="$(realpath "$2")"; shift 2 ;;
    *) echo "box2d_thin: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
if [ -z "$source" ]; then
  apt="$out/apt"
  mkdir -p "$apt/lists/partial" "$apt/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    > "$apt/sources.list"
  opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$apt/lists")
  apt-get "${opts[@]}" update -qq
  (cd "$apt/src" && apt-get "${opts[@]}" source --download-only box2d=2.4.1-3 >/dev/null)
  rm -rf "$apt/src/box2d-2.4.1"
  tar -xzf "$apt/src/box2d_2.4.1.orig.tar.gz" -C "$apt/src"
  source="$apt/src/box2d-2.4.1"
fi
[ -f "$source/src/common/b2_timer.cpp" ] || { echo "box2d_thin: no Box2D source in $source" >&2; exit 1; }
grep -q 'project(box2d VERSION 2.4.1)' "$source/CMakeLists.txt" || { echo "box2d_thin: $source is not Box2D 2.4.1" >&2; exit 1; }

flags="$(dpkg-buildflags --get CXXFLAGS 2>/dev/null || echo -O2 -g)"
for variant in plain thin; do
  tree="$out/src-$variant"
  rm -rf "$tree"
  cp -r "$source" "$tree"
  if [ "$variant" = thin ]; then
    cat > "$tree/src/common/b2_timer.cpp" <<'CPP'
// Box2D 2.4.1's b2_timer.cpp for platforms without a clock (its own #else branch), on every platform.
#include "box2d/b2_timer.h"
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
CPP
  fi
  cmake -S "$tree" -B "$out/build-$variant" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags" \
    -DBUILD_SHARED_LIBS=ON -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF >/dev/null
  cmake --build "$out/build-$variant" -- -j4 >/dev/null
  mkdir -p "$out/$variant"
  cp -P "$out/build-$variant"/bin/libbox2d.so* "$out/$variant/" 2>/dev/null ||
    find "$out/build-$variant" -name 'libbox2d.so*' -exec cp -P {} "$out/$variant/" \;
  echo "box2d_thin: $out/$variant: $(ls "$out/$variant" | tr '\n' ' ')"
done
