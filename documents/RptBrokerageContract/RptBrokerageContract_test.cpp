// The brokerage contract, run through the host on small databases.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Office 1 (representative 10, CRECI J-04512), Curitiba by its default
// address, with an older one in Joinville.
//
// Sale 1 (10/03/2025): sellers 20 (share 60) and 21 (share 40), property 100.
// Its transfers: installment 3 to both owners (600 + 400), installment 1 to
// owner 20, installment 2 cancelled, installment 4 renegotiated on the buyer
// side, installment 5 whose transfer was renegotiated.
// Sale 2 (20/05/2025): seller 20, property 101, no transfers.
const char* const kBase = R"sql(
insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('PR', 'Paraná');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (2, 'Joinville', 'SC');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (2, 'das Palmeiras');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO, CEP) values (1, 1, 1, 1, 1, '80020-310');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO, CEP) values (2, 1, 2, 2, 1, '89201-000');
insert into NACIONALIDADE (CODIGONACIONALIDADE, DSNACIONALIDADE) values (1, 'brasileiro(a)');
insert into PROFISSAO (CODIGOPROFISSAO, DSPROFISSAO) values (3, 'professor(a)');

insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Horizonte Ltda', 2, '12.345.678/0001-90');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (1, 2, 0);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (1, 1, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (10, 'Ricardo Almeida');
insert into ESCRITORIO (CODIGOESCRIT, CODIGORESPPESSOAJURRFB, CRECI) values (1, 10, 'J-04512');

insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (20, 'Roberto Lima', 1, '111.111.111-11');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO) values (20, 1, 3);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (20, 1, 1);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (20, 2, 0);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (21, 'Lima Participações S.A.', 2, '22.222.222/0001-22');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (21, 2, 1);

insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Casa');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 100, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, 101, 1);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA) values (1, 1, '2025-03-10', 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 100);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, 20, 60);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, 21, 40);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 1, 3, '2025-04-10', 1000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 2, 5, '2025-05-10', 1000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 3, 1, '2025-06-10', 1000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 4, 4, '2025-07-10', 1000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 5, 1, '2025-08-10', 1000);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, DATAVENCIMENTO, SITUACAODOC) values (1, 1, 3, 21, 400, '2025-06-15', 1);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, DATAVENCIMENTO, SITUACAODOC) values (1, 1, 3, 20, 600, '2025-06-15', 1);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, DATAVENCIMENTO, SITUACAODOC) values (1, 1, 1, 20, 1250.5, '2025-04-15', 3);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, DATAVENCIMENTO, SITUACAODOC) values (1, 1, 2, 20, 900, '2025-05-15', 5);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, DATAVENCIMENTO, SITUACAODOC) values (1, 1, 4, 20, 900, '2025-07-15', 1);
insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, VALORREPASSE, DATAVENCIMENTO, SITUACAODOC) values (1, 1, 5, 20, 900, '2025-08-15', 4);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA) values (1, 2, '2025-05-20', 0);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 101);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 2, 20, 100);
)sql";

// Built once on first use and shared by every test that only reads it; tests that delete or insert
// rows build their own ScratchDatabase from kBase so this copy keeps the fixture exactly as
// described above.
const ScratchDatabase& Base() {
  static ScratchDatabase db(kBase);
  return db;
}

// Every run gets pCodigoEscrit=1 first, and the caller's extra parameters are appended after it in
// their given order before the trace run starts.
ReportRun Contracts(const std::string& db, Params extra) {
  Params params{{"pCodigoEscrit", "1"}};
  params.insert(params.end(), extra.begin(), extra.end());
  return RunTrace("RptBrokerageContract", db, params);
}

// Builds the trace of one contract's body on one page: sections 8 through 21, fourteen entries.
// For example, Body(2) is " p2:8 p2:9 ... p2:21", each entry written as page, colon, section.
std::string Body(int page) {
  std::string out;
  for (int s = 8; s <= 21; ++s) out += " p" + std::to_string(page) + ":" + std::to_string(s);
  return out;
}

// Each sale prints section 1, the fourteen body sections and section 22, all on one page. Sale 2's
// sections are all on page 2, so a new contract never shares a page with the one before it.
TEST(RptBrokerageContract, OneContractPerSaleEachOnAPageOfItsOwn) {
  ReportRun run = Contracts(Base().path(), {{"pTestemunha2", "João"}, {"pCPFTestemunha2", "555.666.777-88"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  EXPECT_EQ(run.Pages(), "p1:1" + Body(1) + " p1:22 p2:1" + Body(2) + " p2:22");

  // The office is read from its default address (PADRAO 1, Curitiba), although its Joinville
  // address was inserted first. The jurisdiction fields repeat that address's city and state.
  auto agency = run.At(8, {"pNomeEscritorio", "pInscFederalEscritorio", "pEnderecoEscritorio",
                           "pRepresentanteEscritorio", "pCRECIEscritorio", "pComarcaEscritorio", "pSiglaComarca"});
  EXPECT_EQ(agency.at(0), (std::map<std::string, std::string>{
                              {"pNomeEscritorio", "Imobiliária Horizonte Ltda"},
                              {"pInscFederalEscritorio", "12.345.678/0001-90"},
                              {"pEnderecoEscritorio", "Rua XV de Novembro, Centro, 80020-310, Curitiba, PR"},
                              {"pRepresentanteEscritorio", "Ricardo Almeida"},
                              {"pCRECIEscritorio", "J-04512"},
                              {"pComarcaEscritorio", "Curitiba"},
                              {"pSiglaComarca", "PR"}}));

  // Section 9 prints once per contract, so sellers[0] belongs to sale 1 and sellers[1] to sale 2.
  auto sellers = run.At(9, {"pDadosVendedor1", "pDadosVendedor2", "pAssVendedor1", "pCPFVendedor2", "pDiaVenda",
                            "pMesVenda", "pAnoVenda"});
  ASSERT_EQ(sellers.size(), 2u);
  // Seller 21, the company, fills slot 1 with CNPJ wording and its only address, which is in
  // Joinville, SC. The text ends in "; " because another seller follows it. The last seller's text
  // in slot 2 has no separator.
  EXPECT_EQ(sellers[0].at("pDadosVendedor1"),
            "Lima Participações S.A., inscrita no CNPJ/MF sob nº 22.222.222/0001-22, situada na Rua das Palmeiras, "
            "Centro, 89201-000, Joinville, SC; ");
  // A person's text adds nationality and profession from PESSOAFISICA and uses CPF wording. Seller
  // 20 has two addresses, and the one flagged PADRAO 1 is used.
  EXPECT_EQ(sellers[0].at("pDadosVendedor2"),
            "Roberto Lima, brasileiro(a), professor(a), inscrito(a) no CPF/MF sob nº 111.111.111-11, residente e "
            "domiciliado na Rua XV de Novembro, Centro, 80020-310, Curitiba, PR");
  EXPECT_EQ(sellers[0].at("pAssVendedor1"), "Lima Participações S.A.");
  EXPECT_EQ(sellers[0].at("pCPFVendedor2"), "111.111.111-11");
  // The sale date 2025-03-10 is split into day, the month's name in Portuguese and year: "10",
  // "março", "2025".
  EXPECT_EQ(sellers[0].at("pDiaVenda") + " " + sellers[0].at("pMesVenda") + " " + sellers[0].at("pAnoVenda"),
            "10 março 2025");
  // The second contract keeps nothing of the first one's second seller.
  EXPECT_EQ(sellers[1].at("pDadosVendedor2"), "");
  // Sale 2 has only seller 20, so that seller moves into slot 1.
  EXPECT_EQ(sellers[1].at("pAssVendedor1"), "Roberto Lima");
}

// One line per installment in installment order, its owners' shares summed;
// cancelled and renegotiated installments (on either side) are not listed.
TEST(RptBrokerageContract, TransferInstallmentsAreListedOncePerInstallmentInOrder) {
  ReportRun run = Contracts(Base().path(), {});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  // Section 13 prints once per contract. The whole list of transfer installments goes in the
  // single field pDadosParcelaRepasse, one line per installment, each line ending in CRLF.
  auto lines = run.At(13, {"pDadosParcelaRepasse"});
  ASSERT_EQ(lines.size(), 2u);
  // Installment 1 is formatted as 1250.5 → "R$ 1.250,50". Installment 3's two owner transfers, 600
  // + 400, are summed to 1.000,00. Each date is the transfer's due date (15/06/2025), not the
  // receivable's (10/06/2025). Installments 2, 4 and 5 are left out.
  EXPECT_EQ(lines[0].at("pDadosParcelaRepasse"),
            "Parcela 1 - R$ 1.250,50 com vencimento em 15/04/2025\r\n"
            "Parcela 3 - R$ 1.000,00 com vencimento em 15/06/2025\r\n");
  // Sale 2 has no transfers, so its field is empty rather than holding lines from sale 1.
  EXPECT_EQ(lines[1].at("pDadosParcelaRepasse"), "");
}

TEST(RptBrokerageContract, MoreSellersPropertiesOrTransfersThanTheContractHoldsRefusesTheRun) {
  struct Case {
    std::string sql;
    std::string message;
  };
  // Each string adds rows to sale 1 until it passes exactly one of the contract's limits, so each
  // case below hits a single check.
  std::string sellers, properties, transfers;
  // Installments 100 through 158 have no receivable row and no situation, and each still counts as
  // a transfer line.
  for (int i = 0; i < 59; ++i)  // with installments 1 and 3: 61 lines
    transfers += "insert into VENDAPARCELAREPASSE (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOPESSOAFIN, "
                 "VALORREPASSE) values (1, 1, " + std::to_string(100 + i) + ", 20, 10);\n";
  for (int i = 0; i < 4; ++i) {
    // Codes 1001 to 1004 are used both as person codes and as property codes. They live in
    // different tables, so they never collide.
    std::string code = std::to_string(1001 + i);
    // With the 4 new sellers, sale 1 has 2 + 4 = 6 sellers, one over the limit of 5.
    sellers += "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (" + code + ", 'Vendedor');\n" +
               "insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, " + code + ");\n";
    // With the 4 new properties, sale 1 has 1 + 4 = 5 properties, one over the limit of 4.
    properties += "insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, " + code + ", 1);\n" +
                  "insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, " + code + ");\n";
  }
  for (const Case& c : std::vector<Case>{
           {sellers, "A venda 1 tem 6 vendedores, mas o contrato comporta no máximo 5. Verifique!"},
           {properties, "A venda 1 tem 5 imóveis, mas o contrato comporta no máximo 4. Verifique!"},
           {transfers, "A venda 1 tem 61 parcelas de repasse, mas o contrato comporta no máximo 60. Verifique!"}}) {
    SCOPED_TRACE(c.message);
    // Each case starts from a fresh kBase database, so the rows of one case never add up with
    // another's.
    ScratchDatabase db(kBase);
    db.Run(c.sql);
    ReportRun run = Contracts(db.path(), {});
    // The whole run is refused with exit code 1 and the exact message. No section prints at all,
    // not even sale 2's contract, which is within every limit.
    EXPECT_EQ(run.result.ExitCode(), 1);
    EXPECT_EQ(run.result.message, c.message);
    EXPECT_TRUE(run.Sections().empty());
  }
}

TEST(RptBrokerageContract, AgencyWithoutAddressStillPrintsAndNoSalePrintsNothing) {
  ScratchDatabase db(kBase);
  // Removing both of the office's addresses leaves its name printed and its jurisdiction empty.
  db.Run("delete from PESSOAENDERECO where CODIGOPESSOAFIN = 1;");
  // A start date with no end date keeps only sales on or after it. Sale 1 (10/03/2025) drops out
  // and sale 2 (20/05/2025) stays.
  ReportRun run = Contracts(db.path(), {{"pDataInicial", "01/04/2025"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  EXPECT_EQ(run.Value("pNomeEscritorio"), "Imobiliária Horizonte Ltda");
  EXPECT_EQ(run.Value("pComarcaEscritorio"), "");
  EXPECT_EQ(run.At(8, {"pDataVenda"}).size(), 1u);  // sale 2 only: the lower bound alone applies

  // A sale code that matches nothing still ends the run normally, with no sections.
  ReportRun none = Contracts(db.path(), {{"pCodigoVenda", "99"}});
  ASSERT_TRUE(none.Ended()) << none.result.message;
  EXPECT_TRUE(none.Sections().empty());
}

TEST(RptBrokerageContract, PdfEachContractStartsOnANewPage) {
  PdfRun pdf = RunPdfText("RptBrokerageContract", Base().path(), {{"pCodigoEscrit", "1"}});
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  std::vector<std::string> pages;
  // The PDF text is split on form feeds, and empty chunks, such as one after the last feed, are
  // skipped.
  std::istringstream in(pdf.text);
  for (std::string page; std::getline(in, page, '\f');)
    if (!page.empty()) pages.push_back(page);
  std::vector<size_t> starts;
  for (size_t i = 0; i < pages.size(); ++i) {
    // Every page must carry the running title. Only the first page of a contract has the contract
    // heading, so those pages mark where contracts start.
    EXPECT_NE(pages[i].find("Contrato de intermediação imobiliária"), std::string::npos) << "page " << i + 1;
    if (pages[i].find("CONTRATO DE PRESTAÇÃO DE SERVIÇOS") != std::string::npos) starts.push_back(i);
  }
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], 0u);
  EXPECT_GT(starts[1], 0u);
  std::string first;
  // The text of the pages before the second contract must hold installment 3's line. This shows
  // sale 1's transfer list stays inside sale 1's contract.
  for (size_t i = 0; i < starts[1]; ++i) first += pages[i];
  EXPECT_NE(first.find("Parcela 3 - R$ 1.000,00"), std::string::npos);
}

}  // namespace
