// The installment receipt, run through the host on small databases.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Office 1 with its logo, address and phone; two payers (30 with an accounting
// account, 31 without); developments 10 and 11.
//
// Sale 1 (contract CT-2025/01, payer 30, buyers 30 and 32, property 100 in
// development 10): receipt 500 pays the down payment; receipt 501 pays two
// regular installments due in April and May, the later one settled last.
// Sale 2 (no contract, payer 31, three buyers, properties 101 in development 11
// and 102 in development 10): receipt 400 pays two extra charges due in July.
const char* const kBase = R"sql(
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into FPRMOEDA (CODIGOMOEDA, NOMEMOEDA) values (0, 'Real');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Horizonte Ltda', 2, '12.345.678/0001-90');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (1, 1, '100', 1);
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (1, 1, 1, '4132245500');
insert into ESCRITORIO (CODIGOESCRIT, LOGO) values (1, x'89504E470D0A1A0A0000000D4948445200000030000000300802000000D8606ED00000009A4944415478DAEDD8B90D80400C44D15F0B2DD10F299DD2062011B2682F1F0433726AE9259646E6FC59104820814A39B6E59EBF801E8D9509438D89095BCDBC095BCA3C0B27CDB0093FCD980957CD80096F4DAF89004D9789184DBB89304DA389484D8B89604DD54430A5CA224BF36522515334D5AF8C75371C83B3174820811241862B02092490400209E407CA7C7AC637FC77CF1748A059D00541187FADE0457B220000000049454E44AE426082');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (30, 'Carlos Alberto Souza', 1, '123.456.789-00');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (31, 'Beatriz Ramos', 1, '987.654.321-00');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (32, 'Helena Souza');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (33, 'Maria Aparecida dos Santos Oliveira');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (34, 'José Carlos Pereira da Silva Junior');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (35, 'Ana Beatriz Fontes');
insert into PESSOAGRUPO (CODIGOPESSOAFIN, TIPOGRUPOPESSOA, CONTACTB) values (30, 14, '1.1.2.01.0030');
insert into PESSOAGRUPO (CODIGOPESSOAFIN, TIPOGRUPOPESSOA, CONTACTB) values (31, 1, '9.9.9');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 10, 'Residencial Alfa');
insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 11, 'Edifício Beta');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 100, 1, 1, '10', 'Bloco A - Apto 101', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 101, 1, 1, '20', 'Torre 1 - Apto 12', 11);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 102, 1, 1, '10', 'Bloco B - Garagem 7', 10);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, NUMEROCONTRATO) values (1, 1, '2025-03-01', 'CT-2025/01');
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, 100);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 30);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 32);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 30);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, OBSERVPARCELA) values (1, 1, 0, 1, 1, 'Sinal pago em cheque');
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA) values (1, 1, 2, 1, 24);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 1, 1, 0, 1, 3, '2025-03-10', 5000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 2, 1, 2, 1, 3, '2025-04-10', 1000);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 1, 3, 1, 2, 2, 3, '2025-05-10', 1000);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 1, 1, 1, '2025-03-10', 5000);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA) values (1, 1, 2, 1, '2025-04-15', 1000, 10, 20);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORDESCONTO, VALORACRESCIMOCONTRATUAL, VALORVARIACAOMOEDA) values (1, 1, 3, 1, '2025-05-08', 1000, 50, 5, -3);
insert into RECIBORECEBPARCELABAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 1, 1, 500);
insert into RECIBORECEBPARCELABAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 2, 1, 501);
insert into RECIBORECEBPARCELABAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, NUMERORECIBO) values (1, 1, 3, 1, 501);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 2, '2025-06-01');
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 101);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 102);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 33);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 34);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 35);
insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 31);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 1, 4, 1, 3, '2025-07-05', 800);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, 2, 2, 4, 2, 3, '2025-07-20', 200);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 1, 1, '2025-07-05', 800);
insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, VALORBAIXA) values (1, 2, 2, 1, '2025-07-20', 200);
insert into RECIBORECEBPARCELABAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 1, 1, 400);
insert into RECIBORECEBPARCELABAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, NUMERORECIBO) values (1, 2, 2, 1, 400);
)sql";

// Built from kBase once, on the first call, and shared by every test that only reads. Tests that
// add rows build their own ScratchDatabase, so this one keeps exactly the data described above.
const ScratchDatabase& Base() {
  static ScratchDatabase db(kBase);
  return db;
}

// Each run starts with pCodigoEscrit 1, followed by the test's own parameters in order. EXPECT
// rather than ASSERT records a run that did not end, with its message, but still returns it so the
// later expectations show what was printed.
ReportRun Receipts(const std::string& db, Params extra) {
  Params params{{"pCodigoEscrit", "1"}};
  params.insert(params.end(), extra.begin(), extra.end());
  ReportRun run = RunTrace("RptInstallmentReceipt", db, params);
  EXPECT_TRUE(run.Ended()) << run.result.message;
  return run;
}

// Takes one key from each row, in row order. row.at throws std::out_of_range when a row lacks the
// key, so a field the run never set fails the test instead of reading as an empty string.
std::vector<std::string> Column(const std::vector<std::map<std::string, std::string>>& rows, const std::string& key) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.at(key));
  return out;
}

// The pages on which section n was printed, in print order.
std::vector<int> PagesOf(const ReportRun& run, int n) {
  std::vector<int> pages;
  // Only "section" events count; their "page" is read as an int, so one page number is pushed per
  // printing of section n.
  for (const auto& e : run.events)
    if (e["event"] == "section" && e["number"] == n) pages.push_back(e["page"].get<int>());
  return pages;
}

// Counts section n only up to the first section 10, the one carrying pTotalEventos. This leaves
// out the 15 printed after the total. Example: {9, 15, 15, 10, 13, 15, 12} with n = 15 gives 2.
int CountBeforeTotal(const std::vector<int>& sections, int n) {
  int count = 0;
  for (int s : sections) {
    if (s == 10) break;
    count += (s == n);
  }
  return count;
}

TEST(RptInstallmentReceipt, PrintsOneReceiptWithItsSettlementsComponentsAndSignature) {
  ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", "501"}});

  // Company, header, buyers, property, dates and section 18, then one section 9 per component.
  // Installment 01/24 has nominal, fine and interest; installment 02/24 has nominal, contractual
  // increase and discount, so six lines in all.
  std::vector<int> expected{16, 13, 8, 22, 20, 21, 18, 9, 9, 9, 9, 9, 9};
  expected.insert(expected.end(), 8, 15);  // two settlements: filled up to ten
  // After the total, sections 13, 15 and 12 close the receipt; section 12 carries the place, date
  // and signer checked below.
  expected.insert(expected.end(), {10, 13, 15, 12});
  EXPECT_EQ(run.Sections(), expected);
  // The six lines, eight fillers and trailer of one receipt fit on a single page.
  EXPECT_EQ(run.PageCount(), 1);

  // Components above zero only, in their fixed order; the negative currency
  // variation has no line but counts in the total.
  auto lines = run.At(9, {"pEvento", "pValorEvento"});
  // Sale 1's first installment paid VALORBAIXA 1000, VALORMULTA 20 and VALORJURO 10. The second
  // paid 1000, with acréscimo 5 and desconto 50, and the discount prints negative. The fine
  // precedes the interest, and the increase precedes the discount.
  EXPECT_EQ(Column(lines, "pEvento"),
            (std::vector<std::string>{"Parcela 01/24 Nominal", "Parcela 01/24 Multa", "Parcela 01/24 Juros",
                                      "Parcela 02/24 Nominal", "Parcela 02/24 Acréscimo contratual",
                                      "Parcela 02/24 Desconto"}));
  EXPECT_EQ(Column(lines, "pValorEvento"),
            (std::vector<std::string>{"1.000,00", "20,00", "10,00", "1.000,00", "5,00", "-50,00"}));
  // 1000 + 20 + 10 + 1000 + 5 - 50 - 3 = 1982. The -3 currency variation has no line of its own
  // but is still summed.
  EXPECT_EQ(run.At(10, {"pTotalEventos"}).at(0).at("pTotalEventos"), "1.982,00");

  // Payer 30 belongs to group type 14 with CONTACTB '1.1.2.01.0030', so its name carries the "(CC
  // ...)" suffix. The development is that of property 100.
  auto header = run.At(8, {"pPessoaPagamento", "pInscrFederalPessoaPag", "pNumeroReciboExibir", "pLabelNumeroContrato",
                           "pNumeroContrato", "pDescrEmpreendimento"});
  EXPECT_EQ(header.at(0),
            (std::map<std::string, std::string>{{"pPessoaPagamento", "0030 Carlos Alberto Souza (CC 1.1.2.01.0030)"},
                                                {"pInscrFederalPessoaPag", "123.456.789-00"},
                                                {"pNumeroReciboExibir", "501"},
                                                {"pLabelNumeroContrato", "Nr. Contrato:"},
                                                {"pNumeroContrato", "CT-2025/01"},
                                                {"pDescrEmpreendimento", "10 Residencial Alfa"}}));
  // pEmpresaInscricaoEstadual is expected to hold the office's INSCFEDERAL value from
  // PESSOAFINANCEIRO 1.
  auto company = run.At(16, {"pEmpresaNome", "pEmpresaInscricaoEstadual", "pEmpresaEndereco", "pEmpresaTelefone"});
  EXPECT_EQ(company.at(0).at("pEmpresaNome"), "Imobiliária Horizonte Ltda");
  EXPECT_EQ(company.at(0).at("pEmpresaInscricaoEstadual"), "12.345.678/0001-90");
  // The exact spacing before " - Centro" is part of the expected text, so any change to the
  // address assembly shows up here.
  EXPECT_EQ(company.at(0).at("pEmpresaEndereco"), "Rua XV de Novembro, 100   - Centro - Curitiba/PR");
  // The stored contact '4132245500' prints as area code in parentheses, then four digits, a hyphen
  // and four digits.
  EXPECT_EQ(company.at(0).at("pEmpresaTelefone"), "(41) 3224-5500");

  // The label keeps two trailing spaces. Buyers 30 and 32 appear as four-digit code plus name,
  // joined by ", " in code order.
  auto buyers = run.At(22, {"pLabelCompradores", "pCompradores"});
  EXPECT_EQ(buyers.at(0).at("pLabelCompradores"), "Compradores:  ");
  EXPECT_EQ(buyers.at(0).at("pCompradores"), "0030 Carlos Alberto Souza, 0032 Helena Souza");
  // Property 100's type name is followed by its own number '10', not the office's '100'.
  auto property = run.At(20, {"pImovel", "pDescImovel", "pLabelEstrutImóvel", "pEstrutImovel"}).at(0);
  EXPECT_EQ(property.at("pImovel"), "100");
  EXPECT_EQ(property.at("pDescImovel"), "Apartamento Rua XV de Novembro, 10   - Centro Curitiba - PR");
  EXPECT_EQ(property.at("pLabelEstrutImóvel"), "Estrutura:");
  EXPECT_EQ(property.at("pEstrutImovel"), "Bloco A - Apto 101");

  // Due in April and May: "Diversos"; paid on the later settlement, not the first row's.
  auto when = run.At(21, {"pCompetenciaExibir", "pDataPagamento"}).at(0);
  EXPECT_EQ(when.at("pCompetenciaExibir"), "Diversos");
  EXPECT_EQ(when.at("pDataPagamento"), "08/05/2025");

  // Place and signer come from office 1. pData shows month and year, here 05/2025, the month of
  // the later settlement.
  auto place = run.At(12, {"pCidadeImobiliaria", "pUFImobiliaria", "pData", "pAssinatura"}).at(0);
  EXPECT_EQ(place, (std::map<std::string, std::string>{{"pCidadeImobiliaria", "Curitiba"},
                                                       {"pUFImobiliaria", "PR"},
                                                       {"pData", "05/2025"},
                                                       {"pAssinatura", "Imobiliária Horizonte Ltda"}}));
  // Both the signature label and the logo image are found by event name; if either were emitted
  // twice, the last one would win.
  std::string signature, logo;
  for (const auto& e : run.events) {
    if (e["event"] == "label" && e["name"] == "Etiqueta14") signature = e["caption"].get<std::string>();
    if (e["event"] == "image" && e["name"] == "logoEmpresa") logo = e["png"].get<std::string>();
  }
  EXPECT_EQ(signature, std::string(26 + 4, '_'));        // the company name has 26 letters
  EXPECT_TRUE(logo.starts_with("iVBORw0KGgo")) << logo;  // the office's PNG
}

// Receipt 500 holds one settlement. Section 17 follows its nominal line with the observation, and
// nine fillers follow that.
TEST(RptInstallmentReceipt, DownPaymentShowsItsObservationAfterTheNominalLine) {
  ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", "500"}});
  std::vector<int> expected{16, 13, 8, 22, 20, 21, 18, 9, 17};
  expected.insert(expected.end(), 9, 15);
  expected.insert(expected.end(), {10, 13, 15, 12});
  EXPECT_EQ(run.Sections(), expected);
  // Type 0 reads "Entrada". Its numbering 01/01 matches SEQPARCELA 1 and QTDPARCELA 1 of the
  // CABGERAR row with TIPOPARCELA 0.
  EXPECT_EQ(run.At(9, {"pEvento"}).at(0).at("pEvento"), "Entrada 01/01 Nominal");
  EXPECT_EQ(run.At(17, {"pObservacao"}).at(0).at("pObservacao"), "Obs.: Sinal pago em cheque");
  // A single due date, 2025-03-10, prints as its month and year rather than "Diversos".
  EXPECT_EQ(run.At(21, {"pCompetenciaExibir"}).at(0).at("pCompetenciaExibir"), "03/2025");
}

// Sale 2 lies in developments 10 and 11: one line per component all the same,
// the development of lowest code, and the total of what was paid.
TEST(RptInstallmentReceipt, SaleInTwoDevelopmentsIsCountedOnce) {
  // Receipt 400 pays installments of 800 and 200 of sale 2. Each prints once even though the sale
  // joins two developments.
  ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", "400"}});
  EXPECT_EQ(Column(run.At(9, {"pValorEvento"}), "pValorEvento"), (std::vector<std::string>{"800,00", "200,00"}));
  EXPECT_EQ(run.Value("pTotalEventos"), "1.000,00");
  // Two settlements leave eight fillers, the same count as receipt 501, regardless of the two
  // properties.
  EXPECT_EQ(CountBeforeTotal(run.Sections(), 15), 8);

  // Payer 31 has CONTACTB '9.9.9' but group type 1, and no suffix is printed. A sale without
  // NUMEROCONTRATO leaves both the contract label and the contract value empty.
  auto header = run.At(8, {"pPessoaPagamento", "pLabelNumeroContrato", "pNumeroContrato", "pDescrEmpreendimento"});
  EXPECT_EQ(header.at(0), (std::map<std::string, std::string>{{"pPessoaPagamento", "0031 Beatriz Ramos"},
                                                              {"pLabelNumeroContrato", ""},
                                                              {"pNumeroContrato", ""},
                                                              {"pDescrEmpreendimento", "10 Residencial Alfa"}}));
  // One section 20 per property, in code order.
  EXPECT_EQ(Column(run.At(20, {"pImovel"}), "pImovel"), (std::vector<std::string>{"101", "102"}));
  // Both due dates fall in July, so the competence is 07/2025. The payment date is the later
  // settlement, 2025-07-20.
  EXPECT_EQ(run.Value("pCompetenciaExibir"), "07/2025");
  EXPECT_EQ(run.Value("pDataPagamento"), "20/07/2025");
  EXPECT_EQ(Column(run.At(9, {"pEvento"}), "pEvento"),
            (std::vector<std::string>{"Avulsa 01/01 Nominal", "Avulsa 02/01 Nominal"}));
}

// Receipt 400 has three buyers whose names together exceed one line.
TEST(RptInstallmentReceipt, BuyersAreWrappedAt76WithTheLabelOnTheFirstLine) {
  ReportRun run = Receipts(Base().path(), {{"pNumeroRecibo", "400"}});
  auto lines = run.At(22, {"pLabelCompradores", "pCompradores"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Column(lines, "pLabelCompradores"), (std::vector<std::string>{"Compradores:  ", ""}));
  // This line is 75 characters long. Adding " Junior," would reach 83, past 76, so the wrap
  // happens before "Junior". The continuation line gets an empty label.
  EXPECT_EQ(lines[0].at("pCompradores"), "0033 Maria Aparecida dos Santos Oliveira, 0034 José Carlos Pereira da Silva");
  EXPECT_EQ(lines[1].at("pCompradores"), "Junior, 0035 Ana Beatriz Fontes");
}

// Every copy starts a page; nothing follows the last copy of the last receipt.
TEST(RptInstallmentReceipt, CopiesEachOnItsOwnPage) {
  struct Case {
    std::string copies;
    int per_receipt;
  };
  // An empty value, "0" and "1" all print a single copy; "3" prints three.
  for (const Case& c : std::vector<Case>{{"", 1}, {"0", 1}, {"1", 1}, {"3", 3}}) {
    SCOPED_TRACE("pQtdeCopias=" + c.copies);
    // pOrdenar 0 orders by receipt number, so 500 comes before 501, and the copies of one receipt
    // are consecutive.
    ReportRun run =
        Receipts(Base().path(), {{"pNumeroRecibo", "500;501"}, {"pOrdenar", "0"}, {"pQtdeCopias", c.copies}});
    std::vector<std::string> numbers(c.per_receipt, "500");
    numbers.insert(numbers.end(), c.per_receipt, "501");
    EXPECT_EQ(Column(run.At(8, {"pNumeroReciboExibir"}), "pNumeroReciboExibir"), numbers);
    std::vector<int> pages;
    for (int p = 1; p <= 2 * c.per_receipt; ++p) pages.push_back(p);
    // Section 16 opens and section 12 closes exactly one copy per page, numbered 1 to 2 × copies.
    EXPECT_EQ(PagesOf(run, 16), pages);
    EXPECT_EQ(PagesOf(run, 12), pages);
    EXPECT_EQ(run.PageCount(), 2 * c.per_receipt);
    // Each copy is whole, with its own total.
    EXPECT_EQ(Column(run.At(10, {"pTotalEventos"}), "pTotalEventos").back(), "1.982,00");
    // Each copy contributes one line for receipt 500 plus six for receipt 501.
    EXPECT_EQ(run.At(9, {"pEvento"}).size(), static_cast<size_t>(c.per_receipt * 7));
  }
}

// Receipt 700 of a sale of its own holds as many settlements as the case asks.
TEST(RptInstallmentReceipt, BlankLinesFillTheReceiptUpToTenSettlements) {
  struct Case {
    int settlements;
    int fillers;
  };
  // Three settlements leave 7 fillers. Ten leave none, and twelve also leave none, since the fill
  // never goes negative.
  for (const Case& c : std::vector<Case>{{3, 7}, {10, 0}, {12, 0}}) {
    SCOPED_TRACE(c.settlements);
    ScratchDatabase db(kBase);
    std::ostringstream sql;
    // Sale 3 has payer 30 but no date, properties, buyers or contract.
    sql << "insert into VENDA (CODIGOESCRIT, CODIGOVENDA) values (1, 3);\n"
        << "insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 3, 30);\n";
    for (int i = 1; i <= c.settlements; ++i) {
      // Settlement i pays installment i, type 2, due 2025-08-10, for 100. All settlements share
      // receipt 700.
      sql << "insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, TIPOPROCESSO, NUMEROPROCESSO, "
             "DATAVENCIMENTO) values (1, 3, "
          << i << ", 2, " << i << ", '2025-08-10');\n"
          << "insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, "
             "VALORBAIXA) values (1, 3, "
          << i << ", 1, '2025-08-10', 100);\n"
          << "insert into RECIBORECEBPARCELABAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, "
             "NUMERORECIBO) "
             "values (1, 3, "
          << i << ", 1, 700);\n";
    }
    db.Run(sql.str());
    ReportRun run = Receipts(db.path(), {{"pNumeroRecibo", "700"}});
    EXPECT_EQ(run.At(9, {"pEvento"}).size(), static_cast<size_t>(c.settlements));
    EXPECT_EQ(CountBeforeTotal(run.Sections(), 15), c.fillers);
    // The total is 100 × settlements, printed with "." for thousands and "," for decimals.
    EXPECT_EQ(run.Value("pTotalEventos"), c.settlements == 3    ? "300,00"
                                          : c.settlements == 10 ? "1.000,00"
                                                                : "1.200,00");
    // A sale without properties or buyers prints neither.
    EXPECT_TRUE(run.At(20, {}).empty());
    EXPECT_TRUE(run.At(22, {}).empty());
  }
}

// Which receipts a run prints, in order; the competence keeps whole receipts.
TEST(RptInstallmentReceipt, FiltersAndOrderingPickTheReceipts) {
  struct Case {
    Params params;
    std::vector<std::string> receipts;
    size_t lines;  // component lines of the whole run
  };
  // More single codes than the engine takes in one IN list.
  std::string many_properties;
  // Codes 1000 to 2999, then 102, make 2001 codes. Only 102 is a property, and it belongs to sale
  // 2.
  for (int code = 1000; code < 3000; ++code) many_properties += std::to_string(code) + ";";
  many_properties += "102";
  // With no filter, the payer order puts 500 and 501 (payer 30) before 400 (payer 31). The nine
  // lines are 1 from 500, 6 from 501 and 2 from 400.
  const std::vector<Case> cases{
      {{}, {"500", "501", "400"}, 1 + 6 + 2},
      // A text without any code filters nothing.
      {{{"pCodigoImovel", ";"}}, {"500", "501", "400"}, 9},
      {{{"pCodigoImovel", " ; ;"}, {"pNumeroRecibo", ";"}}, {"500", "501", "400"}, 9},
      {{{"pCodigoImovel", many_properties}}, {"400"}, 2},
      {{{"pNumeroRecibo", "1;" + many_properties + ";500"}}, {"500"}, 1},
      {{{"pOrdenar", "0"}}, {"400", "500", "501"}, 9},
      {{{"pOrdenar", "x"}}, {"500", "501", "400"}, 9},
      // Any ordinal but 0 orders by payer.
      {{{"pOrdenar", "5"}}, {"500", "501", "400"}, 9},
      {{{"pOrdenar", "-1"}}, {"500", "501", "400"}, 9},
      {{{"pCompet", "15/04/2025"}}, {"501"}, 6},
      {{{"pCompet", "01/05/2025"}}, {"501"}, 6},
      {{{"pCompet", "31/07/2025"}}, {"400"}, 2},
      {{{"pCompet", "01/01/2024"}}, {}, 0},
      {{{"pCodigoPessoaPagamento", "31"}}, {"400"}, 2},
      {{{"pCodigoPessoaPagamento", "30"}, {"pNumeroRecibo", "400..500"}}, {"500"}, 1},
      {{{"pCodigoImovel", "102"}}, {"400"}, 2},
      {{{"pNumeroRecibo", "999"}}, {}, 0},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [k, v] : c.params) name += k + "=" + v + " ";
    SCOPED_TRACE(name);
    ReportRun run = Receipts(Base().path(), c.params);
    EXPECT_EQ(Column(run.At(8, {"pNumeroReciboExibir"}), "pNumeroReciboExibir"), c.receipts);
    EXPECT_EQ(run.At(9, {}).size(), c.lines);
    EXPECT_EQ(run.PageCount(), static_cast<int>(c.receipts.size()));
    // The properties of the sale are read again for every receipt.
    size_t property_queries = 0;
    // The property query is recognised by a fragment of its SQL text. It runs once per printed
    // receipt and never when nothing prints.
    for (const std::string& sql : run.Statements())
      property_queries += sql.find("FROM VENDAIMOVEL VI   JOIN IMOVEL IMO") != std::string::npos;
    EXPECT_EQ(property_queries, c.receipts.size());
    // An empty selection prints no section at all and leaves even the company fields unset.
    if (c.receipts.empty()) {
      EXPECT_TRUE(run.Sections().empty());
      EXPECT_EQ(run.Value("pEmpresaNome"), "");
    }
  }
}

// The whole document through the layout: the receipt an office signs.
TEST(RptInstallmentReceipt, RendersThroughItsLayout) {
  // With no receipt filter, all three receipts print, two copies each.
  PdfRun pdf = RunPdfText("RptInstallmentReceipt", Base().path(), {{"pCodigoEscrit", "1"}, {"pQtdeCopias", "2"}});
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  const std::string& all = pdf.text;
  for (const char* expected : {"Recibo nº", "1.982,00", "Diversos", "Parcela 02/24 Desconto", "-50,00",
                               "Obs.: Sinal pago em cheque", "Imobiliária Horizonte Ltda", "CT-2025/01"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected;
  // Three receipts, two copies each, one page apiece.
  size_t pages = 0;
  // Form feeds in the extracted text mark page ends: 3 receipts × 2 copies = 6.
  for (char ch : all) pages += (ch == '\f');
  EXPECT_EQ(pages, 6u);
}

}  // namespace
