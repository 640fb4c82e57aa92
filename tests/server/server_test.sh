#!/usr/bin/env bash
# The reports on a Firebird server, used as an office uses one: a server of
# the project's own (scripts/server) on a free port, databases made through
# it, several users at once, a writer committing while a report reads, and the
# server going away in the middle of a run. The server is stopped at the end,
# whatever happened.
#
#   server_test.sh RPTHOST REPO
set -uo pipefail

rpthost=$1
repo=$2
cd "$repo" || exit 2  # the README's examples name files of the repository
work=$(mktemp -d)
server_dir=$work/server
failures=0
passes=0

cleanup() {
  "$repo/scripts/server" stop --dir "$server_dir" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 2" INT TERM HUP

pass() { passes=$((passes + 1)); echo "ok: $*"; }
fail() { failures=$((failures + 1)); echo "FALHOU: $*"; }
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
  exit
}

# --- the server, on the first free port of a few -------------------------------
port=
for _ in 1 2 3 4 5 6; do
  candidate=$((31000 + RANDOM % 3000))
  if "$repo/scripts/server" start --dir "$server_dir" --port "$candidate" >"$work/start.out" 2>&1; then
    port=$candidate
    break
  fi
done
if [ -z "$port" ]; then
  cat "$work/start.out"
  fail "o servidor não iniciou"
  finish
fi
password_file=$server_dir/sysdba.password
server=localhost/$port
data=$server_dir/data
[ "$(stat -c %a "$password_file")" = 600 ] && pass "senha legível só pelo dono" || fail "permissões da senha: $(stat -c %a "$password_file")"

# Runs rpthost on the server with the login from the password file.
on_server() { "$rpthost" run "$@" --user SYSDBA --password-file "$password_file"; }
# isql on the server; the password goes by the environment, never the command line.
server_sql() { ISC_USER=SYSDBA ISC_PASSWORD=$(cat "$password_file") isql-fb -q -b "$server:$1"; }

# hold_while_reading PID DATABASE: lets the run PID go on in steps of 20 ms,
# standing still while the engine's monitoring tables are read, until they
# show a statement of it open on DATABASE; the run is left stopped there
# (SIGSTOP) and the status is 0. A run that ends first gives 1. A run faster
# than one look at the tables is caught all the same.
hold_while_reading() {
  local pid=$1 db=$2 open
  local reading="select count(*) from MON\$STATEMENTS s join MON\$ATTACHMENTS a on a.MON\$ATTACHMENT_ID = s.MON\$ATTACHMENT_ID
  where a.MON\$REMOTE_PID = $pid and s.MON\$STATE > 0;"
  kill -STOP "$pid" 2>/dev/null || return 1
  for _ in $(seq 1000); do
    kill -CONT "$pid" 2>/dev/null || return 1
    sleep 0.02
    kill -STOP "$pid" 2>/dev/null || return 1
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ] && return 1  # ended already
    open=$(printf 'set list on;\n%s\n' "$reading" | server_sql "$db" 2>/dev/null | awk 'NF == 2 {print $2}')
    [ "${open:-0}" -gt 0 ] && return 0
  done
  return 1
}

if ISC_USER=SYSDBA ISC_PASSWORD=$(cat "$password_file") "$rpthost" demo "$server:$data/demo.fdb" 2>"$work/err" &&
  "$rpthost" demo "$work/demo.fdb" 2>>"$work/err"; then
  pass "banco de demonstração criado pelo servidor"
else
  cat "$work/err"
  fail "banco de demonstração"
  finish
fi

# --- the login --------------------------------------------------------------------
args=(RptInstallmentsDue -p pCodigoEscrit=1 -p pDataFinal=31/12/2026 --format trace)
echo "senha-errada-123" >"$work/wrong.password"
for case in "senha errada|$server|$work/wrong.password" "servidor ausente|localhost/$((port + 1))|$password_file"; do
  IFS='|' read -r what target file <<<"$case"
  "$rpthost" run "${args[@]}" --db "$target:$data/demo.fdb" --user SYSDBA --password-file "$file" \
    -o "$work/login.trace" >/dev/null 2>"$work/login.err"
  code=$?
  message=$(cat "$work/login.err")
  if [ "$code" = 3 ] && [[ $message == *"$target"* && $message == *"$data/demo.fdb"* ]] &&
    ! grep -qF "$(cat "$file")" "$work/login.err" && [ ! -e "$work/login.trace" ]; then
    pass "$what: sai com 3 e diz servidor e banco, sem a senha"
  else
    fail "$what: código $code, mensagem: $message"
  fi
done
ISC_USER=SYSDBA ISC_PASSWORD=$(cat "$password_file") "$rpthost" run "${args[@]}" --db "$server:$data/demo.fdb" \
  >"$work/env.trace" 2>"$work/err"
if [ $? = 0 ] && ! grep -qF "$(cat "$password_file")" "$work/env.trace"; then
  pass "ISC_USER e ISC_PASSWORD bastam; a senha não vai ao trace"
else
  fail "login pelo ambiente: $(cat "$work/err")"
fi

# --- each built report: the same trace over the server as embedded ----------------
# A report's example run is its row in the README's table (its output file dropped).
example_args() {
  local line example
  line=$(grep -F "| \`$1\` |" "$repo/README.md" | head -1)
  example=$(sed -n 's/.*`rpthost run \([^`]*\)`.*/\1/p' <<<"$line")
  example=$(sed -E 's/ -o [^ ]+//' <<<"$example")
  [ -n "$example" ] || example="$1 -p pCodigoEscrit=1"
  echo "$example"
}
mapfile -t reports < <("$rpthost" list 2>/dev/null | awk '{print $1}')
[ "${#reports[@]}" -gt 0 ] || fail "rpthost list não listou relatórios"
runs=()
for report in "${reports[@]}"; do
  eval "set -- $(example_args "$report")"
  runs+=("$(printf '%q ' "$@")")
  "$rpthost" run "$@" --db "$work/demo.fdb" --format trace -o "$work/embedded.trace" 2>/dev/null
  embedded_code=$?
  on_server "$@" --db "$server:$data/demo.fdb" --format trace -o "$work/server.trace" 2>/dev/null
  server_code=$?
  if [ "$embedded_code" = 0 ] && [ "$server_code" = 0 ] && cmp -s "$work/embedded.trace" "$work/server.trace"; then
    pass "$report: o mesmo trace no servidor e embutido"
  else
    fail "$report: embutido $embedded_code, servidor $server_code"
    diff "$work/embedded.trace" "$work/server.trace" 2>&1 | head -5
  fi
done

# --- eight users at once: the documents of one at a time ------------------------------
if [ "${#runs[@]}" -gt 0 ]; then
  for i in 0 1 2 3 4 5 6 7; do
    eval "set -- ${runs[$((i % ${#runs[@]}))]}"
    on_server "$@" --db "$server:$data/demo.fdb" --format txt -o "$work/alone.$i.txt" 2>/dev/null || fail "execução $i sozinha"
  done
  pids=()
  for i in 0 1 2 3 4 5 6 7; do
    eval "set -- ${runs[$((i % ${#runs[@]}))]}"
    on_server "$@" --db "$server:$data/demo.fdb" --format txt -o "$work/together.$i.txt" 2>/dev/null &
    pids+=($!)
  done
  same=0
  for i in 0 1 2 3 4 5 6 7; do
    wait "${pids[$i]}" || fail "execução $i ao mesmo tempo: código $?"
    # The footer's time of printing may pass a minute between the two.
    if cmp -s <(sed -E 's/[0-9]{2}:[0-9]{2}/HH:MM/g' "$work/alone.$i.txt") \
      <(sed -E 's/[0-9]{2}:[0-9]{2}/HH:MM/g' "$work/together.$i.txt"); then
      same=$((same + 1))
    else
      fail "execução $i: o documento difere quando oito rodam juntas"
    fi
  done
  [ "$same" = 8 ] && pass "oito execuções ao mesmo tempo dão os documentos de uma por vez"
fi

# --- a writer commits installments while a long report reads ----------------------------
scale_db=$data/scale.fdb
ISC_USER=SYSDBA ISC_PASSWORD=$(cat "$password_file") "$rpthost" demo "$server:$scale_db" --scale 20 2>/dev/null ||
  { fail "banco em escala"; finish; }
long=(RptInstallmentsDue -p pCodigoEscrit=1 -p pDataFinal=31/12/2030)
# Batch k, one transaction, raises by 1.00 an installment that reports read
# first and copies the open installments of some sales under new numbers, which
# they read last: a report that read part of one commit, or its statements
# different commits, prints what no state of the database held.
first=$(printf 'set list on;\nselect first 1 CODIGOVENDA, CODIGOPARCELA from VENDAPARCELARECEBER where CODIGOESCRIT = 1 and SITUACAO = 1 order by CODIGOVENDA, CODIGOPARCELA;\n' |
  server_sql "$scale_db" | awk 'NF == 2 {printf "%s = %s and ", $1, $2}')
[ -n "$first" ] || fail "nenhuma parcela aberta no banco em escala"
batch_sql() {
  cat <<EOF
update VENDAPARCELARECEBER set VALOR = VALOR + 1 where $first CODIGOESCRIT = 1;
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO,
  NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR, VALORCOTACAOMOEDA, CODIGONOTAPROMISSORIA)
select CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA + 100000 * $1, SEQPARCELA, TIPOPROCESSO,
  NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR, VALORCOTACAOMOEDA, CODIGONOTAPROMISSORIA
from VENDAPARCELARECEBER
where CODIGOESCRIT = 1 and CODIGOPARCELA < 100000 and SITUACAO = 1
  and CODIGOVENDA in (select first 40 CODIGOVENDA from VENDA where CODIGOESCRIT = 1 order by CODIGOVENDA);
commit;
EOF
}
sections() { grep -c '"event":"section"' "$1"; }
on_server "${long[@]}" --format trace --db "$server:$scale_db" -o "$work/before.trace" 2>/dev/null
batch_sql 1 | server_sql "$scale_db"
on_server "${long[@]}" --format trace --db "$server:$scale_db" -o "$work/one.trace" 2>/dev/null
base=$(sections "$work/before.trace")
per_batch=$(($(sections "$work/one.trace") - base))
if [ "$per_batch" -le 0 ]; then
  fail "o lote do escritor não aparece no relatório"
else
  (
    k=2
    while [ ! -e "$work/stop-writer" ] && [ "$k" -le 200 ]; do
      batch_sql "$k" | server_sql "$scale_db" >/dev/null 2>&1 || break
      echo "$k" >"$work/committed"
      k=$((k + 1))
    done
  ) &
  writer=$!
  until [ -s "$work/committed" ]; do sleep 0.05; done
  committed_before=$(cat "$work/committed")
  on_server "${long[@]}" --format trace --db "$server:$scale_db" -o "$work/during.trace" 2>"$work/err" &
  report=$!
  # The report stands mid-read while the writer commits two more batches.
  if hold_while_reading "$report" "$scale_db"; then
    target=$(($(cat "$work/committed") + 2))
    while [ "$(cat "$work/committed")" -lt "$target" ] && kill -0 "$writer" 2>/dev/null; do sleep 0.05; done
  fi
  kill -CONT "$report" 2>/dev/null
  wait "$report"
  code=$?
  committed_after=$(cat "$work/committed")
  touch "$work/stop-writer"
  wait "$writer"
  seen=$(($(sections "$work/during.trace") - base))
  batches=$((seen / per_batch))
  if [ "$code" != 0 ]; then
    fail "relatório durante a escrita: código $code: $(cat "$work/err")"
  elif [ $((committed_after - committed_before)) -lt 2 ]; then
    fail "o escritor gravou só $((committed_after - committed_before)) lotes durante o relatório"
  elif [ $((seen % per_batch)) != 0 ] || [ "$batches" -lt "$committed_before" ] || [ "$batches" -gt "$committed_after" ]; then
    fail "o relatório viu $seen linhas a mais: não são lotes inteiros entre $committed_before e $committed_after"
  else
    # The same report on the database as it was after that commit prints the same trace.
    last=$(cat "$work/committed")
    printf 'update VENDAPARCELARECEBER set VALOR = VALOR - %d where %s CODIGOESCRIT = 1;
delete from VENDAPARCELARECEBER where CODIGOPARCELA >= 100000 * %d; commit;\n' \
      $((last - batches)) "$first" $((batches + 1)) | server_sql "$scale_db"
    on_server "${long[@]}" --format trace --db "$server:$scale_db" -o "$work/snapshot.trace" 2>/dev/null
    if cmp -s "$work/during.trace" "$work/snapshot.trace"; then
      pass "com o escritor gravando ($committed_before..$committed_after lotes), o relatório viu o banco após o lote $batches"
    else
      fail "o relatório durante a escrita difere do banco após o lote $batches"
    fi
  fi
fi

# --- the server stops in the middle of a run ---------------------------------------------
echo "documento anterior" >"$work/old.pdf"
: >"$work/stopped.err"
files_before=$(ls -A "$work")
"$rpthost" run "${long[@]}" --format pdf --db "$server:$scale_db" --user SYSDBA --password-file "$password_file" \
  -o "$work/old.pdf" 2>"$work/stopped.err" &
run=$!
# The run is caught with a statement open on the server and held there while
# the server stops.
caught=no
hold_while_reading "$run" "$scale_db" && caught=yes
"$repo/scripts/server" stop --dir "$server_dir" >/dev/null
kill -CONT "$run" 2>/dev/null
wait "$run"
code=$?
message=$(cat "$work/stopped.err")
leftovers=$(comm -13 <(echo "$files_before") <(ls -A "$work"))
if [ "$caught" != yes ]; then
  fail "o relatório não foi visto lendo o banco: código $code"
elif [ "$code" = 3 ] && [[ $message == *"$server"* && $message == *"$scale_db"* ]] &&
  [ "$(cat "$work/old.pdf")" = "documento anterior" ] && [ -z "$leftovers" ]; then
  pass "servidor parado no meio: sai com 3, nomeia o banco, o arquivo anterior fica intacto"
else
  fail "servidor parado no meio: código $code, mensagem: $message, restos: $leftovers"
fi

finish
