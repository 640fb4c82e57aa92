/*
 * Reads the code-and-name lists behind the form's pickers, one fixed query per table. The table
 * name is only ever a key into that map. A name the map lacks returns before any connection is
 * opened, so it never reaches SQL. A known table is read on a connection of its own into a column
 * store. The result is checked for an integer code column and a text name column, then turned into
 * entries.
 */
#include "web/pickers.h"

#include <map>

#include "host/data/column_store.h"
#include "host/data/connection.h"
#include "host/runtime/exceptions.h"

namespace web {

namespace {

// Code and name of each table a definition may look up, at most a screenful
// of codes more than anyone picks from a list.
const std::map<std::string, std::string>& Queries() {
  // Built on the first call and shared after that. Each query caps the list at 500 rows and orders
  // by code. Grouping by code, with min() on the name, keeps one row per code even where a join or
  // repeated rows would give several.
  static const std::map<std::string, std::string> queries = {
      {"ESCRITORIO",
       "select first 500 E.CODIGOESCRIT, coalesce(P.NOME, '') from ESCRITORIO E "
       "left join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = E.CODIGOESCRIT order by E.CODIGOESCRIT"},
      {"EMPREENDIMENTO",
       "select first 500 EM.CODIGOEMPREEND, min(coalesce(EM.NOMEEMPRE, '')) from EMPREENDIMENTO EM "
       "group by EM.CODIGOEMPREEND order by EM.CODIGOEMPREEND"},
      {"IMOVEL",
       "select first 500 IM.CODIGOIMOVEL, min(trim(coalesce(TP.DSTPIMOVEL, '') || ' ' || coalesce(VE.ENDERECO1, '') "
       "|| coalesce(', ' || IM.NRENDERECO, '') || coalesce(' ' || IM.COMPLEMENTO, ''))) from IMOVEL IM "
       "left join TPIMOVEL TP on TP.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL "
       "left join VENDERECO VE on VE.CODIGOENDERECO = IM.CODIGOENDERECO "
       "group by IM.CODIGOIMOVEL order by IM.CODIGOIMOVEL"},
      {"PESSOAFINANCEIRO",
       "select first 500 P.CODIGOPESSOAFIN, coalesce(P.NOME, '') from PESSOAFINANCEIRO P order by P.CODIGOPESSOAFIN"},
      {"RECIBORECEBPARCELABAIXA",
       "select first 500 R.NUMERORECIBO, 'venda ' || min(R.CODIGOVENDA) || ', parcela ' || min(R.CODIGOPARCELA) "
       "from RECIBORECEBPARCELABAIXA R group by R.NUMERORECIBO order by R.NUMERORECIBO"},
  };
  return queries;
}

}  // namespace

// The lookup is exact and case-sensitive, so "escritorio" has no picker while "ESCRITORIO" has
// one.
bool HasPicker(const std::string& table) { return Queries().count(table) > 0; }

std::vector<std::string> PickerTables() {
  std::vector<std::string> tables;
  // The map iterates in key order, so the tables come out sorted by name.
  for (const auto& [table, query] : Queries()) tables.push_back(table);
  return tables;
}

std::optional<std::vector<PickerEntry>> ReadPicker(const std::string& database, const std::string& table) {
  auto query = Queries().find(table);
  // An unknown table yields nothing here rather than an error, and the server turns that into a
  // 404.
  if (query == Queries().end()) return std::nullopt;
  auto connection = host::Connection::Open(database);
  host::ColumnStore store;
  connection->Query(query->second, host::Variant(), store);
  std::vector<PickerEntry> entries;
  const host::Column& codes = store.column(0);
  const host::Column& names = store.column(1);
  // Column 0 must hold integers and column 1 text, or the query's shape is reported as a HostError
  // naming the table.
  if (codes.storage() != host::Storage::Int || names.storage() != host::Storage::Text)
    throw host::HostError("seletor de " + table + ": a consulta não devolve código e nome");
  for (size_t row = 0; row < store.row_count(); ++row) {
    // A row with a null code is skipped. A null name becomes "", so each entry has a usable code.
    if (codes.IsNull(row)) continue;
    entries.push_back({codes.Int(row), std::string(names.IsNull(row) ? "" : names.Text(row))});
  }
  return entries;
}

}  // namespace web
