#!/usr/bin/env bash
# Eight users on one server: eight report runs at once against the same eight
# one after another, on a generated database (rpthost demo --scale) made
# through a Firebird server of its own (scripts/server, stopped at the end).
# Prints, for each way, the wall time, the throughput and the slowest run.
#
#   bench/server_bench.sh [--scale N] [--port PORT] [--rpthost PATH]
#
# Run it after a build, on a quiet machine: the figures are whole processes,
# PDF rendering included, as a user waits for them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
rpthost=$repo/build/bin/rpthost
scale=20
port=30590
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --rpthost) rpthost=$2; shift 2 ;;
    *) echo "uso: bench/server_bench.sh [--scale N] [--port PORTA] [--rpthost CAMINHO]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
server_dir=$work/server
trap '"$repo/scripts/server" stop --dir "$server_dir" >/dev/null 2>&1; rm -rf "$work"' EXIT
"$repo/scripts/server" start --dir "$server_dir" --port "$port" >/dev/null
password_file=$server_dir/sysdba.password
database=localhost/$port:$server_dir/data/scale.fdb
ISC_USER=SYSDBA ISC_PASSWORD=$(cat "$password_file") "$rpthost" demo "$database" --scale "$scale" 2>/dev/null

# What eight users of one office ask for in the same minute.
runs=(
  "RptInstallmentsDue -p pCodigoEscrit=1 -p pDataFinal=31/12/2030 -p pModelo=1"
  "RptInstallmentsDue -p pCodigoEscrit=1 -p pDataFinal=31/12/2030 -p pModelo=2 -p pOrdenar=1"
  "RptInstallmentsDue -p pCodigoEscrit=1 -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2027 -p pOrdenar=1"
  "RptSalesByPeriod -p pCodigoEscrit=1 -p pDataInicial=01/01/2025 -p pDataFinal=31/12/2026 -p pTipoRelatorio=1"
  "RptSalesByPeriod -p pCodigoEscrit=1 -p pDataInicial=01/01/2025 -p pDataFinal=31/12/2026 -p pTipoRelatorio=2"
  "RptInstallmentReceipt -p pCodigoEscrit=1 -p pCompet=01/03/2026"
  "RptCommissionsPayable -p pCodigoEscrit=1 -p pDataInicial=01/01/2025 -p pDataFinal=31/12/2026 -p pTipoQuebra=0"
  "RptTransferPaymentReceipts -p pCodigoEscrit=1 -p pCodigoProprietario=20"
)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One run, its milliseconds written to a file named after it.
timed_run() {
  local i=$1 start code
  start=$(now_ms)
  # shellcheck disable=SC2086
  "$rpthost" run ${runs[$i]} --db "$database" --user SYSDBA --password-file "$password_file" \
    -o "$work/$2.$i.pdf" 2>"$work/$2.$i.err" && code=0 || code=$?
  echo "$(($(now_ms) - start)) $code" >"$work/$2.$i.ms"
}

report() {
  local way=$1 total=$2 slowest=0 which=0 failed=0 ms code
  for i in "${!runs[@]}"; do
    read -r ms code <"$work/$way.$i.ms"
    if [ "$ms" -gt "$slowest" ]; then slowest=$ms; which=$i; fi
    [ "$code" = 0 ] || failed=$((failed + 1))
  done
  awk -v way="$way" -v n="${#runs[@]}" -v total="$total" -v slowest="$slowest" -v failed="$failed" \
    -v name="${runs[$which]%% *}" 'BEGIN {
    printf "%-8s %d execuções em %6.2f s: %5.2f execuções/s, a mais lenta %6.2f s (%s)%s\n",
      way, n, total / 1000, n * 1000 / total, slowest / 1000, name, failed ? sprintf(", %d falharam", failed) : "" }'
}

timed_run 0 warmup  # the server's caches and the plug-ins' pages, as a user's first run of the day

start=$(now_ms)
for i in "${!runs[@]}"; do timed_run "$i" seguidas; done
report seguidas $(($(now_ms) - start))

start=$(now_ms)
pids=()
for i in "${!runs[@]}"; do
  timed_run "$i" juntas &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
report juntas $(($(now_ms) - start))
