// Data sets: loading a wide query into TnClientDataSet against a bare fetch
// loop of the same statement, sorting a million rows in memory, and the bytes
// held per row. Run on a generated database (rpthost demo --scale).
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <filesystem>
#include <random>

#include "db/database.h"
#include "host/data/connection.h"
#include "host/data/services.h"
#include "tests/support/harness.h"

namespace {

// The installments receivable shape: codes, names, dates, amounts, a long text.
const char* kWideQuery =
    "select PR.CODIGOVENDA, PR.CODIGOPARCELA, PR.SEQPARCELA, PR.TIPOPROCESSO, PR.NUMEROPROCESSO, PR.SITUACAO, "
    "PR.DATAVENCIMENTO, PR.VALOR, PF.NOME, PF.INSCFEDERAL, IM.COMPLEMENTO, IM.DESCRESTRUTURA, "
    "'Parcela ' || PR.NUMEROPROCESSO || ' da venda ' || PR.CODIGOVENDA as DESCRICAO "
    "from VENDAPARCELARECEBER PR join VENDAPARCELARECEBERCAB PC on PC.CODIGOESCRIT = PR.CODIGOESCRIT "
    "and PC.CODIGOVENDA = PR.CODIGOVENDA join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = PC.CODIGOPESSOAFIN "
    "join VENDAIMOVEL VI on VI.CODIGOESCRIT = PR.CODIGOESCRIT and VI.CODIGOVENDA = PR.CODIGOVENDA "
    "join IMOVEL IM on IM.CODIGOESCRIT = VI.CODIGOESCRIT and IM.CODIGOIMOVEL = VI.CODIGOIMOVEL";

const std::string& ScaledDatabase() {
  static std::string path = [] {
    std::string p = testing_support::TempPath("-bench.fdb");
    db::CreateScaledDatabase(p, 100, 7);
    return p;
  }();
  return path;
}

void BM_LoadIntoDataSet(benchmark::State& state) {
  auto connection = host::Connection::Open(ScaledDatabase());
  host::ScopedConnection scope(connection.get());
  size_t rows = 0, bytes = 0;
  for (auto _ : state) {
    auto ds = host::ExecutarSQL(kWideQuery);
    rows = static_cast<size_t>(ds->RecordCount());
    bytes = ds->BytesHeld();
    benchmark::DoNotOptimize(ds);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["bytes_per_row"] = rows ? static_cast<double>(bytes) / static_cast<double>(rows) : 0;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}
BENCHMARK(BM_LoadIntoDataSet)->Unit(benchmark::kMillisecond);

// The same statement fetched with the Firebird interface into one message
// buffer, keeping nothing: what loading cannot go below.
void BM_BareFetch(benchmark::State& state) {
  using namespace Firebird;
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper st(master->getStatus());
  IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
  dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  IAttachment* att = master->getDispatcher()->attachDatabase(&st, ScaledDatabase().c_str(), dpb->getBufferLength(&st),
                                                             dpb->getBuffer(&st));
  ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  size_t rows = 0;
  for (auto _ : state) {
    IStatement* stmt = att->prepare(&st, tra, 0, kWideQuery, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    rows = 0;
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) ++rows;
    benchmark::DoNotOptimize(buffer.data());
    rs->close(&st);
    meta->release();
    stmt->free(&st);
  }
  tra->rollback(&st);
  att->detach(&st);
  dpb->dispose();
  st.dispose();
  state.counters["rows"] = static_cast<double>(rows);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond);

// A million rows of an integer, a date-like real and a name, sorted by name then code.
void BM_SortMillionRows(benchmark::State& state) {
  host::TnClientDataSet ds;
  ds.AddFieldDef("CODIGO", host::TFieldType::ftInteger);
  ds.AddFieldDef("DATA", host::TFieldType::ftDate);
  ds.AddFieldDef("NOME", host::TFieldType::ftString, 60);
  ds.CreateDataSet();
  std::mt19937 rng(3);
  const char* names[] = {"Álvaro", "alvaro", "Bruno", "Carla", "Débora", "Eduardo", "Fátima", "Gustavo"};
  for (int i = 0; i < 1000000; ++i) {
    auto& store = ds.store();
    store.column(0).AppendInt(static_cast<int64_t>(rng() % 100000));
    store.column(1).AppendReal(45000 + rng() % 1000);
    store.column(2).AppendText(std::string(names[rng() % 8]) + " " + std::to_string(rng() % 1000));
  }
  ds.Open();
  for (auto _ : state) {
    ds.SetIndexFieldNames("NOME;CODIGO");
    ds.SetIndexFieldNames("DATA;CODIGO");
  }
  state.counters["bytes_per_row"] = static_cast<double>(ds.BytesHeld()) / 1e6;
  state.SetItemsProcessed(state.iterations() * 2000000);
}
BENCHMARK(BM_SortMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing a generated database: about 100 thousand installments and all they hang on.
void BM_GenerateScale100(benchmark::State& state) {
  for (auto _ : state) {
    std::string path = testing_support::TempPath("-gen.fdb");
    db::CreateScaledDatabase(path, 100, 11);
    std::filesystem::remove(path);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_GenerateScale100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
