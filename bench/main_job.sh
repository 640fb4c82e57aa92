#!/usr/bin/env bash
# The main job against the bare fetch of its own main statement.
#
#   bench/main_job.sh [BUILD_DIR] [RUNS]      (defaults: build, 3)
#
# Makes a generated database (rpthost demo --scale 100), runs
# RptInstallmentsDue analytic to trace, txt, html and pdf, and fetch_only on
# the statement the trace shows first among the long ones, with its
# parameters. Each is run RUNS times under /usr/bin/time; the medians of wall
# time and peak resident memory are printed, each run's time as a ratio to the
# fetch, and the peak memory per row fetched.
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

# measure NAME COMMAND...: RUNS runs after one warm-up; sets wall and peak (KiB).
measure() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1
  : >"$work/$name.times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/one.time" "$@" >/dev/null 2>"$work/$name.err" || {
      echo "main_job: $name failed:" >&2
      cat "$work/$name.err" >&2
      exit 1
    }
    cat "$work/one.time" >>"$work/$name.times"
  done
  wall=$(awk '{ print $1 }' "$work/$name.times" | median)
  peak=$(awk '{ print $2 }' "$work/$name.times" | median)
}

rows=$("$build/bin/fetch_only" "$db" "$work/main.sql" "${params[@]}" | awk '{ print $1 }')
measure fetch "$build/bin/fetch_only" "$db" "$work/main.sql" "${params[@]}"
fetch_wall=$wall
printf 'main statement: %s rows, %s parameters\n' "$rows" "${#params[@]}"
printf '%-7s %9s %9s %11s %13s\n' run wall_s x_fetch peak_MiB bytes_per_row
printf '%-7s %9.2f %9.2f %11.1f %13.0f\n' fetch "$fetch_wall" 1 "$(bc -l <<<"$peak / 1024")" "$(bc -l <<<"$peak * 1024 / $rows")"
for format in trace txt html pdf; do
  measure "$format" "$build/bin/rpthost" "${job[@]}" --format "$format" -o "$work/out.$format"
  printf '%-7s %9.2f %9.2f %11.1f %13.0f\n' "$format" "$wall" "$(bc -l <<<"$wall / $fetch_wall")" \
    "$(bc -l <<<"$peak / 1024")" "$(bc -l <<<"$peak * 1024 / $rows")"
done
