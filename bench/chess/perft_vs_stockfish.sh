#!/usr/bin/env bash
# Compares the perft speed of pagelorn-perft with stockfish's "go perft" on the
# same positions and depths; prints nodes per second and the ratio.
# Usage: perft_vs_stockfish.sh [path/to/pagelorn-perft]
set -euo pipefail

perft="${1:-$(dirname "$0")/../../build/tools/chess/pagelorn-perft}"
stockfish="$(command -v stockfish || echo /usr/games/stockfish)"
[ -x "$perft" ] || { echo "pagelorn-perft not found at $perft (build with tests or -DPAGELORN_BENCH=ON)" >&2; exit 1; }
if [ ! -x "$stockfish" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq stockfish >/dev/null || { echo "stockfish not found (apt-get install stockfish)" >&2; exit 1; }
    stockfish="$(command -v stockfish || echo /usr/games/stockfish)"
fi

# name|FEN|depth
positions=(
  "start|rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1|6"
  "kiwipete|r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1|5"
  "endgame|8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1|7"
  "promotions|r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1|5"
  "middlegame|rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8|5"
)

now() { date +%s.%N; }
calc() { awk "BEGIN { print ($1) }"; }

# Wall time of one run, best of three, so a busy machine disturbs less.
time_best() {
  local best="" start end t
  for _ in 1 2 3; do
    start=$(now)
    "$@" >/tmp/perft_bench_out.$$
    end=$(now)
    t=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "$t < $best")" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

sf_run() {
  printf 'position fen %s\ngo perft %s\nquit\n' "$1" "$2" | "$stockfish" | grep 'Nodes searched' | awk '{print $3}'
}

printf '%-11s %5s %12s %14s %14s %7s\n' position depth nodes "pagelorn n/s" "stockfish n/s" ratio
total_p=0; total_s=0; total_n=0
for row in "${positions[@]}"; do
  IFS='|' read -r name fen depth <<<"$row"
  tp=$(time_best "$perft" "$fen" "$depth")
  np=$(cat /tmp/perft_bench_out.$$)
  ts=$(time_best sf_run "$fen" "$depth")
  ns=$(cat /tmp/perft_bench_out.$$)
  if [ "$np" != "$ns" ]; then
    echo "node counts differ for $name: pagelorn $np, stockfish $ns" >&2
    exit 1
  fi
  printf '%-11s %5s %12s %14.0f %14.0f %7.2f\n' "$name" "$depth" "$np" \
    "$(calc "$np / $tp")" "$(calc "$ns / $ts")" "$(calc "$ts / $tp")"
  total_p=$(calc "$total_p + $tp"); total_s=$(calc "$total_s + $ts")
  total_n=$(calc "$total_n + $np")
done
rm -f /tmp/perft_bench_out.$$
printf '%-11s %5s %12.0f %14.0f %14.0f %7.2f\n' total "" "$total_n" \
  "$(calc "$total_n / $total_p")" "$(calc "$total_n / $total_s")" "$(calc "$total_s / $total_p")"
echo "ratio = pagelorn speed / stockfish speed, one thread each, whole-process wall time (goal: at least 0.25)"
