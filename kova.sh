#!/usr/bin/env bash
# Builds the program on Debian 12 and starts it (./kova.sh run) or builds and runs every test
# (./kova.sh test). Installs the Debian packages each needs when they are missing. It says what it
# does; a build shows its progress (the compiler's output is kept in a log, shown when it fails).
# `run` builds only the program and its installation folder; `test` builds every test executable
# with the sanitizers (folder build-sanitize) and runs them all there, and builds the rest (tests,
# benchmarks, the fuzz target with clang) in build and runs the tests there too.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in run|test) ;; *) echo "usage: $0 [run|test]" >&2; exit 2 ;; esac

# The program shows windows: without a display (and without a platform chosen for Qt, such as
# QT_QPA_PLATFORM=offscreen) there is nothing to start, and the build would be time lost.
if [[ "$mode" == run && -z "${QT_QPA_PLATFORM:-}" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "$0 run: the program needs a graphical display, and none is set (neither DISPLAY nor WAYLAND_DISPLAY):" >&2
  echo "run it from a desktop session. (./kova.sh test needs none.)" >&2
  exit 1
fi

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n
          libsodium-dev zlib1g-dev libsqlite3-dev fonts-liberation fonts-dejavu-core xdg-utils)
[[ "$mode" == test ]] && packages+=(clang-14 libclang-rt-14-dev lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing the Debian packages it needs: ${missing[*]}"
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

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
configure() { local folder=$1; shift; cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"; }
build() { local folder=$1; shift; cmake --build "$folder" -j"$(nproc)" "$@"; }
# A build's output is kept in a log and shown only when it fails, which ends the command.
fail_with() { cat "$1"; exit 1; }
# Reads a build's output and shows how far it is from Ninja's "[done/total]" lines: on a terminal
# one line that advances, otherwise a plain line at every tenth of the steps or minute.
progress() {
  local label=$1 line step total percent shown=-1 at=$SECONDS terminal=0
  [[ -t 1 ]] && terminal=1
  ((terminal)) && printf '%s: configuring' "$label"
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([1-9][0-9]*)\] ]] || continue
    step=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    percent=$((100 * step / total))
    if ((terminal)); then
      printf '\r%s: %d of %d steps (%d%%)\033[K' "$label" "$step" "$total" "$percent"
    elif ((percent / 10 > shown || SECONDS - at >= 60)); then
      shown=$((percent / 10)) at=$SECONDS
      printf '%s: %d of %d steps (%d%%)\n' "$label" "$step" "$total" "$percent"
    fi
  done
  ((terminal)) && printf '\n'
  return 0
}
# Shows the progress of a build running in the background (its process, its log) until it ends.
follow() { tail -n +1 --pid="$2" -f "$3" 2>/dev/null | progress "$1"; }

if [[ "$mode" == run ]]; then
  echo "Building the program in build/: the first build compiles everything and takes several minutes"
  echo "(half an hour on a busy machine); later ones compile only what changed."
  { configure build "${settings[@]}" && build build --target kova; } 2>&1 | tee "$logs/build" | progress "Building" ||
    fail_with "$logs/build"
  echo "Starting build/kova/kova"
  exec build/kova/kova
fi

# The test command keeps both cores busy: a test run waits on the disk (every save is synced) and
# ends with one long test executable, and a build compiled at the lowest priority (renice 19)
# fills those gaps without slowing the tests. So the sanitized build comes first; its tests run
# while the plain build compiles beside them; the plain tests (the fuzz run among them) run while
# the benchmarks and the program compile.
status=0
# The whole suite built apart with AddressSanitizer and UndefinedBehaviorSanitizer
# (KOVA_SANITIZE): a bad access, a leak or undefined behaviour fails the test that met it.
echo "Sanitized build (address, undefined) in build-sanitize: every test executable"
echo "(the first build compiles everything twice, here and in build/: it takes a long while)"
{ configure build-sanitize -DKOVA_SANITIZE=address,undefined "${sanitized[@]}" &&
  build build-sanitize --target kova_tests; } 2>&1 | tee "$logs/sanitized" | progress "build-sanitize" ||
  fail_with "$logs/sanitized"
( renice -n 19 -p "$BASHPID" >/dev/null
  { configure build "${settings[@]}" && build build --target kova_tests fuzz_import; } >"$logs/build" 2>&1 ) &
plain=$!
(cd build-sanitize && ctest --output-on-failure -j"$(nproc)") || status=1

echo "Plain build in build: the tests, the fuzz target, the benchmarks and the program"
follow "build" $plain "$logs/build"
wait $plain || fail_with "$logs/build"
( renice -n 19 -p "$BASHPID" >/dev/null; build build >"$logs/rest" 2>&1 ) &
rest=$!
# The plain tests wait on synced writes about half of their time: twice as many run as there are
# cores. Each still runs faster than a sanitized test, which is several times slower and waits
# as long for each event (QTRY_*).
(cd build && ctest --output-on-failure -j"$((2 * $(nproc)))") || status=1
follow "build: benchmarks and program" $rest "$logs/rest"
wait $rest || fail_with "$logs/rest"
exit $status
