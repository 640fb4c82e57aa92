// The commission payment receipts, run through the host on small databases.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Office 1 with its logo, address and phone. Agents 50 (with broker 55) and
// 51 (alone); owner 60 of property 100. Property 101 has no type and no owner.
//
// Receipt 501: sale 1 (properties 100 and 101), installment 1 paid with a
// discount, interest and a fine, and installment 2; both with observations.
// Receipts 502 and 503: installment 1 of sale 2 (property 102) paid in two
// parts, one under each receipt, on different dates.
// Receipt 504: installment 2 of sale 2 settled twice under the one receipt.
// Receipt 505: sale 3, which has no property, paid to agent 51.
const char* const kBase = R"sql(
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO, COMPLEMENTO) values (1, 1, 1, 1, 1, 'Sala 3');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Horizonte Ltda', 2, '12.345.678/0001-90');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (1, 1, '100', 1);
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (1, 1, 1, '4132245500');
insert into ESCRITORIO (CODIGOESCRIT, LOGO) values (1, x'89504E470D0A1A0A0000000D4948445200000030000000300802000000D8606ED00000009A4944415478DAEDD8B90D80400C44D15F0B2DD10F299DD2062011B2682F1F0433726AE9259646E6FC59104820814A39B6E59EBF801E8D9509438D89095BCDBC095BCA3C0B27CDB0093FCD980957CD80096F4DAF89004D9789184DBB89304DA389484D8B89604DD54430A5CA224BF36522515334D5AF8C75371C83B3174820811241862B02092490400209E407CA7C7AC637FC77CF1748A059D00541187FADE0457B220000000049454E44AE426082');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (50, 'Rafael Angariador');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (51, 'Sônia Captadora');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (55, 'Bruno Corretor');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (60, 'Otávio Proprietário');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (2, 'Casa');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, COMPLEMENTO, DESCRESTRUTURA) values (1, 100, 1, 'Apto 101', 'Bloco A');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL) values (1, 101);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 102, 2);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 100, 60, 1, 1);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 1);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 100);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 101);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, CODIGOCORRETOR, DATAEMISSAO) values (1, 1, 1, 50, 55, '2025-03-14');
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, CODIGOCORRETOR, DATAEMISSAO) values (1, 1, 2, 50, 55, '2025-03-14');
insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO, OBSERVBAIXA) values (1, 1, 1, 1, '2025-04-15', 1000, 10, 20, 50, 'Pago por PIX.');
insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, VALORBAIXA, OBSERVBAIXA) values (1, 1, 2, 1, '2025-04-16', 500, 'Saldo em maio.');
insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 1, 1, 501);
insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 2, 1, 501);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 2);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, CODIGOCORRETOR, DATAEMISSAO) values (1, 2, 1, 50, 0, '2025-06-20');
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, CODIGOCORRETOR, DATAEMISSAO) values (1, 2, 2, 50, 0, '2025-06-20');
insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 1, '2025-07-01', 300);
insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 2, '2025-07-20', 700);
insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 2, 1, '2025-08-05', 400);
insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 2, 2, '2025-08-05', 600);
insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 1, 1, 502);
insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 1, 2, 503);
insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 2, 1, 504);
insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 2, 2, 504);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 3);
insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN, DATAEMISSAO) values (1, 3, 1, 51, '2025-09-05');
insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 3, 1, 1, '2025-09-30', 250);
insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, NUMERORECIBO) values (1, 3, 1, 1, 505);
)sql";

const ScratchDatabase& Base() {
  // Built once and shared by the tests that only read it; tests that change data build their own
  // ScratchDatabase from kBase.
  static ScratchDatabase db(kBase);
  return db;
}

ReportRun Receipts(const std::string& db, Params extra, Params values = {}) {
  // Office 1 is always passed first and the extra pairs follow it. The case passing pCodigoEscrit
  // 2 expects no receipts, so the later value is the one the run uses.
  Params params{{"pCodigoEscrit", "1"}};
  params.insert(params.end(), extra.begin(), extra.end());
  // values reach the report's params values, which is where pNumerosRecibosImprimir is read from.
  return RunTrace("RptCommissionPaymentReceipts", db, params, values);
}

std::vector<std::string> Column(const std::vector<std::map<std::string, std::string>>& rows, const std::string& key) {
  std::vector<std::string> out;
  // row.at throws when a traced section lacks the key, failing the test instead of yielding a
  // blank.
  for (const auto& row : rows) out.push_back(row.at(key));
  return out;
}

// Section 8 prints once per receipt, so this lists the receipts in print order.
std::vector<std::string> Receipt(const ReportRun& run) { return Column(run.At(8, {"pRecibo_"}), "pRecibo_"); }

std::vector<int> PagesOf(const ReportRun& run, int n) {
  std::vector<int> pages;
  // Collects the page of every print of section n, in print order.
  for (const auto& e : run.events)
    if (e["event"] == "section" && e["number"] == n) pages.push_back(e["page"].get<int>());
  return pages;
}

// The sections of a receipt: header, its lines, fillers, then what closes it.
std::vector<int> Expected(int lines, int fillers, bool observations) {
  // For example, Expected(2, 8, false) gives 16, 8, 9, 9, eight 14s, then 10 and 12.
  std::vector<int> s{16, 8};
  s.insert(s.end(), lines, 9);
  s.insert(s.end(), fillers, 14);
  if (observations) s.push_back(17);
  s.insert(s.end(), {10, 12});
  return s;
}

TEST(RptCommissionPaymentReceipts, PrintsEachBlockWithItsChargesPropertiesAndTheTotal) {
  ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", "501"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  // Two blocks and the observations count three: seven fillers.
  EXPECT_EQ(run.Sections(), Expected(9, 7, true));
  EXPECT_EQ(run.PageCount(), 1);

  // The first block prints six lines: payment, three charges and the two properties of sale 1. The
  // second block prints three: payment and the same two properties. That makes nine in all.
  auto lines = run.At(9, {"pEventos", "pVlrEventos", "pParentese"});
  EXPECT_EQ(Column(lines, "pEventos"),
            (std::vector<std::string>{
                "Pagamento de Comissão conforme Venda Nº 1, Parcela 1", "(-) Descontos", "(+) Juros", "(+) Multas",
                "    Imóvel 100 - Apartamento. Compl. Apto 101. Estru. Bloco A. Prop. 60 Otávio Proprietário",
                "    Imóvel 101 - ", "Pagamento de Comissão conforme Venda Nº 1, Parcela 2",
                "    Imóvel 100 - Apartamento. Compl. Apto 101. Estru. Bloco A. Prop. 60 Otávio Proprietário",
                "    Imóvel 101 - "}));
  // Report money uses dot thousands and comma decimals, and only the discount's value opens a
  // parenthesis.
  EXPECT_EQ(Column(lines, "pVlrEventos"),
            (std::vector<std::string>{"1.000,00", "(50,00", "10,00", "20,00", "", "", "500,00", "", ""}));
  // Only the discount closes its parenthesis.
  EXPECT_EQ(Column(lines, "pParentese"), (std::vector<std::string>{"", ")", "", "", "", "", "", "", ""}));
  // 1000 + 10 + 20 - 50 for the first block plus 500 for the second.
  EXPECT_EQ(run.Value("pTotal"), "1.480,00");
  // Both blocks' observations, in block order, joined by " | ".
  EXPECT_EQ(run.Value("pObservacao"), "Observações: Pago por PIX. | Saldo em maio.");

  EXPECT_EQ(run.At(8, {"pRecibo_", "pNomeAngariador"}).at(0),
            (std::map<std::string, std::string>{
                {"pRecibo_", "501"}, {"pNomeAngariador", "0050 - Rafael Angariador  |  Corretor: 0055 - Bruno Corretor"}}));
  // The date is the last row's (installment 2, settled 16/04/2025), not the first block's
  // 15/04/2025.
  EXPECT_EQ(run.At(12, {"pCidadeImobiliaria", "pUFImobiliaria", "pDataPagamento", "pAngariador_"}).at(0),
            (std::map<std::string, std::string>{{"pCidadeImobiliaria", "Curitiba"},
                                                {"pUFImobiliaria", "PR"},
                                                {"pDataPagamento", "16/04/2025"},
                                                {"pAngariador_", "Rafael Angariador / Corretor: Bruno Corretor"}}));
  // pInscricaoEstadual carries the agency's federal registration.
  EXPECT_EQ(run.At(16, {"pNomeEmpresa", "pInscricaoEstadual", "pEnderecoEmpresa", "pTelefone"}).at(0),
            (std::map<std::string, std::string>{{"pNomeEmpresa", "Imobiliária Horizonte Ltda"},
                                                {"pInscricaoEstadual", "12.345.678/0001-90"},
                                                {"pEnderecoEmpresa", "Rua XV de Novembro, nº 100 Sala 3 Centro - Curitiba/PR"},
                                                {"pTelefone", "(41) 3224-5500"}}));
  std::string logo;
  // The logo goes out as an image event named LOGOEMPRESA; only the start of its text is checked.
  for (const auto& e : run.events)
    if (e["event"] == "image" && e["name"] == "LOGOEMPRESA") logo = e["png"].get<std::string>();
  EXPECT_TRUE(logo.starts_with("iVBORw0KGgo")) << logo;
}

// A block is one settlement of one installment on one receipt: an installment
// paid in parts under two receipts opens a block in each, two settlements on
// one receipt are two blocks, and a sale without properties still has its
// payment line.
TEST(RptCommissionPaymentReceipts, EachSettlementOnItsReceiptIsABlock) {
  // Without a receipt filter all five receipts print in one run, in receipt order.
  ReportRun run = Receipts(Base().path(), {});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  EXPECT_EQ(Receipt(run), (std::vector<std::string>{"501", "502", "503", "504", "505"}));
  struct Case {
    std::string receipt;
    std::vector<std::string> lines;
    std::string total;
    std::string paid_on;
    std::string agent;
  };
  const std::string pay1 = "Pagamento de Comissão conforme Venda Nº 2, Parcela 1";
  const std::string pay2 = "Pagamento de Comissão conforme Venda Nº 2, Parcela 2";
  const std::string house = "    Imóvel 102 - Casa";
  // Receipts 502 and 503 split installment 1 of sale 2 into 300 and 700. Receipt 504 holds both
  // settlements of installment 2: two blocks, 400 + 600 = 1000. Receipt 505's sale has no
  // property, hence its single line.
  const std::vector<Case> cases{
      {"502", {pay1, house}, "300,00", "01/07/2025", "0050 - Rafael Angariador"},
      {"503", {pay1, house}, "700,00", "20/07/2025", "0050 - Rafael Angariador"},
      {"504", {pay2, house, pay2, house}, "1.000,00", "05/08/2025", "0050 - Rafael Angariador"},
      {"505", {"Pagamento de Comissão conforme Venda Nº 3, Parcela 1"}, "250,00", "30/09/2025",
       "0051 - Sônia Captadora"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receipt);
    ReportRun one = Receipts(Base().path(), {{"pNumeroRecibo", c.receipt}});
    EXPECT_EQ(Column(one.At(9, {"pEventos"}), "pEventos"), c.lines);
    // Fillers are ten minus the blocks, since none of these receipts has observations.
    const int blocks = c.receipt == "504" ? 2 : 1;
    EXPECT_EQ(one.Sections(), Expected(static_cast<int>(c.lines.size()), 10 - blocks, false));
    EXPECT_EQ(one.Value("pTotal"), c.total);
    EXPECT_EQ(one.Value("pDataPagamento"), c.paid_on);
    // No broker part here: the broker code is 0 on sale 2 and absent on sale 3.
    EXPECT_EQ(one.Value("pNomeAngariador"), c.agent);

    // The same receipt within the whole run: its own total and date, never
    // the neighbour's.
    auto totals = run.At(12, {"pRecibo_", "pTotal", "pDataPagamento"});
    bool found = false;
    for (const auto& t : totals)
      if (t.at("pRecibo_") == c.receipt) {
        found = true;
        EXPECT_EQ(t.at("pTotal"), c.total);
        EXPECT_EQ(t.at("pDataPagamento"), c.paid_on);
      }
    EXPECT_TRUE(found);
  }
  // One page per receipt, nothing after the last.
  EXPECT_EQ(PagesOf(run, 16), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(PagesOf(run, 12), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(run.PageCount(), 5);
}

TEST(RptCommissionPaymentReceipts, FiltersPickTheReceipts) {
  struct Case {
    Params params;
    Params values;
    std::vector<std::string> receipts;
  };
  // Cases: 05/08/2025 matches only 504's settlements; 10/06/2025 selects June emissions, sale 2;
  // owner 60 owns property 100 of sale 1; 101..102 drops 505, whose sale has no property. The list
  // 505,502 still prints 502 first, since the query sorts by receipt. Blanks around items are
  // trimmed, and a blank list filters nothing. pNumeroRecibo 501 with list 502 gives nothing, the
  // two being joined by AND, and office 2 has no rows.
  const std::vector<Case> cases{
      {{}, {}, {"501", "502", "503", "504", "505"}},
      {{{"pNumeroRecibo", "503"}}, {}, {"503"}},
      {{{"pDataPgto", "05/08/2025"}}, {}, {"504"}},
      {{{"pPeriodo", "10/06/2025"}}, {}, {"502", "503", "504"}},
      {{{"pCodigoPessoaFinAng", "51"}}, {}, {"505"}},
      {{{"pCodigoPessoaFinPropr", "60"}}, {}, {"501"}},
      {{{"pCodigoImovel", "101..102"}}, {}, {"501", "502", "503", "504"}},
      {{}, {{"pNumerosRecibosImprimir", "505,502"}}, {"502", "505"}},
      {{}, {{"pNumerosRecibosImprimir", " 501 , 504 "}}, {"501", "504"}},
      {{}, {{"pNumerosRecibosImprimir", "   "}}, {"501", "502", "503", "504", "505"}},
      {{{"pNumeroRecibo", "501"}}, {{"pNumerosRecibosImprimir", "502"}}, {}},
      {{{"pCodigoEscrit", "2"}}, {}, {}},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [k, v] : c.params) name += k + "=" + v + " ";
    for (const auto& [k, v] : c.values) name += k + "=" + v + " ";
    SCOPED_TRACE(name);
    ReportRun run = Receipts(Base().path(), c.params, c.values);
    ASSERT_TRUE(run.Ended()) << run.result.message;
    EXPECT_EQ(Receipt(run), c.receipts);
    // One page per receipt, and zero pages and no sections when none match.
    EXPECT_EQ(run.PageCount(), static_cast<int>(c.receipts.size()));
    if (c.receipts.empty()) {
      EXPECT_TRUE(run.Sections().empty());
    }
  }
}

// The caller's list reaches the query only as integers; anything else is
// refused before any query runs.
TEST(RptCommissionPaymentReceipts, ReceiptListOtherThanNumbersIsRefused) {
  struct Case {
    std::string list;
    std::string offending;
  };
  // The message quotes the trimmed offending item, and an empty item between or after commas is
  // quoted as empty. "-501" fails on its sign and "99999999999" on its eleven digits.
  const std::vector<Case> cases{
      {"501;502", "501;502"},
      {"501) OR (1=1", "501) OR (1=1"},
      {"501,,502", ""},
      {"501,", ""},
      {"abc", "abc"},
      {"-501", "-501"},
      {"99999999999", "99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ReportRun run = Receipts(Base().path(), {}, {{"pNumerosRecibosImprimir", c.list}});
    EXPECT_EQ(run.result.ExitCode(), 1) << run.result.message;
    EXPECT_EQ(run.result.message,
              "Lista de recibos a imprimir inválida: \"" + c.offending + "\" não é um número de recibo. Verifique!");
    // No statement runs at all, since the list is checked while parameters are read, before the
    // query is built.
    EXPECT_TRUE(run.Statements().empty());
    EXPECT_TRUE(run.Sections().empty());
  }
}

// Receipt 700 holds as many settlements as the case asks, each of its own
// installment of sale 4, without observations.
TEST(RptCommissionPaymentReceipts, BlankLinesFillUpToTenBlocksAndAtLeastOne) {
  struct Case {
    int blocks;
    int fillers;
    std::string total;
  };
  // One block leaves nine fillers, nine leave one, and ten or twelve still get one; each block
  // pays 100, so the total is blocks times 100.
  for (const Case& c : std::vector<Case>{{1, 9, "100,00"}, {9, 1, "900,00"}, {10, 1, "1.000,00"}, {12, 1, "1.200,00"}}) {
    SCOPED_TRACE(c.blocks);
    // A fresh database per case, since each case inserts its own sale 4.
    ScratchDatabase db(kBase);
    std::ostringstream sql;
    sql << "insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 4);\n";
    for (int i = 1; i <= c.blocks; ++i)
      sql << "insert into VENDACOMISSAOPAGAR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOPESSOAFIN) values (1, 4, "
          << i << ", 50);\n"
          << "insert into VENDACOMISSAOPAGARBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, DATABAIXA, "
             "VALORBAIXA) values (1, 4, "
          << i << ", 1, '2025-10-01', 100);\n"
          << "insert into RECIBOPAGAMENTOCOMISSAOBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOPAG, CODIGOBAIXA, "
             "NUMERORECIBO) values (1, 4, "
          << i << ", 1, 700);\n";
    db.Run(sql.str());
    ReportRun run = Receipts(db.path(), {{"pNumeroRecibo", "700"}});
    EXPECT_EQ(run.Sections(), Expected(c.blocks, c.fillers, false));
    EXPECT_EQ(run.Value("pTotal"), c.total);
  }
}

// An agency without a default address, a commission without agent and a
// property whose type is missing still print, with their place left blank.
TEST(RptCommissionPaymentReceipts, MissingAddressAgentOrTypeKeepTheReceipt) {
  ScratchDatabase db(kBase);
  // This removes the agency's default address, the agent of sale 3's commission and the type of
  // property 102.
  db.Run(
      "delete from PESSOAENDERECO where CODIGOPESSOAFIN = 1;\n"
      "update VENDACOMISSAOPAGAR set CODIGOPESSOAFIN = null where CODIGOVENDA = 3;\n"
      "update IMOVEL set CODIGOTPIMOVEL = null where CODIGOIMOVEL = 102;\n");
  ReportRun run = Receipts(db.path(), {});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  EXPECT_EQ(Receipt(run), (std::vector<std::string>{"501", "502", "503", "504", "505"}));
  // Totals are unchanged, so no row was lost to the missing data.
  EXPECT_EQ(Column(run.At(12, {"pTotal"}), "pTotal"),
            (std::vector<std::string>{"1.480,00", "300,00", "700,00", "1.000,00", "250,00"}));
  // Without an address, the city of the last receipt prints blank.
  EXPECT_EQ(run.At(12, {"pCidadeImobiliaria"}).back().at("pCidadeImobiliaria"), "");
  // Receipt 505's agent is now null, so its code prints as 0000 and its name blank.
  EXPECT_EQ(run.At(8, {"pNomeAngariador"}).back().at("pNomeAngariador"), "0000 - ");
  // Index 10 is receipt 502's property line, after 501's nine lines and 502's payment line.
  EXPECT_EQ(run.At(9, {"pEventos"}).at(10).at("pEventos"), "    Imóvel 102 - ");
}

// The whole document through the layout: the receipt an agent signs.
TEST(RptCommissionPaymentReceipts, RendersThroughItsLayout) {
  // Runs the whole document into PDF text, so the layout's fixed wording can be checked alongside
  // the printed values.
  PdfRun pdf = RunPdfText("RptCommissionPaymentReceipts", Base().path(), {{"pCodigoEscrit", "1"}});
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  // "(50,00)" only appears once the layout sets pVlrEventos and pParentese side by side.
  for (const char* expected :
       {"RECIBO", "de pagamento de comissão", "Recebi(emos) de", "Imobiliária Horizonte Ltda", "Angariador:",
        "Pagamento de Comissão conforme Venda Nº 1, Parcela 1", "(-) Descontos", "(50,00)", "Total recebido (R$)",
        "1.480,00", "Observações: Pago por PIX. | Saldo em maio.", "plena, geral e irrevogável quitação",
        "Rafael Angariador / Corretor: Bruno Corretor", "Assinatura de quem recebe"})
    EXPECT_NE(pdf.text.find(expected), std::string::npos) << expected;
  size_t pages = 0;
  // Pages are counted by form feeds: one per receipt, five in all.
  for (char ch : pdf.text) pages += (ch == '\f');
  EXPECT_EQ(pages, 5u);
}

// The spreadsheet: a receipt's lines are its rows, between its head (number,
// agent) as a group row and its total; the rest of the page stays there. The
// head of the lines shares its band with the receipt's wording, so the
// columns keep their keys.
TEST(RptCommissionPaymentReceipts, ExportsRowsByRole) {
  CsvRun csv = RunCsv("RptCommissionPaymentReceipts", Base().path(), {{"pCodigoEscrit", "1"}, {"pNumeroRecibo", "501"}});
  ASSERT_EQ(csv.result.status, host::RunResult::Status::Done) << csv.result.message;
  ASSERT_FALSE(csv.rows.empty());
  // The header row is a role column followed by section 9's keys.
  EXPECT_EQ(csv.rows[0], (std::vector<std::string>{"Tipo", "pEventos", "pVlrEventos", "pParentese"}));
  // One group row for the receipt head, the nine lines, then the total.
  EXPECT_EQ(csv.Roles(), "grupo|.|.|.|.|.|.|.|.|.|total") << csv.Text();
  // The group row joins the receipt number, the agency name and the agent line.
  EXPECT_EQ(csv.Joined("grupo"),
            (std::vector<std::string>{
                "501 Imobiliária Horizonte Ltda 0050 - Rafael Angariador  |  Corretor: 0055 - Bruno Corretor"}));
  EXPECT_EQ(csv.Cells("", "pEventos")[1], "(-) Descontos");
  // The export drops the thousands separator: "1000,00" where the report shows "1.000,00".
  EXPECT_EQ(csv.Cells("", "pVlrEventos"),
            (std::vector<std::string>{"1000,00", "(50,00", "10,00", "20,00", "", "", "500,00", "", ""}));
  EXPECT_EQ(csv.Cells("", "pParentese"), (std::vector<std::string>{"", ")", "", "", "", "", "", "", ""}));
  EXPECT_EQ(csv.Cells("total", "pVlrEventos"), (std::vector<std::string>{"1480,00"}));
}

}  // namespace
