#!/usr/bin/env bash
# The main job against the bare fetch of its own main statement.
#
#   bench/main_job.sh [BUILD_DIR] [RUNS]      (defaults: build, 3)
#
# Makes a generated database (rpthost demo --scale 100), runs
# RptInstallmentsDue analytic to trace, txt, html and pdf, and fetch_only on
# the statement the trace shows first among the long ones, with its
# parameters, in RUNS rounds under /usr/bin/time. Printed: the medians of wall
# time and peak resident memory, the median of each round's ratio to that
# round's fetch (with the lowest and highest), and the peak memory per row
# fetched.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/main_job.XXXXXX")
trap 'rm -rf "$work"' EXIT

db="$work/scale100.fdb"
"$build/bin/rpthost" demo "$db" --scale 100 >/dev/null
job=(run RptInstallmentsDue --db "$db" -p pCodigoEscrit=1 -p pDataFinal=31/12/2030 -p pModelo=1)

# The main statement: the first "sql" event of more than 500 characters.
"$build/bin/rpthost" "${job[@]}" --format trace -o "$work/job.trace"
main=$(jq -c 'select(.event == "sql" and (.text | length) > 500)' "$work/job.trace" | head -n 1)
if [ -z "$main" ]; then
  echo "main_job: no long statement in the trace" >&2
  exit 1
fi
jq -j '.text' <<<"$main" >"$work/main.sql"
mapfile -t params < <(jq -r '.params[] | tostring' <<<"$main")

# median of the numbers on stdin
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# once NAME COMMAND...: one run under /usr/bin/time, its "wall peak_KiB" added to NAME.times.
once() {
  local name=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/one.time" "$@" >/dev/null 2>"$work/$name.err" || {
    echo "main_job: $name failed:" >&2
    cat "$work/$name.err" >&2
    exit 1
  }
  cat "$work/one.time" >>"$work/$name.times"
}

formats=(trace txt html pdf)
rows=$("$build/bin/fetch_only" "$db" "$work/main.sql" "${params[@]}" | awk '{ print $1 }')
fetch=("$build/bin/fetch_only" "$db" "$work/main.sql" "${params[@]}")
# A warm-up of each, then RUNS rounds; in a round each format runs right after
# a fetch of its own, and its ratio is to that fetch: the machine's speed
# drifts more between runs seconds apart than between two in a row.
"${fetch[@]}" >/dev/null
for format in "${formats[@]}"; do "$build/bin/rpthost" "${job[@]}" --format "$format" -o "$work/out.$format" >/dev/null 2>&1; done
for _ in $(seq "$runs"); do
  for format in "${formats[@]}"; do
    once "fetch.$format" "${fetch[@]}"
    once "$format" "$build/bin/rpthost" "${job[@]}" --format "$format" -o "$work/out.$format"
  done
done
cat "$work"/fetch.*.times >"$work/fetch.times"
printf 'main statement: %s rows, %s parameters; %s rounds\n' "$rows" "${#params[@]}" "$runs"
printf '%-7s %9s %9s %17s %11s %13s\n' run wall_s x_fetch "x_fetch min-max" peak_MiB bytes_per_row
# NAME's medians, and its ratios to the fetch of each of its rounds.
report() {
  local name=$1 ratio=1.00 spread=-
  wall=$(awk '{ print $1 }' "$work/$name.times" | median)
  peak=$(awk '{ print $2 }' "$work/$name.times" | median)
  if [ "$name" != fetch ]; then
    paste -d' ' "$work/$name.times" "$work/fetch.$name.times" | awk '{ print $1 / $3 }' >"$work/$name.ratios"
    ratio=$(median <"$work/$name.ratios")
    spread=$(sort -g "$work/$name.ratios" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f-%.2f", lo, hi }')
  fi
  printf '%-7s %9.2f %9.2f %17s %11.1f %13.0f\n' "$name" "$wall" "$ratio" "$spread" \
    "$(bc -l <<<"$peak / 1024")" "$(bc -l <<<"$peak * 1024 / $rows")"
}
for name in fetch "${formats[@]}"; do report "$name"; done
