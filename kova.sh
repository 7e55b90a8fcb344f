#!/usr/bin/env bash
# Builds the program on Debian 12 and starts it (./kova.sh run) or builds and runs every test
# (./kova.sh test). Installs the Debian packages each needs when they are missing; otherwise quiet.
# `run` builds only the program and its installation folder; `test` builds the rest (tests,
# benchmarks, the fuzz target with clang), runs the tests, then builds every test executable again
# with the sanitizers (folder build-sanitize) and runs them all there.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in run|test) ;; *) echo "usage: $0 [run|test]" >&2; exit 2 ;; esac

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n
          libsodium-dev zlib1g-dev libsqlite3-dev fonts-liberation fonts-dejavu-core xdg-utils)
[[ "$mode" == test ]] && packages+=(clang-14 libclang-rt-14-dev lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Unity builds: each compiler run takes a batch of a target's sources (CMakeLists.txt names the
# files compiled alone), which builds from scratch about twice as fast.
settings=(-DCMAKE_UNITY_BUILD=ON)
[[ -n "${KOVA_ADMIN_PASSWORD:-}" ]] && settings+=("-DKOVA_ADMIN_PASSWORD=${KOVA_ADMIN_PASSWORD}")
[[ -n "${KOVA_SITE_URL:-}" ]] && settings+=("-DKOVA_SITE_URL=${KOVA_SITE_URL}")
sanitized=("${settings[@]}")
# The fuzz target is switched on only once clang is there (the first `test`); a later `run`
# keeps the build folder's setting but builds only the program.
[[ "$mode" == test ]] && settings+=(-DKOVA_FUZZ=ON)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
targets=()
[[ "$mode" == run ]] && targets=(--target kova)
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}" &&
       cmake --build build -j"$(nproc)" "${targets[@]}"; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi

[[ "$mode" == run ]] && exec build/kova/kova

status=0
(cd build && ctest --output-on-failure -j"$(nproc)") || status=1

# The whole suite once more, built apart with AddressSanitizer and UndefinedBehaviorSanitizer
# (KOVA_SANITIZE): a bad access, a leak or undefined behaviour fails the test that met it.
echo "Sanitized build (address, undefined) in build-sanitize: every test executable"
if ! { cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVA_SANITIZE=address,undefined \
             "${sanitized[@]}" &&
       cmake --build build-sanitize -j"$(nproc)" --target kova_tests; } >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
(cd build-sanitize && ctest --output-on-failure -j"$(nproc)") || status=1
exit $status
