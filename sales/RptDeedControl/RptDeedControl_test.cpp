// The deed control report run through the host on small databases.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

using namespace testing_support;

namespace {

// Company 1 sold properties 101 (development 10, owner 20) and 102 (two
// responsible owners, 25 and 21) in sale 1, and 103 (no development, no
// owner) in sale 2; sale 4 lies before the period. Company 2 sold its own 101
// on the same day, with a deed of its own.
const char* const kBase = R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Alfa Ltda', '11.111.111/0001-11');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (2, 'Beta Imóveis Ltda', '22.222.222/0001-22');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Ana Proprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (21, 'Bia Coproprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (25, 'Caio Coproprietário');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'das Flores');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 10, 'Residencial Sol');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 11, 'Edifício Lua');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, CODIGOEMPREEND) values (1, 101, 1, 1, '100', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, COMPLEMENTO, CODIGOEMPREEND) values (1, 102, 1, 1, '200', 'Apto 21', 11);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (1, 103, 1, 1, '300');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (2, 101, 1, 1, '900');
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 25, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 21, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 20, 1, 0);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (2, 101, 25, 1, 1);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 1, '2025-03-10');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 2, '2025-05-01');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 4, '2024-12-31');
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (2, 1, '2025-03-10');
insert into VENDAESCRITURA (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA, OFICIO, LIVRO, FOLHA, DATA) values (1, 1, 101, 0, '2º Tabelionato', '10', '20', '2025-04-01');
insert into VENDAESCRITURA (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA, OFICIO, LIVRO, FOLHA, DATA) values (1, 1, 101, 1, '1º Registro', '2-RG', '5v', '2025-05-02');
insert into VENDAESCRITURA (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA, OFICIO, LIVRO, FOLHA, DATA) values (1, 1, 102, 0, '3º Tabelionato', '11', '21', null);
insert into VENDAESCRITURA (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA, OFICIO, LIVRO, FOLHA, DATA) values (1, 1, 102, 1, '1º Registro', '2-RG', '6', '2025-06-30');
insert into VENDAESCRITURA (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA, OFICIO, LIVRO, FOLHA, DATA) values (1, 2, 103, 1, '2º Registro', '7', '8', '2025-07-15');
insert into VENDAESCRITURA (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA, OFICIO, LIVRO, FOLHA, DATA) values (1, 4, 103, 0, '9º Tabelionato', '1', '1', '2025-01-10');
insert into VENDAESCRITURA (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, TIPOESCRITURA, OFICIO, LIVRO, FOLHA, DATA) values (2, 1, 101, 0, 'Tabelionato de Outra Cidade', '1', '2', '2025-03-20');
)sql";

// Company 1 over all of 2025, which takes in sales 1 and 2 but not sale 4 of 31/12/2024; extra
// pairs are appended after the defaults, not merged into them.
Params Parametros(Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pDataInicial", "01/01/2025"}, {"pDataFinal", "31/12/2025"}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

using Linha = std::map<std::string, std::string>;
// The eleven keys the report publishes for each line, in column order.
const std::vector<std::string> kChaves = {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11"};

// Every line with its eleven values, as the first of its three bands shows them.
std::vector<Linha> Linhas(const ReportRun& run) { return run.At(9, kChaves); }

TEST(RptDeedControl, OneLinePerSaleAndPropertyWithBothDeedsSideBySide) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace("RptDeedControl", db.path(), Parametros());
  ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
  // Both header values come from the first row of the result, which for company 1 is sale 1,
  // property 101.
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Alfa Ltda");
  EXPECT_EQ(run.Value("pInscrFederalEmpresa"), "11.111.111/0001-11");
  // Each line prints its three bands; the column headers follow the page header.
  EXPECT_EQ(run.Pages(), "p1:1 p1:8 p1:9 p1:10 p1:11 p1:9 p1:10 p1:11 p1:9 p1:10 p1:11");
  // The shared address prefix. The rest shows how empty parts leave spaces: property 101 has
  // number "100" and no complements, so "100" + " " + "" + " " + "" + " - " gives "100   - ",
  // while the "Apto 21" of property 102 gives "200  Apto 21 - ".
  const std::string endereco = "Apartamento Rua das Flores, ";
  // Sale 4 is missing because its sale date falls in 2024, although one of its deeds is dated
  // 2025; the deed of company 2 is missing because only company 1 is asked for.
  const std::vector<Linha> esperadas = {
      // Sale 1, property 101: the purchase deed and its registration.
      {{"R1", "0001"}, {"R2", "0020"}, {"R3", "Ana Proprietária"}, {"R4", "0101"},
       {"R5", endereco + "100   - Centro Curitiba - PR - Residencial Sol"},
       {"R6", "2º Tabelionato"}, {"R7", "10 / 20"}, {"R8", "01/04/2025"},
       {"R9", "1º Registro"}, {"R10", "2-RG / 5v"}, {"R11", "02/05/2025"}},
      // Property 102 of the same sale: no sale code; of its two responsible
      // owners the lowest code; a deed without date shows none.
      {{"R1", ""}, {"R2", "0021"}, {"R3", "Bia Coproprietária"}, {"R4", "0102"},
       {"R5", endereco + "200  Apto 21 - Centro Curitiba - PR - Edifício Lua"},
       {"R6", "3º Tabelionato"}, {"R7", "11 / 21"}, {"R8", ""},
       {"R9", "1º Registro"}, {"R10", "2-RG / 6"}, {"R11", "30/06/2025"}},
      // Sale 2: only the registration; no owner, no development.
      {{"R1", "0002"}, {"R2", "0000"}, {"R3", ""}, {"R4", "0103"},
       {"R5", endereco + "300   - Centro Curitiba - PR"},
       {"R6", ""}, {"R7", ""}, {"R8", ""},
       {"R9", "2º Registro"}, {"R10", "7 / 8"}, {"R11", "15/07/2025"}},
  };
  // Band 9 prints only after every row of its line was read, so it already shows both deeds.
  EXPECT_EQ(Linhas(run), esperadas);
  // The registration bands show what the line's first band showed.
  EXPECT_EQ(run.At(11, kChaves), esperadas);
}

// The owner shown does not depend on the order in which the owners were
// recorded, and the line's deeds stay those of the property.
TEST(RptDeedControl, PropertyWithTwoResponsibleOwnersShowsTheLowestCode) {
  // Two recording orders: kBase adds owner 25 before 21, and the second run deletes 21 and adds it
  // back last; both runs must show 21.
  for (const char* ordem : {"", "delete from IMOVELPESSOA where CODIGOPESSOAFIN = 21;"
                                "insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, "
                                "RESPONSAVEL) values (1, 102, 21, 1, 1);"}) {
    ScratchDatabase db(std::string(kBase) + ordem);
    // Development 11 holds only property 102, so the run has exactly one line.
    ReportRun run = RunTrace("RptDeedControl", db.path(), Parametros({{"pCodigoEmpreend", "11"}}));
    const std::vector<Linha> linhas = Linhas(run);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].at("R2"), "0021");
    EXPECT_EQ(linhas[0].at("R6"), "3º Tabelionato");
    EXPECT_EQ(linhas[0].at("R9"), "1º Registro");
    // The column headers, then bands 9, 10 and 11 once for the single line.
    EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9, 10, 11}));
  }
}

TEST(RptDeedControl, FiltersApplyToBothDeedTypes) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params filtros;
    std::vector<std::string> imoveis;  // R4 of every line
    std::vector<std::string> registros;  // R9 of every line
  };
  // The list "10;11" and the range " 1..2 " show the filter syntax, with the spaces trimmed before
  // filtering, and sale 3 does not exist, so no line prints. The last case finds sale 4, whose
  // only deed is a purchase deed, so the R9 of its line is empty.
  const std::vector<Caso> casos = {
      {{{"pCodigoEmpreend", "10"}}, {"0101"}, {"1º Registro"}},
      {{{"pCodigoEmpreend", "10;11"}}, {"0101", "0102"}, {"1º Registro", "1º Registro"}},
      {{{"pCodigoVenda", "2"}}, {"0103"}, {"2º Registro"}},
      {{{"pCodigoVenda", " 1..2 "}, {"pCodigoEmpreend", "11"}}, {"0102"}, {"1º Registro"}},
      {{{"pCodigoVenda", "3"}}, {}, {}},
      // The period decides which sales count, not the deed dates.
      {{{"pDataInicial", "01/12/2024"}, {"pDataFinal", "31/12/2024"}}, {"0103"}, {""}},
  };
  for (const Caso& c : casos) {
    Params p = Parametros();
    for (const auto& f : c.filtros) {
      // A filter whose key Parametros already holds replaces the default, as the period case
      // needs; others are appended.
      bool trocado = false;
      for (auto& q : p)
        if (q.first == f.first) q.second = f.second, trocado = true;
      if (!trocado) p.push_back(f);
    }
    // Names a failing case by its filters.
    SCOPED_TRACE(::testing::PrintToString(c.filtros));
    ReportRun run = RunTrace("RptDeedControl", db.path(), p);
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    std::vector<std::string> imoveis, registros;
    for (const Linha& l : Linhas(run)) imoveis.push_back(l.at("R4")), registros.push_back(l.at("R9"));
    EXPECT_EQ(imoveis, c.imoveis);
    EXPECT_EQ(registros, c.registros);
  }
}

TEST(RptDeedControl, OtherCompanyAndEmptyResult) {
  ScratchDatabase db(kBase);
  // Company 2 also has a sale 1 and a property 101 on the same day. Its single line, with its own
  // owner 25 and its own deed, shows that the company code keeps the two apart in the query.
  ReportRun beta = RunTrace("RptDeedControl", db.path(), Parametros({{"pCodigoEscrit", "2"}}));
  ASSERT_EQ(Linhas(beta).size(), 1u);
  EXPECT_EQ(Linhas(beta)[0].at("R2"), "0025");
  EXPECT_EQ(Linhas(beta)[0].at("R6"), "Tabelionato de Outra Cidade");
  EXPECT_EQ(beta.Value("pNomeEmpresa"), "Beta Imóveis Ltda");

  // Nothing sold in the period: no section, no header values.
  ReportRun vazio = RunTrace("RptDeedControl", db.path(), Parametros({{"pCodigoEscrit", "3"}}));
  ASSERT_EQ(vazio.result.ExitCode(), 0) << vazio.result.message;
  // Company 3 has no sales: the query runs but yields no rows, so nothing prints and the header
  // keys stay empty.
  EXPECT_TRUE(vazio.Sections().empty());
  EXPECT_EQ(vazio.Value("pNomeEmpresa"), "");
  // Both deed types come from one statement, the union of the two halves.
  EXPECT_EQ(vazio.Statements().size(), 1u);
}

TEST(RptDeedControl, PeriodEndingBeforeItStartsIsRefusedBeforeAnyQuery) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace("RptDeedControl", db.path(),
                           Parametros({{"pDataInicial", "02/01/2025"}, {"pDataFinal", "01/01/2025"}}));
  // The period check fails inside the run, which ends with exit code 1 and the report's message.
  EXPECT_EQ(run.result.ExitCode(), 1);
  EXPECT_EQ(run.result.message, "Data inicial do período de vendas não pode ser maior que a data final. Verifique!");
  // No statement ran, because the parameters are checked before the query is built.
  EXPECT_TRUE(run.Statements().empty());
  EXPECT_TRUE(run.Sections().empty());
}

// What a user reads in the PDF: the headers and one deed line.
TEST(RptDeedControl, PrintedDocument) {
  ScratchDatabase db(kBase);
  // Sale 2 alone, so the PDF has one line: the registration of property 103, with office "2º
  // Registro" and date 15/07/2025.
  PdfRun pdf = RunPdfText("RptDeedControl", db.path(), Parametros({{"pCodigoVenda", "2"}}));
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  // Titles and column heads come from the report layout; the company name, the office and the date
  // come from published values.
  for (const char* texto : {"Controle de Escrituras", "Imobiliária Alfa Ltda", "Livro / Folha", "Registro",
                            "2º Registro", "15/07/2025"}) {
    EXPECT_NE(pdf.text.find(texto), std::string::npos) << texto << "\n" << pdf.text;
  }
}

// The spreadsheet: each of a line's three bands is a row (the sale, owner and
// property; the purchase deed; its registration), each value under the head
// printed above it.
TEST(RptDeedControl, ExportsRowsByRole) {
  ScratchDatabase db(kBase);
  CsvRun csv = RunCsv("RptDeedControl", db.path(), Parametros());
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  // Heads come in pairs because two columns share each one: the owner's code and name, the
  // purchase and registration offices, the property code and description, the two books and the
  // two dates.
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Venda", "Proprietário", "Proprietário", "Ofício", "Ofício",
                                                   "Imóvel", "Imóvel", "Livro / Folha", "Livro / Folha", "Data",
                                                   "Data"}));
  // Nine data rows, three bands for each of the three lines, all with the same role.
  EXPECT_EQ(csv.Roles(), ".|.|.|.|.|.|.|.|.") << csv.Text();
  // The bands of the first line: sale, owner and property; then the purchase deed in the first
  // column of each pair; then the registration in the second.
  const std::vector<std::vector<std::string>> primeira = {
      {"", "0001", "0020", "Ana Proprietária", "", "", "0101",
       "Apartamento Rua das Flores, 100   - Centro Curitiba - PR - Residencial Sol", "", "", "", ""},
      {"", "", "", "", "2º Tabelionato", "", "", "", "10 / 20", "", "01/04/2025", ""},
      {"", "", "", "", "", "1º Registro", "", "", "", "2-RG / 5v", "", "02/05/2025"},
  };
  // The head row plus nine band rows.
  ASSERT_EQ(csv.rows.size(), 10u);
  EXPECT_EQ(std::vector<std::vector<std::string>>(csv.rows.begin() + 1, csv.rows.begin() + 4), primeira);
  // The sale code appears only in the first band of the first line of each sale, so the rows for
  // property 102 of sale 1 stay empty.
  EXPECT_EQ(csv.Cells("", "Venda"), (std::vector<std::string>{"0001", "", "", "", "", "", "0002", "", ""}));
}

}  // namespace
