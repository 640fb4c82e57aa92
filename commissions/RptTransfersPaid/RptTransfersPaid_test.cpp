// The transfers paid report run through the host on small databases.
#include <gtest/gtest.h>

#include "commissions/CommissionsFixture.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;
using commissions_fixture::kBase;
using commissions_fixture::Sql;

// Installment 1 of a sale, in a plan of 12, and what the buyer paid of it.
std::string ParcelaComprador(int venda, int situacao, const char* recebido) {
  // Each sale gets installment 1 of a plan of 12, worth 1000 and due 2026-01-01, and exactly one
  // buyer payment dated 2026-01-02. With "0" that payment row exists but pays nothing, so receipt
  // filter 0 treats the installment as unpaid.
  return Sql("insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) "
             "values (1, %d, 2, 1, 12);\ninsert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, "
             "SEQPARCELA, TIPOPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, %d, 1, 1, 2, %d, '2026-01-01', 1000);"
             "\ninsert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, "
             "VALORBAIXA) values (1, %d, 1, 1, '2026-01-02', %s);",
             venda, venda, situacao, venda, recebido);
}

// The transfer of installment 1 is due 2026-01-10, so that is the due date the report shows, not
// the installment's. The amount is written into the SQL as literal text.
std::string Repasse(int venda, int proprietario, int situacao, const char* valor) {
  return Sql("insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, "
             "DATAVENCIMENTO, SITUACAODOC) values (1, %d, 1, %d, %s, '2026-01-10', %d);",
             venda, proprietario, valor, situacao);
}

// baixa numbers the payments of one transfer, so two payments on one date stay apart. Interest,
// fine and discount default to the literal 0.
std::string Pagamento(int venda, int proprietario, int baixa, const char* data, const char* valor, const char* juro = "0",
                      const char* multa = "0", const char* desconto = "0") {
  return Sql("insert into VENDAPARCELAREPASSEBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, "
             "CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO) values (1, %d, 1, %d, %d, '%s', "
             "%s, %s, %s, %s);",
             venda, proprietario, baixa, data, valor, juro, multa, desconto);
}

// Sale 1: the buyer paid all; João (20) got two payments on 05/01. Sale 2:
// the buyer paid nothing; the other João da Silva (22) got a payment on
// 07/01. Sale 3, of properties 102 and 103: the buyer paid half; Maria (21)
// got a payment on 07/01.
std::string Pagamentos() {
  // Sale 2 pays 100 with interest 5, fine 5 and discount 10. Its net is 100+5+5-10 = 100.
  // VENDAIMOVEL gives sale 3 its second property.
  return std::string(kBase) + ParcelaComprador(1, 3, "1000") + Repasse(1, 20, 3, "800") +
         Pagamento(1, 20, 1, "2026-01-05", "300") + Pagamento(1, 20, 2, "2026-01-05", "500") +
         ParcelaComprador(2, 1, "0") + Repasse(2, 22, 2, "400") +
         Pagamento(2, 22, 1, "2026-01-07", "100", "5", "5", "10") +
         "insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 3, 102);\n" +
         ParcelaComprador(3, 2, "500") + Repasse(3, 21, 2, "600") + Pagamento(3, 21, 1, "2026-01-07", "200");
}

// Company 1 for January 2026. Extra entries are appended after the five fixed ones.
Params Parametros(const std::string& tipo_quebra, const std::string& recebidas, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pDataInicial", "01/01/2026"}, {"pDataFinal", "31/01/2026"},
           {"pTipoQuebra", tipo_quebra}, {"pRecebidas", recebidas}};
  p.insert(p.end(), extra.begin(), extra.end());
  return p;
}

using Linhas = std::vector<std::vector<std::string>>;

// One row for each time the section printed, with the values of the keys in the order given.
Linhas Valores(const ReportRun& run, int section, const std::vector<std::string>& keys) {
  Linhas out;
  for (auto& v : run.At(section, keys)) {
    std::vector<std::string> linha;
    for (const std::string& k : keys) linha.push_back(v[k]);
    out.push_back(linha);
  }
  return out;
}

// The period total: amount paid, interest plus fine, discount and net. The net is paid + interest
// + fine - discount.
const std::vector<std::string> kTotais = {"R10", "R11", "R12", "R13"};

// Two payments of one installment on one day are two lines; the two owners
// named João da Silva are two groups; with the receipt filter 0 the payment
// of an installment the buyer has not paid is left out, and its owner's group
// shows neither header nor total.
TEST(RptTransfersPaid, GroupsByOwnerOrPaymentDateWithTheReceiptFilter) {
  struct Caso {
    std::string tipo, recebidas;
    std::vector<int> secoes;
    Linhas cabecalhos;
    Linhas pagamentos;  // R1, R10 at each payment line
    Linhas totais;      // R10 of each group
    std::string periodo;
  };
  // Section codes used here: 8/10 column heads, 13/14 group heads, 9/11 payment lines, 12 property
  // lines, 15 group totals and 16 the period total. João 20 totals 300+500 = 800. The 07/01 date
  // group totals 100+200 = 300, or only 200 when receipt filter 0 drops sale 2. The period totals
  // 1.100 or 1.000.
  const std::vector<Caso> casos = {
      {"0", "1", {8, 13, 9, 12, 9, 12, 15, 13, 9, 12, 15, 13, 9, 12, 12, 15, 16},
       {{"0020", "JOÃO DA SILVA"}, {"0022", "JOÃO DA SILVA"}, {"0021", "MARIA SOUZA"}},
       {{"0001", "300,00"}, {"0001", "500,00"}, {"0002", "100,00"}, {"0003", "200,00"}},
       {{"800,00"}, {"100,00"}, {"200,00"}}, "1.100,00"},
      {"0", "0", {8, 13, 9, 12, 9, 12, 15, 13, 9, 12, 12, 15, 16},
       {{"0020", "JOÃO DA SILVA"}, {"0021", "MARIA SOUZA"}},
       {{"0001", "300,00"}, {"0001", "500,00"}, {"0003", "200,00"}},
       {{"800,00"}, {"200,00"}}, "1.000,00"},
      {"1", "1", {10, 14, 11, 12, 11, 12, 15, 14, 11, 12, 11, 12, 12, 15, 16},
       {{"05/01/2026"}, {"07/01/2026"}},
       {{"0001", "300,00"}, {"0001", "500,00"}, {"0002", "100,00"}, {"0003", "200,00"}},
       {{"800,00"}, {"300,00"}}, "1.100,00"},
      {"1", "0", {10, 14, 11, 12, 11, 12, 15, 14, 11, 12, 12, 15, 16},
       {{"05/01/2026"}, {"07/01/2026"}},
       {{"0001", "300,00"}, {"0001", "500,00"}, {"0003", "200,00"}},
       {{"800,00"}, {"200,00"}}, "1.000,00"},
  };
  // One database serves all four cases, because each run only reads it.
  ScratchDatabase db(Pagamentos());
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.tipo + ", pRecebidas " + c.recebidas);
    ReportRun run = RunTrace("RptTransfersPaid", db.path(), Parametros(c.tipo, c.recebidas));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // The exact section order shows that each header comes before its lines and each total comes
    // after them.
    EXPECT_EQ(run.Sections(), c.secoes);
    // By owner, the header shows code and name; by date, it shows only the payment date.
    EXPECT_EQ(c.tipo == "0" ? Valores(run, 13, {"pCodigoProprietarioExibir", "pDescProprietario"})
                            : Valores(run, 14, {"pDataPagamento"}),
              c.cabecalhos);
    // Payment lines are section 9 by owner and 11 by date.
    EXPECT_EQ(Valores(run, c.tipo == "0" ? 9 : 11, {"R1", "R10"}), c.pagamentos);
    EXPECT_EQ(Valores(run, 15, {"R10"}), c.totais);
    EXPECT_EQ(Valores(run, 16, {"R10"}), (Linhas{{c.periodo}}));
  }
}

TEST(RptTransfersPaid, PublishesThePaymentAndPropertyLines) {
  ScratchDatabase db(Pagamentos());
  ReportRun run = RunTrace("RptTransfersPaid", db.path(), Parametros("1", "1"));
  ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
  // R6 is the transfer's due date and R7 is what the buyer paid of the installment: 1000, 0 and
  // 500. R8 is "P" only for sale 3, which was paid in part, and stays blank both when nothing was
  // paid and when all of it was. Sale 2's R11 and R12 read 10,00 each: interest 5 plus fine 5, and
  // a discount of 10.
  EXPECT_EQ(Valores(run, 11, {"R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R11", "R12", "R13", "R14"}),
            (Linhas{{"0101-Apartamento", "0001/0012", "0020-JOÃO DA SILVA", "Quitado", "10/01/2026", "1.000,00", "",
                     "800,00", "0,00", "0,00", "300,00", ""},
                    {"0101-Apartamento", "0001/0012", "0020-JOÃO DA SILVA", "Quitado", "10/01/2026", "1.000,00", "",
                     "800,00", "0,00", "0,00", "500,00", ""},
                    {"0102-Apartamento", "0001/0012", "0022-JOÃO DA SILVA", "Parcial", "10/01/2026", "0,00", "",
                     "400,00", "10,00", "10,00", "100,00", "P"},
                    {"0102-Apartamento", "0001/0012", "0021-MARIA SOUZA", "Parcial", "10/01/2026", "500,00", "P",
                     "600,00", "0,00", "0,00", "200,00", "P"}}));
  // Four payment lines are followed by five property lines, because sale 3's two properties each
  // print one.
  EXPECT_EQ(Valores(run, 12, {"R15"}),
            (Linhas{{"Rua XV de Novembro 100 Ed. Aurora Centro - Curitiba/PR Residencial Sol"},
                    {"Rua XV de Novembro 100 Ed. Aurora Centro - Curitiba/PR Residencial Sol"},
                    {""},
                    {""},
                    {"0103-Apartamento-5 Curitiba/PR"}}));
  // 300+500+100+200 = 1100 paid. The net is 1100+10-10 = 1100.
  EXPECT_EQ(Valores(run, 16, kTotais), (Linhas{{"1.100,00", "10,00", "10,00", "1.100,00"}}));
  EXPECT_EQ(run.Value("pTituloRelatorio"), "Repasses Pagos Entre 01/01/2026 a 31/01/2026");
  EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Um Ltda");
  EXPECT_EQ(run.Value("pInscrFederal"), "11.111.111/0001-11");
}

// The period total prints once a line printed, even when its sums are zero;
// with no printed line nothing prints at all.
TEST(RptTransfersPaid, PeriodTotalFollowsThePrintedLines) {
  struct Caso {
    std::string recebidas;
    std::vector<int> secoes;
  };
  const std::vector<Caso> casos = {{"1", {8, 13, 9, 12, 15, 16}}, {"0", {}}};
  // One sale the buyer has not paid, with one transfer payment of 0.
  ScratchDatabase db(std::string(kBase) + ParcelaComprador(2, 1, "0") + Repasse(2, 20, 1, "400") +
                     Pagamento(2, 20, 1, "2026-01-07", "0"));
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptTransfersPaid", db.path(), Parametros("0", c.recebidas));
    ASSERT_EQ(run.result.status, host::RunResult::Status::Done) << run.result.message;
    // With filter 1, the zero payment still prints its group and a period total of zeros. With
    // filter 0, nothing prints, not even the column heads.
    EXPECT_EQ(run.Sections(), c.secoes);
    if (!c.secoes.empty()) {
      EXPECT_EQ(Valores(run, 16, kTotais), (Linhas{{"0,00", "0,00", "0,00", "0,00"}}));
    }
  }
}

TEST(RptTransfersPaid, RefusesAnInvalidGroupingFilterOrPeriodBeforeAnyQuery) {
  struct Caso {
    Params parametros;
    std::string parametro, mensagem;
  };
  // A reversed period is not tied to one parameter, so the parameter name in that case is empty.
  const std::vector<Caso> casos = {
      {Parametros("2", "1"), "pTipoQuebra", "Quebra inválida: informe 0 (proprietário) ou 1 (data de pagamento). Verifique!"},
      {Parametros("0", "2"), "pRecebidas",
       "Filtro de recebimento inválido: informe 0 (só parcelas recebidas) ou 1 (todas). Verifique!"},
      {Parametros("0", "-1"), "pRecebidas",
       "Filtro de recebimento inválido: informe 0 (só parcelas recebidas) ou 1 (todas). Verifique!"},
      {{{"pCodigoEscrit", "1"}, {"pDataInicial", "01/02/2026"}, {"pDataFinal", "31/01/2026"}, {"pTipoQuebra", "0"},
        {"pRecebidas", "1"}},
       "",
       "Data inicial do pagamento não pode ser maior que a data final. Verifique!"},
  };
  ScratchDatabase db(Pagamentos());
  for (const Caso& c : casos) {
    ReportRun run = RunTrace("RptTransfersPaid", db.path(), c.parametros);
    EXPECT_EQ(run.result.status, host::RunResult::Status::ReportError);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    // No statement ran, so each check happens before the query.
    EXPECT_TRUE(run.Statements().empty());
  }
  // No company and no start date: this still fails before any statement.
  ReportRun sem_empresa = RunTrace("RptTransfersPaid", db.path(),
                                   {{"pDataFinal", "31/01/2026"}, {"pTipoQuebra", "0"}, {"pRecebidas", "1"}});
  EXPECT_EQ(sem_empresa.result.status, host::RunResult::Status::ReportError);
  EXPECT_TRUE(sem_empresa.Statements().empty());
}

TEST(RptTransfersPaid, RendersThroughItsLayout) {
  ScratchDatabase db(Pagamentos());
  // Renders through the layout and checks that the page text holds the company, the title, an
  // owner and the period total.
  PdfRun pdf = RunPdfText("RptTransfersPaid", db.path(), Parametros("0", "1"));
  ASSERT_EQ(pdf.result.status, host::RunResult::Status::Done) << pdf.result.message;
  for (const char* esperado : {"Imobiliária Um Ltda", "Repasses Pagos Entre 01/01/2026 a 31/01/2026", "MARIA SOUZA",
                               "Total do período", "1.100,00"})
    EXPECT_NE(pdf.text.find(esperado), std::string::npos) << esperado;
}

// The spreadsheet: a row per payment and per property line under the printed
// heads, the groups and totals marked in the first column.
TEST(RptTransfersPaid, ExportsRowsByRole) {
  ScratchDatabase db(Pagamentos());
  CsvRun csv = RunCsv("RptTransfersPaid", db.path(), Parametros("0", "1"));
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  // The marks after the received and net amounts have no head: their keys.
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "Venda", "Imóvel", "Imóvel", "Parcela", "Situação",
                                                   "Proprietário", "Vencimento", "Situação", "Pagamento", "Vencimento",
                                                   "Recebido", "R8", "Repasse", "Pago", "Acréscimo", "Desconto",
                                                   "Líquido", "R14"}));
  // Groups 20, 22 and 21 have two, one and one payments, and each payment is followed by its
  // property rows. The first group therefore holds 4 rows, the second 2 and the third 3.
  EXPECT_EQ(csv.Roles(), "grupo|.|.|.|.|total|grupo|.|.|total|grupo|.|.|.|total|total geral") << csv.Text();
  EXPECT_EQ(csv.Joined("grupo"), (std::vector<std::string>{"0020 JOÃO DA SILVA", "0022 JOÃO DA SILVA", "0021 MARIA SOUZA"}));
  // The cells of rows with an empty role. The Venda, Pagamento and Pago columns are blank on
  // property rows.
  EXPECT_EQ(csv.Cells("", "Venda"), (std::vector<std::string>{"0001", "", "0001", "", "0002", "", "0003", "", ""}));
  EXPECT_EQ(csv.Cells("", "Pagamento"),
            (std::vector<std::string>{"05/01/2026", "", "05/01/2026", "", "07/01/2026", "", "07/01/2026", "", ""}));
  EXPECT_EQ(csv.Cells("", "Pago"), (std::vector<std::string>{"300,00", "", "500,00", "", "100,00", "", "200,00", "", ""}));
  EXPECT_EQ(csv.Cells("", "R14"), (std::vector<std::string>{"", "", "", "", "P", "", "P", "", ""}));
  EXPECT_EQ(csv.Cells("total", "Pago"), (std::vector<std::string>{"800,00", "100,00", "200,00"}));
  // The spreadsheet writes totals without a thousands separator: 1100,00, where the printed total
  // reads 1.100,00.
  EXPECT_EQ(csv.Cells("total geral", "Pago"), (std::vector<std::string>{"1100,00"}));
  EXPECT_EQ(csv.Cells("total geral", "Líquido"), (std::vector<std::string>{"1100,00"}));
}

}  // namespace
