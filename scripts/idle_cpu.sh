#!/usr/bin/env bash
# Prints the processor time LUMEPATH uses while it waits at the file-name
# prompt: the program runs in a real window under Xvfb for 10 seconds of idle.
#   scripts/idle_cpu.sh [BUILD-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program="$build/lumepath"
[ -x "$program" ] || { echo "no $program; build first" >&2; exit 2; }

work=$(mktemp -d)
cleanup() {
    # The program first, so that it does not see its display vanish.
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cp "$root"/examples/*.DAT "$work"/

display_number=$(for n in $(seq 90 140); do [ -e /tmp/.X$n-lock ] || { echo $n; break; }; done)
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display_number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

(cd "$work" && SDL_AUDIODRIVER=dummy exec "$program") &
app=$!
for _ in $(seq 200); do xdotool search --name '^LUMEPATH$' >/dev/null 2>&1 && break; sleep 0.05; done
sleep 1  # let start-up finish

ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep 10
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
    cpu = t / hz; wall = e - s;
    printf "idle at the file-name prompt: %.3f s of processor time in %.1f s = %.2f %% of one core\n", cpu, wall, 100 * cpu / wall }'
