// The transfer payment receipts, run through the host on small databases.
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Office 1 with its logo, address and phone. Sale 1 sells property 100, whose
// responsible owner is 20 and whose co-owner is 21; sale 2 sells property 102
// of owner 21.
//
// Receipt 3001 to owner 20: transfers of installments 3 and 4 of sale 1.
// Receipt 3002 to owner 20: installment 5 of sale 1, paid in two settlements.
// Receipt 3003 to owner 21: installment 3 of sale 1 (its share) and
// installment 2 of sale 2.
const char* const kBase = R"sql(
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Horizonte Ltda', 2, '12.345.678/0001-90');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (1, 1, '100', 1);
insert into ESCRITORIO (CODIGOESCRIT, LOGO) values (1, x'89504E470D0A1A0A0000000D4948445200000030000000300802000000D8606ED00000009A4944415478DAEDD8B90D80400C44D15F0B2DD10F299DD2062011B2682F1F0433726AE9259646E6FC59104820814A39B6E59EBF801E8D9509438D89095BCDBC095BCA3C0B27CDB0093FCD980957CD80096F4DAF89004D9789184DBB89304DA389484D8B89604DD54430A5CA224BF36522515334D5AF8C75371C83B3174820811241862B02092490400209E407CA7C7AC637FC77CF1748A059D00541187FADE0457B220000000049454E44AE426082');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Otávio Proprietário');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (21, 'Lúcia Coproprietária');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (2, 'Casa');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 100, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 102, 2);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 100, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 100, 21, 1, 0);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 102, 21, 1, 1);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 100);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, DATAEMISSAO) values (1, 1, 3, 20, '2025-07-20');
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, DATAEMISSAO) values (1, 1, 4, 20, '2025-08-20');
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, DATAEMISSAO) values (1, 1, 5, 20, '2025-09-20');
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, DATAEMISSAO) values (1, 1, 3, 21, '2025-07-20');
insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 3, 20, 1, '2025-08-25', 1880);
insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 4, 20, 1, '2025-08-25', 1880);
insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 5, 20, 1, '2025-09-25', 1000);
insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 5, 20, 2, '2025-09-26', 880);
insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 3, 21, 1, '2025-10-01', 470);
insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 3, 20, 1, 3001);
insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 4, 20, 1, 3001);
insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 5, 20, 1, 3002);
insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 5, 20, 2, 3002);
insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 3, 21, 1, 3003);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 2);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, DATAEMISSAO) values (1, 2, 2, 21, '2025-09-01');
insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 2, 21, 1, '2025-10-01', 950);
insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 2, 21, 1, 3003);
)sql";

// Built once and shared by tests that only read it; tests that change data build their own copy
// from kBase.
const ScratchDatabase& Base() {
  static ScratchDatabase db(kBase);
  return db;
}

// pCodigoEscrit=1 comes first and extras are appended after it. The filter case with office 2,
// which expects no receipts, relies on the appended value taking effect.
ReportRun Receipts(const std::string& db, Params extra) {
  Params params{{"pCodigoEscrit", "1"}};
  params.insert(params.end(), extra.begin(), extra.end());
  ReportRun run = RunTrace("RptTransferPaymentReceipts", db, params);
  // Uses EXPECT rather than ASSERT, so a failed run is reported but still returned for the checks
  // that follow.
  EXPECT_TRUE(run.Ended()) << run.result.message;
  return run;
}

std::vector<std::string> Column(const std::vector<std::map<std::string, std::string>>& rows, const std::string& key) {
  std::vector<std::string> out;
  // at() throws when a row lacks the key, which fails the test instead of yielding an empty cell.
  for (const auto& row : rows) out.push_back(row.at(key));
  return out;
}

// Builds the expected section sequence: 16 and 8, one 9 per line, then 14 as padding up to ten
// lines (at least one), then 10 and 12. For four lines this gives 16, 8, 9×4, 14×6, 10, 12. For
// twelve lines it gives a single 14.
std::vector<int> Expected(int lines) {
  std::vector<int> s{16, 8};
  s.insert(s.end(), lines, 9);
  s.insert(s.end(), lines >= 10 ? 1 : 10 - lines, 14);
  s.insert(s.end(), {10, 12});
  return s;
}

std::string Payment(int sale, int installment) {
  // The report's own text plus the ", Parcela N" suffix that the printed line carries.
  return "Repasse Pago conforme Venda Nº " + std::to_string(sale) + ", Parcela " + std::to_string(installment);
}

// Property lines are indented four spaces and follow each payment line with an empty value column.
const std::string kApto = "    Imóvel 100 - Apartamento. Prop. 20 Otávio Proprietário";
const std::string kCasa = "    Imóvel 102 - Casa. Prop. 21 Lúcia Coproprietária";

// Every payment to its person of an installment has its line and counts in
// the receipt's total.
TEST(RptTransferPaymentReceipts, EveryPaymentHasItsLineAndCountsInTheTotal) {
  struct Case {
    std::string receipt;
    std::vector<std::string> lines;
    std::string total;
    std::string person;
    std::string signs;
    std::string paid_on;
  };
  // Totals are the sums of settlement values: 1880 + 1880 = 3760 for 3001, 1000 + 880 = 1880 for
  // 3002, and 470 + 950 = 1420 for 3003. For 3002, whose two settlements fall on consecutive days,
  // the expected payment date is the later one.
  const std::vector<Case> cases{
      {"3001", {Payment(1, 3), kApto, Payment(1, 4), kApto}, "3.760,00", "0020 - Otávio Proprietário",
       "Otávio Proprietário", "25/08/2025"},
      {"3002", {Payment(1, 5), kApto, Payment(1, 5), kApto}, "1.880,00", "0020 - Otávio Proprietário",
       "Otávio Proprietário", "26/09/2025"},
      {"3003", {Payment(1, 3), kApto, Payment(2, 2), kCasa}, "1.420,00", "0021 - Lúcia Coproprietária",
       "Lúcia Coproprietária", "01/10/2025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receipt);
    ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", c.receipt}});
    // Section 9 carries the line text, and section 8 carries the receipt number and person.
    EXPECT_EQ(Column(run.At(9, {"pEventos"}), "pEventos"), c.lines);
    EXPECT_EQ(run.Sections(), Expected(static_cast<int>(c.lines.size())));
    EXPECT_EQ(run.Value("pTotal"), c.total);
    EXPECT_EQ(run.At(8, {"pRecibo_", "pNomePessoaRep", "pNomePessoaRep_"}).at(0),
              (std::map<std::string, std::string>{
                  {"pRecibo_", c.receipt}, {"pNomePessoaRep", c.person}, {"pNomePessoaRep_", c.signs}}));
    EXPECT_EQ(run.Value("pDataPagamento"), c.paid_on);
  }
  // With no receipt filter, each receipt gets its own page and its own section-12 total, in
  // receipt-number order.
  ReportRun all = Receipts(Base().path(), {});
  EXPECT_EQ(Column(all.At(12, {"pRecibo_", "pTotal"}), "pTotal"),
            (std::vector<std::string>{"3.760,00", "1.880,00", "1.420,00"}));
  EXPECT_EQ(all.PageCount(), 3);
}

TEST(RptTransferPaymentReceipts, OneInstallmentOfOnePropertyFillsEightLines) {
  ScratchDatabase db(kBase);
  // Removing installment 4 leaves 3001 with one payment, which makes two lines (payment and
  // property) and eight padding sections.
  db.Run("delete from RECIBOPAGAMENTOREPASSEBAIXA where NUMERORECIBO = 3001 and CODIGOPARCELA = 4;");
  ReportRun run = Receipts(db.path(), {{"pNumeroRecibo", "3001"}});
  EXPECT_EQ(run.Sections(), Expected(2));
  EXPECT_EQ(run.Value("pTotal"), "1.880,00");
}

// One installment paid to two owners under one receipt number: a block per
// person, both in the total.
TEST(RptTransferPaymentReceipts, PaymentsToTwoPersonsOfOneInstallmentAreTwoBlocks) {
  ScratchDatabase db(kBase);
  // Installment 6 is paid to both persons under one receipt number. The installments have no
  // emission date, which is harmless because no period filter is used.
  db.Run(
      "insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN) values (1, 1, 6, 20);\n"
      "insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN) values (1, 1, 6, 21);\n"
      "insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, "
      "DATABAIXA, VALORBAIXA) values (1, 1, 6, 20, 1, '2025-11-03', 100);\n"
      "insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, "
      "DATABAIXA, VALORBAIXA) values (1, 1, 6, 21, 1, '2025-11-03', 25);\n"
      "insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, "
      "NUMERORECIBO) values (1, 1, 6, 20, 1, 3009);\n"
      "insert into RECIBOPAGAMENTOREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, CODIGOBAIXA, "
      "NUMERORECIBO) values (1, 1, 6, 21, 1, 3009);\n");
  ReportRun run = Receipts(db.path(), {{"pNumeroRecibo", "3009"}});
  // Two blocks, one per person, each followed by the same property line.
  EXPECT_EQ(Column(run.At(9, {"pEventos"}), "pEventos"),
            (std::vector<std::string>{Payment(1, 6), kApto, Payment(1, 6), kApto}));
  // Only payment lines carry a value; the property lines stay empty.
  EXPECT_EQ(Column(run.At(9, {"pVlrEventos"}), "pVlrEventos"), (std::vector<std::string>{"100,00", "", "25,00", ""}));
  EXPECT_EQ(run.Value("pTotal"), "125,00");
}

TEST(RptTransferPaymentReceipts, FiltersPickTheReceipts) {
  struct Case {
    Params params;
    std::vector<std::string> receipts;
  };
  const std::vector<Case> cases{
      {{}, {"3001", "3002", "3003"}},
      {{{"pNumeroRecibo", "3002..3003"}}, {"3002", "3003"}},
      {{{"pDataPag", "25/08/2025"}}, {"3001"}},
      {{{"pPeriodo", "01/09/2025"}}, {"3002", "3003"}},
      // The responsible owner of a property of the sale, whoever receives.
      {{{"pCodigoProprietario", "20"}}, {"3001", "3002", "3003"}},
      {{{"pCodigoProprietario", "21"}}, {"3003"}},
      {{{"pCodigoEscrit", "2"}}, {}},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [k, v] : c.params) name += k + "=" + v + " ";
    SCOPED_TRACE(name);
    ReportRun run = Receipts(Base().path(), c.params);
    EXPECT_EQ(Column(run.At(8, {"pRecibo_"}), "pRecibo_"), c.receipts);
    // One page per selected receipt, so an empty result has zero pages.
    EXPECT_EQ(run.PageCount(), static_cast<int>(c.receipts.size()));
  }
}

// An agency without a default address still prints its receipts.
TEST(RptTransferPaymentReceipts, AgencyWithoutDefaultAddressStillPrints) {
  ScratchDatabase db(kBase);
  // With the agency's only address no longer marked default, the address comes back empty, yet the
  // receipts and the agency name still print.
  db.Run("update PESSOAENDERECO set PADRAO = 0 where CODIGOPESSOAFIN = 1;");
  ReportRun run = Receipts(db.path(), {});
  EXPECT_EQ(Column(run.At(8, {"pRecibo_"}), "pRecibo_"), (std::vector<std::string>{"3001", "3002", "3003"}));
  EXPECT_EQ(run.Value("pCidadeImobiliaria"), "");
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Horizonte Ltda");
}

TEST(RptTransferPaymentReceipts, RendersThroughItsLayout) {
  // Renders through the real layout to PDF text and checks fixed wording alongside data from
  // receipt 3003.
  PdfRun pdf = RunPdfText("RptTransferPaymentReceipts", Base().path(), {{"pCodigoEscrit", "1"}});
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  for (const char* expected : {"RECIBO", "de repasse ao proprietário", "Recebi(emos) de", "Imobiliária Horizonte Ltda",
                               "Favorecido:", "0021 - Lúcia Coproprietária", "Repasse Pago conforme Venda Nº 2, Parcela 2",
                               "1.420,00", "irrevogável quitação", "Assinatura do favorecido"})
    EXPECT_NE(pdf.text.find(expected), std::string::npos) << expected;
  size_t pages = 0;
  // Each form feed in the extracted text separates pages, and the base data has three receipts.
  for (char ch : pdf.text) pages += (ch == '\f');
  EXPECT_EQ(pages, 3u);
}

// The spreadsheet: a receipt's lines are its rows, between its head (number,
// person) as a group row and its total; the rest of the page stays there. The
// head of the lines shares its band with the receipt's wording, so the
// columns keep their keys.
TEST(RptTransferPaymentReceipts, ExportsRowsByRole) {
  // The receipt filter is given as a list, so only 3001 and 3003 are exported.
  CsvRun csv = RunCsv("RptTransferPaymentReceipts", Base().path(),
                      {{"pCodigoEscrit", "1"}, {"pNumeroRecibo", "3001;3003"}});
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  // The first row is the header: the role column followed by the keys of the line fields.
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "pEventos", "pVlrEventos"}));
  // Each receipt is a group row, four line rows and a total row. The padding sections produce no
  // rows.
  EXPECT_EQ(csv.Roles(), "grupo|.|.|.|.|total|grupo|.|.|.|.|total") << csv.Text();
  EXPECT_EQ(csv.Joined("grupo"),
            (std::vector<std::string>{"3001 Imobiliária Horizonte Ltda 0020 - Otávio Proprietário",
                                      "3003 Imobiliária Horizonte Ltda 0021 - Lúcia Coproprietária"}));
  EXPECT_EQ(csv.Cells("", "pEventos"),
            (std::vector<std::string>{Payment(1, 3), kApto, Payment(1, 4), kApto, Payment(1, 3), kApto, Payment(2, 2),
                                      kCasa}));
  EXPECT_EQ(csv.Cells("", "pVlrEventos"),
            (std::vector<std::string>{"1880,00", "", "1880,00", "", "470,00", "", "950,00", ""}));
  EXPECT_EQ(csv.Cells("total", "pVlrEventos"), (std::vector<std::string>{"3760,00", "1420,00"}));
}

}  // namespace
