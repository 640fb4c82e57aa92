// The commission collection receipts, run through the host on small databases.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Office 1 with its logo, address and phone. Payer 20 pays the commissions of
// sale 1 (properties 100, owned by 60, and 101, without owner); payer 22 those
// of sale 2 (property 102, a house).
//
// Receipt 701: installments 1 and 2 of sale 1.
// Receipt 702: installment 1 of sale 2, collected in two settlements.
// Receipt 703: installment 2 of sale 2 (the sale that ended receipt 702).
// Receipt 704: installment 3 of sale 2 and installment 3 of sale 1, collected
// from payer 20 and issued in July.
const char* const kBase = R"sql(
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Horizonte Ltda', 2, '12.345.678/0001-90');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (1, 1, '100', 1);
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (1, 1, 1, '4132245500');
insert into ESCRITORIO (CODIGOESCRIT, LOGO) values (1, x'89504E470D0A1A0A0000000D4948445200000030000000300802000000D8606ED00000009A4944415478DAEDD8B90D80400C44D15F0B2DD10F299DD2062011B2682F1F0433726AE9259646E6FC59104820814A39B6E59EBF801E8D9509438D89095BCDBC095BCA3C0B27CDB0093FCD980957CD80096F4DAF89004D9789184DBB89304DA389484D8B89604DD54430A5CA224BF36522515334D5AF8C75371C83B3174820811241862B02092490400209E407CA7C7AC637FC77CF1748A059D00541187FADE0457B220000000049454E44AE426082');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Construtora Vale Ltda');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (22, 'Marta Vendedora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (60, 'Otávio Proprietário');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (2, 'Casa');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 100, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 101, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 102, 2);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 100, 60, 1, 1);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 100);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 20);
insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, DATAEMISSAO) values (1, 1, 1, '2025-03-14');
insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, DATAEMISSAO) values (1, 1, 2, '2025-03-14');
insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, DATAEMISSAO) values (1, 1, 3, '2025-07-01');
insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 1, 1, '2025-04-02', 1000);
insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 2, 1, '2025-04-03', 2000);
insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 3, 1, '2025-07-10', 40);
insert into RECIBORECEBTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 1, 1, 701);
insert into RECIBORECEBTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 2, 1, 701);
insert into RECIBORECEBTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 3, 1, 704);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 2);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 22);
insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, DATAEMISSAO) values (1, 2, 1, '2025-06-20');
insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, DATAEMISSAO) values (1, 2, 2, '2025-06-20');
insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, DATAEMISSAO) values (1, 2, 3, '2025-07-01');
insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 1, '2025-06-25', 300);
insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 2, '2025-06-26', 700);
insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 2, 1, '2025-06-30', 500);
insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 3, 1, '2025-07-10', 60);
insert into RECIBORECEBTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 1, 1, 702);
insert into RECIBORECEBTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 1, 2, 702);
insert into RECIBORECEBTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 2, 1, 703);
insert into RECIBORECEBTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 3, 1, 704);
)sql";

// Built once and shared by the tests that only read it. The test that deletes rows makes its own
// copy from kBase.
const ScratchDatabase& Base() {
  static ScratchDatabase db(kBase);
  return db;
}

// Every run gets pCodigoEscrit=1 first, then the extras in order. The non-fatal check that the run
// ended lets callers still inspect a failed trace.
ReportRun Receipts(const std::string& db, Params extra) {
  Params params{{"pCodigoEscrit", "1"}};
  params.insert(params.end(), extra.begin(), extra.end());
  ReportRun run = RunTrace("RptCommissionCollectionReceipts", db, params);
  EXPECT_TRUE(run.Ended()) << run.result.message;
  return run;
}

// Takes one field from each row, keeping row order. at() throws if a row lacks the key, so a
// missing field fails the test loudly.
std::vector<std::string> Column(const std::vector<std::map<std::string, std::string>>& rows, const std::string& key) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.at(key));
  return out;
}

// Lists the page of each print of section n, in event order, using the trace's "section" events.
std::vector<int> PagesOf(const ReportRun& run, int n) {
  std::vector<int> pages;
  for (const auto& e : run.events)
    if (e["event"] == "section" && e["number"] == n) pages.push_back(e["page"].get<int>());
  return pages;
}

// Gives the section sequence of one receipt page: 16 and 8, one 9 per line, then fillers 14 up to
// ten lines, never fewer than one, then 10 and 12. For example, 2 lines give 16, 8, 9, 9, eight
// 14s, 10, 12, while 12 lines give a single 14.
std::vector<int> Expected(int lines) {
  std::vector<int> s{16, 8};
  s.insert(s.end(), lines, 9);
  s.insert(s.end(), lines >= 10 ? 1 : 10 - lines, 14);
  s.insert(s.end(), {10, 12});
  return s;
}

const std::string kApto100 = "    Imóvel 100 - Apartamento. Prop. 60 Otávio Proprietário";
// Property 101 has no IMOVELPESSOA row, so the owner's code and name print blank after "Prop.".
const std::string kApto101 = "    Imóvel 101 - Apartamento. Prop.  ";  // no responsible owner
const std::string kCasa102 = "    Imóvel 102 - Casa. Prop.  ";

// Gives the payment line that opens each settlement's block.
std::string Payment(int sale, int installment) {
  return "Comissão recebida conforme Venda Nº " + std::to_string(sale) + ", Parcela " + std::to_string(installment);
}

// Every payment of an installment on a receipt has its line and its share of
// the total, whatever the receipt before it ended with; lines come grouped by
// sale and installment, and the filler counts every printed line.
TEST(RptCommissionCollectionReceipts, EveryPaymentHasItsLineAndCountsInTheTotal) {
  struct Case {
    std::string receipt;
    std::vector<std::string> lines;
    std::vector<std::string> amounts;
    std::string total;
    std::string payer;
    std::string paid_on;
  };
  // Receipt 702 lists installment 1 twice, one block per settlement, each with the sale's
  // property. Its date is the later settlement, 26/06. Receipt 704 mixes two sales, sale 1 first,
  // and shows payer 0020, because its first rows belong to sale 1. Its total is 40 + 60 = 100,00.
  const std::vector<Case> cases{
      {"701",
       {Payment(1, 1), kApto100, kApto101, Payment(1, 2), kApto100, kApto101},
       {"1.000,00", "", "", "2.000,00", "", ""},
       "3.000,00",
       "0020 - Construtora Vale Ltda",
       "03/04/2025"},
      {"702", {Payment(2, 1), kCasa102, Payment(2, 1), kCasa102}, {"300,00", "", "700,00", ""}, "1.000,00",
       "0022 - Marta Vendedora", "26/06/2025"},
      {"703", {Payment(2, 2), kCasa102}, {"500,00", ""}, "500,00", "0022 - Marta Vendedora", "30/06/2025"},
      {"704", {Payment(1, 3), kApto100, kApto101, Payment(2, 3), kCasa102}, {"40,00", "", "", "60,00", ""}, "100,00",
       "0020 - Construtora Vale Ltda", "10/07/2025"},
  };
  ReportRun all = Receipts(Base().path(), {});
  // The unfiltered run prints receipts in number order. Each has its own page, with header 16 and
  // closing 12 once per page.
  EXPECT_EQ(Column(all.At(8, {"pRecibo_"}), "pRecibo_"), (std::vector<std::string>{"701", "702", "703", "704"}));
  EXPECT_EQ(PagesOf(all, 16), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(PagesOf(all, 12), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(all.PageCount(), 4);
  EXPECT_EQ(Column(all.At(12, {"pTotal"}), "pTotal"),
            (std::vector<std::string>{"3.000,00", "1.000,00", "500,00", "100,00"}));
  EXPECT_EQ(Column(all.At(12, {"pDataPagamento"}), "pDataPagamento"),
            (std::vector<std::string>{"03/04/2025", "26/06/2025", "30/06/2025", "10/07/2025"}));

  // Each receipt is also run alone. Only payment lines carry an amount, while property lines leave
  // pVlrEventos empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receipt);
    ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", c.receipt}});
    auto lines = run.At(9, {"pEventos", "pVlrEventos"});
    EXPECT_EQ(Column(lines, "pEventos"), c.lines);
    EXPECT_EQ(Column(lines, "pVlrEventos"), c.amounts);
    // The section sequence is checked against Expected, so the filler count follows the number of
    // printed lines, properties included.
    EXPECT_EQ(run.Sections(), Expected(static_cast<int>(c.lines.size())));
    EXPECT_EQ(run.Value("pTotal"), c.total);
    EXPECT_EQ(run.Value("pNomePessoaPgto"), c.payer);
    EXPECT_EQ(run.Value("pDataPagamento"), c.paid_on);
  }
}

TEST(RptCommissionCollectionReceipts, PublishesTheAgencyAndThePlace) {
  ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", "703"}});
  // The office header comes from its default address, with number 100, and its contact. The raw
  // phone '4132245500' is shown as "(41) 3224-5500".
  EXPECT_EQ(run.At(16, {"pNomeEmpresa", "pInscricaoEstadual", "pEnderecoEmpresa", "pTelefone"}).at(0),
            (std::map<std::string, std::string>{{"pNomeEmpresa", "Imobiliária Horizonte Ltda"},
                                                {"pInscricaoEstadual", "12.345.678/0001-90"},
                                                {"pEnderecoEmpresa", "Rua XV de Novembro, nº 100  Centro - Curitiba/PR"},
                                                {"pTelefone", "(41) 3224-5500"}}));
  // The place in the closing section repeats the office's city and state.
  EXPECT_EQ(run.At(12, {"pCidadeImobiliaria", "pUFImobiliaria"}).at(0),
            (std::map<std::string, std::string>{{"pCidadeImobiliaria", "Curitiba"}, {"pUFImobiliaria", "PR"}}));
  std::string logo;
  for (const auto& e : run.events)
    if (e["event"] == "image" && e["name"] == "LOGOEMPRESA") logo = e["png"].get<std::string>();
  EXPECT_TRUE(logo.starts_with("iVBORw0KGgo")) << logo;
}

TEST(RptCommissionCollectionReceipts, FiltersPickTheReceipts) {
  struct Case {
    Params params;
    std::vector<std::string> receipts;
  };
  // "701;703..704" mixes a single number and a range. 26/06/2025 matches only 702's second
  // settlement. July selects 704, whose installments were issued on 2025-07-01. Payer 22 owns sale
  // 2, so 704 comes back too. Property 101 belongs to sale 1, whose receipts are 701 and 704. The
  // appended pCodigoEscrit=2 is expected to be the value read, and it finds nothing.
  const std::vector<Case> cases{
      {{{"pNumeroRecibo", "701;703..704"}}, {"701", "703", "704"}},
      {{{"pDataRec", "26/06/2025"}}, {"702"}},
      {{{"pPeriodo", "15/07/2025"}}, {"704"}},
      {{{"pCodigoPessoaFin", "22"}}, {"702", "703", "704"}},
      {{{"pCodigoImovel", "101"}}, {"701", "704"}},
      {{{"pCodigoEscrit", "2"}}, {}},
  };
  for (const Case& c : cases) {
    std::string name;
    // The parameter list becomes the trace label, so a failing case names its filters.
    for (const auto& [k, v] : c.params) name += k + "=" + v + " ";
    SCOPED_TRACE(name);
    ReportRun run = Receipts(Base().path(), c.params);
    EXPECT_EQ(Column(run.At(8, {"pRecibo_"}), "pRecibo_"), c.receipts);
    // One page per receipt, so a run that finds nothing has zero pages and no sections.
    EXPECT_EQ(run.PageCount(), static_cast<int>(c.receipts.size()));
    if (c.receipts.empty()) {
      EXPECT_TRUE(run.Sections().empty());
    }
  }
}

// An agency without a default address, a sale without properties and a
// commission plan without its payer still print their receipts.
TEST(RptCommissionCollectionReceipts, MissingAddressPropertiesOrPayerKeepTheReceipt) {
  ScratchDatabase db(kBase);
  // Removes the office address, sale 2's properties and sale 1's plan header at once. The LEFT
  // joins must keep every receipt.
  db.Run(
      "delete from PESSOAENDERECO where CODIGOPESSOAFIN = 1;\n"
      "delete from VENDAIMOVEL where CODIGOVENDA = 2;\n"
      "delete from VENDACOMISSAORECEBERCAB where CODIGOVENDA = 1;\n");
  ReportRun run = Receipts(db.path(), {});
  // The totals match the full fixture, so no settlement row was lost to a missing join.
  EXPECT_EQ(Column(run.At(12, {"pRecibo_", "pTotal"}), "pTotal"),
            (std::vector<std::string>{"3.000,00", "1.000,00", "500,00", "100,00"}));
  // Receipts 701 and 704 start with sale 1 rows, so they show the empty payer "0000 - ".
  EXPECT_EQ(Column(run.At(8, {"pNomePessoaPgto"}), "pNomePessoaPgto"),
            (std::vector<std::string>{"0000 - ", "0022 - Marta Vendedora", "0022 - Marta Vendedora", "0000 - "}));
  EXPECT_EQ(run.Value("pCidadeImobiliaria"), "");
  ReportRun one = Receipts(db.path(), {{"pNumeroRecibo", "703"}});
  // Without properties, receipt 703 prints only its payment line, followed by nine fillers.
  EXPECT_EQ(Column(one.At(9, {"pEventos"}), "pEventos"), (std::vector<std::string>{Payment(2, 2)}));
  EXPECT_EQ(one.Sections(), Expected(1));
}

TEST(RptCommissionCollectionReceipts, RendersThroughItsLayout) {
  PdfRun pdf = RunPdfText("RptCommissionCollectionReceipts", Base().path(), {{"pCodigoEscrit", "1"}});
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  for (const char* expected : {"RECIBO", "de comissão recebida", "Recebemos de", "Construtora Vale Ltda",
                               "Comissão recebida conforme Venda Nº 1, Parcela 2", "Imóvel 100 - Apartamento",
                               "Total recebido (R$)", "3.000,00", "plena quitação", "Imobiliária Horizonte Ltda"})
    EXPECT_NE(pdf.text.find(expected), std::string::npos) << expected;
  size_t pages = 0;
  // Counts form feeds, one per printed page: four receipts give four pages.
  for (char ch : pdf.text) pages += (ch == '\f');
  EXPECT_EQ(pages, 4u);
}

// The spreadsheet: a receipt's lines are its rows, between its head (number,
// payer) as a group row and its total; the rest of the page stays there. The
// head of the lines shares its band with the receipt's wording, so the
// columns keep their keys.
TEST(RptCommissionCollectionReceipts, ExportsRowsByRole) {
  // Receipts 701 and 703 give 6 and 2 lines, matching the role string below: a group row, the
  // lines, then the total.
  CsvRun csv = RunCsv("RptCommissionCollectionReceipts", Base().path(),
                      {{"pCodigoEscrit", "1"}, {"pNumeroRecibo", "701;703"}});
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "pEventos", "pVlrEventos"}));
  EXPECT_EQ(csv.Roles(), "grupo|.|.|.|.|.|.|total|grupo|.|.|total") << csv.Text();
  // Each group row joins the receipt number, the payer and the office name.
  EXPECT_EQ(csv.Joined("grupo"), (std::vector<std::string>{"701 0020 - Construtora Vale Ltda Imobiliária Horizonte Ltda",
                                                           "703 0022 - Marta Vendedora Imobiliária Horizonte Ltda"}));
  EXPECT_EQ(csv.Cells("", "pEventos"),
            (std::vector<std::string>{Payment(1, 1), kApto100, kApto101, Payment(1, 2), kApto100, kApto101,
                                      Payment(2, 2), kCasa102}));
  // Amounts are written without thousands separators, e.g. "1000,00", and property lines stay
  // empty. Only the total rows carry the sum.
  EXPECT_EQ(csv.Cells("", "pVlrEventos"), (std::vector<std::string>{"1000,00", "", "", "2000,00", "", "", "500,00", ""}));
  EXPECT_EQ(csv.Cells("total", "pVlrEventos"), (std::vector<std::string>{"3000,00", "500,00"}));
}

}  // namespace
