#!/usr/bin/env bash
# The Windows program: cross-builds drillsheets.exe and its tests with mingw-w64 and
# runs the tests under Wine (each test folder has its own Wine prefix inside the build).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The libraries the Windows program compiles from Debian's source packages.
bash scripts/fetch-windows-sources.sh

dir=build/win64
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
# Two cores are shared by everyone on the machine.
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

# Debian keeps the Wine programs out of PATH.
wine_dir=$(dirname "$(dpkg -L wine64 | grep -m1 '/wine64$')")
stop_wine() {
  # The wine servers of this build's prefixes; they would otherwise linger a few seconds.
  local prefix
  for prefix in "$dir"/wine/*/; do
    # Fails harmlessly when that server has already ended.
    [ -f "$prefix/system.reg" ] && WINEPREFIX=$(realpath "$prefix") "$wine_dir/wineserver" -k 2>/dev/null || true
  done
  return 0
}
trap stop_wine EXIT

echo "=== $dir ==="
start=$SECONDS
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DDRILL_WERROR=ON
cmake --build "$dir" -j"$jobs"
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
echo "Windows build and tests: $((SECONDS - start)) s"
