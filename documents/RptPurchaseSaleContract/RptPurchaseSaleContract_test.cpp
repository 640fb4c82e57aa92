// The purchase-and-sale contract, run through the host on small databases.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Office 1 (Curitiba/PR by its default address; a second, older address in
// Joinville/SC). Registry office 60 with a default address in Curitiba and
// another in Joinville.
//
// Sale 1 (10/03/2025, contract CV-1): sellers 21 (a company, share 40) and 20
// (an individual with two addresses, share 60); buyers 30 (married to 31 under
// regime 1, share 70) and 32 (single, share 30); property 100; guarantor 40;
// a plan of down payment, two balloons and 24 installments.
// Sale 2 (20/05/2025): seller 20; buyer 33, married, with two spouse rows (34
// with no regime recorded, 35 with regime 2); property 101; no plan.
// Sale 2 is entered before sale 1. Sale 3 is of type 1 and sale 4 is cancelled: neither is a purchase-and-sale
// contract to print.
const char* const kBase = R"sql(
insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('PR', 'Paraná');
insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('SC', 'Santa Catarina');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (2, 'Joinville', 'SC');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (2, 'das Palmeiras');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (2, 'América');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO, CEP) values (1, 1, 1, 1, 1, '80020-310');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO, CEP) values (2, 1, 2, 2, 2, '89201-000');
insert into NACIONALIDADE (CODIGONACIONALIDADE, DSNACIONALIDADE) values (1, 'brasileiro(a)');
insert into NACIONALIDADE (CODIGONACIONALIDADE, DSNACIONALIDADE) values (2, 'português(a)');
insert into PROFISSAO (CODIGOPROFISSAO, DSPROFISSAO) values (1, 'engenheiro(a)');
insert into PROFISSAO (CODIGOPROFISSAO, DSPROFISSAO) values (2, 'médico(a)');
insert into PROFISSAO (CODIGOPROFISSAO, DSPROFISSAO) values (3, 'professor(a)');

insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, APELIDO, TIPOINSCFEDERAL, INSCFEDERAL) values (1, 'Imobiliária Horizonte Ltda', 'Horizonte', 2, '12.345.678/0001-90');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (1, 2, '5', 0);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (1, 1, '100', 1);
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (60, '1º Registro de Imóveis de Curitiba', 2, '76.000.000/0001-60');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (60, 2, 0);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (60, 1, 1);

insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (20, 'Roberto Lima', 1, '111.111.111-11');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO, ESTADOCIVIL) values (20, 1, 3, 0);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (20, 1, '200', 1);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (20, 2, '9', 0);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (21, 'Lima Participações S.A.', 2, '22.222.222/0001-22');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (21, 2, 1);

insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (30, 'Carlos Souza', 1, '333.333.333-33');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO, ESTADOCIVIL) values (30, 1, 1, 1);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (30, 1, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (31, 'Helena Souza', 1, '313.131.313-13');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO, ESTADOCIVIL) values (31, 2, 2, 1);
insert into PESSOARELACAO (CODIGOPESSOAFIN, CODIGOPESSOARELACIONADA, TIPORELACIONAMENTO, CODIGOREGIMEUNIAO) values (30, 31, 0, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (32, 'Ana Fontes', 1, '323.232.323-23');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO, ESTADOCIVIL) values (32, 1, 3, 0);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (32, 2, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (33, 'Paulo Ramos', 1, '333.000.333-00');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO, ESTADOCIVIL) values (33, 1, 1, 1);
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (33, 1, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (34, 'Marta Ramos', 1, '344.444.444-44');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO, ESTADOCIVIL) values (34, 1, 3, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (35, 'Outra Pessoa', 1, '355.555.555-55');
insert into PESSOAFISICA (CODIGOPESSOAFIN, CODIGONACIONALIDADE, CODIGOPROFISSAO, ESTADOCIVIL) values (35, 2, 2, 1);
insert into PESSOARELACAO (CODIGOPESSOAFIN, CODIGOPESSOARELACIONADA, TIPORELACIONAMENTO, CODIGOREGIMEUNIAO) values (33, 35, 0, 2);
insert into PESSOARELACAO (CODIGOPESSOAFIN, CODIGOPESSOARELACIONADA, TIPORELACIONAMENTO) values (33, 34, 0);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (40, 'Jorge Fiador', 1, '400.400.400-40');

insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO) values (1, 100, 1, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO) values (1, 101, 1, 1);
insert into IMOVELDOC (CODIGOESCRIT, CODIGOIMOVEL, REGLIVRO, REGFOLHA, REGMATRICULA, REGNOMECARTORIO) values (1, 100, '2-RG', '203', '98.452', 60);
insert into IMOVELAREA (CODIGOESCRIT, CODIGOIMOVEL, TOTALMCONSTRUIDO, TOTALMQUADRADO, TOTALMUTIL) values (1, 100, 84.25, 90, 69.1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 100, 21, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA, VALORTOTALVENDA) values (1, 2, '2025-05-20', 0, 300000);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 2, 101);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 2, 20, 100);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 2, 33, 100);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA, NUMEROCONTRATO, VALORTOTALVENDA) values (1, 1, '2025-03-10', 0, 'CV-1', 500000);
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, 1, 100, 500000);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, 20, 60);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, 21, 40);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, 32, 30);
insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, 30, 70);
insert into VENDAFIADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 40);
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, VALORPARCELAR, PRIMEIROVENCIMENTO) values (1, 1, 0, 1, 1, 100000, '2025-03-15');
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, VALORPARCELAR, PRIMEIROVENCIMENTO) values (1, 1, 1, 1, 2, 50000, '2025-09-15');
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, VALORPARCELAR, PRIMEIROVENCIMENTO) values (1, 1, 2, 1, 24, 12500, '2025-04-15');
insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, SEQNEGOCIACAO, QTDPARCELA, VALORPARCELAR, PRIMEIROVENCIMENTO) values (1, 1, 2, 2, 1, 6, 999, '2026-04-15');

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA) values (1, 3, '2025-04-01', 1);
insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 3, 20);
insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, DATACANCELAMENTO, TIPOVENDA) values (1, 4, '2025-04-02', '2025-04-30', 0);
)sql";

// Built once and shared by every test that only reads it. Tests that insert rows build their own
// ScratchDatabase from kBase.
const ScratchDatabase& Base() {
  static ScratchDatabase db(kBase);
  return db;
}

// Every run is for office 1; the test's own parameters follow it.
ReportRun Contracts(const std::string& db, Params extra) {
  Params params{{"pCodigoEscrit", "1"}};
  params.insert(params.end(), extra.begin(), extra.end());
  return RunTrace("RptPurchaseSaleContract", db, params);
}

// Gathers one key from each row, in print order. row.at throws when a row lacks the key, which
// fails the test.
std::vector<std::string> Column(const std::vector<std::map<std::string, std::string>>& rows, const std::string& key) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.at(key));
  return out;
}

// Sale 2 was inserted before sale 1, yet sale 1 prints first. Only sale 1 has a guarantor, so only
// its contract gets section 11. No witness is given, so section 12 never prints.
TEST(RptPurchaseSaleContract, OneContractPerSaleInSaleOrderEachOnPagesOfItsOwn) {
  ReportRun run = Contracts(Base().path(), {});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  // Sale 1 has a guarantor, sale 2 none; no witness was given.
  EXPECT_EQ(run.Pages(), "p1:1 p1:8 p1:9 p1:10 p1:11 p2:1 p2:8 p2:9 p2:10");
  // At(8, …) yields one row for each time section 8 prints, which is one row per contract.
  EXPECT_EQ(Column(run.At(8, {"pDataVenda"}), "pDataVenda"), (std::vector<std::string>{"10/03/2025", "20/05/2025"}));
  EXPECT_EQ(run.Value("pComarca"), "Curitiba");  // the office's default address, not its other one
  EXPECT_EQ(run.Value("pEstadoComarca"), "Paraná");
  EXPECT_EQ(run.Value("pSiglaEstadoComarca"), "PR");
  // With no pQtdVias given, the number of copies is described as "(zero)".
  EXPECT_EQ(run.Value("pDescricaoQtdVias"), "(zero)");
}

TEST(RptPurchaseSaleContract, PartiesAreQualifiedInTheirSlotsInAFixedOrder) {
  // pCodigoVenda narrows the run to sale 1; pQtdVias 2 yields "(dois)".
  ReportRun run = Contracts(Base().path(), {{"pCodigoVenda", "1"}, {"pQtdVias", "2"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  auto at = run.At(8, {"pNomeVendedor1", "pNomeVendedor2", "pDadosVendedor1", "pDadosVendedor2", "pNomeComprador1",
                       "pNomeComprador2", "pNomeComprador3", "pDadosComprador1", "pDadosComprador2",
                       "pAssComprador1", "pCPFComprador2", "pDadosImovel1", "pDadosImovel2", "pAssFiador1",
                       "pCPFFiador1", "pAssFiador2"})
                .at(0);
  // Sellers by share (smallest first), buyers by share (largest first).
  EXPECT_EQ(at["pNomeVendedor1"], "Lima Participações S.A.; ");
  EXPECT_EQ(at["pNomeVendedor2"], "Roberto Lima");
  EXPECT_EQ(at["pDadosVendedor1"],
            "Lima Participações S.A., inscrita no CNPJ/MF sob nº 22.222.222/0001-22, situada na Rua das Palmeiras, "
            "América, 89201-000, Joinville, SC; ");
  // The seller's default address only, though he has two.
  EXPECT_EQ(at["pDadosVendedor2"],
            "Roberto Lima, brasileiro(a), professor(a), inscrito(a) no CPF/MF sob nº 111.111.111-11, residente e "
            "domiciliado na Rua XV de Novembro, Centro, 80020-310, Curitiba, PR");
  // Buyer 30 (share 70) comes before buyer 32 (share 30). With two buyers, the third slot is left
  // empty.
  EXPECT_EQ(at["pNomeComprador1"], "Carlos Souza; ");
  EXPECT_EQ(at["pNomeComprador2"], "Ana Fontes");
  EXPECT_EQ(at["pNomeComprador3"], "");
  // Buyer 30 is married (status 1) to 31 under regime 1, so the joint form is used. It has the
  // spouse's Portuguese nationality and medical profession, and both CPFs.
  EXPECT_EQ(at["pDadosComprador1"],
            "Carlos Souza e Helena Souza casados entre si pelo regime de comunhão universal de bens, ele(a) "
            "brasileiro(a), engenheiro(a) e inscrito(a) no CPF/MF sob nº 333.333.333-33 e ele(a) português(a), "
            "médico(a), inscrito(a) no CPF/MF sob nº 313.131.313-13, residentes e domiciliados na Rua XV de Novembro, "
            "Centro, 80020-310, Curitiba, PR; ");
  EXPECT_EQ(at["pDadosComprador2"],
            "Ana Fontes, Solteiro(a), brasileiro(a), professor(a) e inscrito(a) no CPF/MF sob nº 323.232.323-23, "
            "residente e domiciliado na Rua das Palmeiras, América, 89201-000, Joinville, SC");
  EXPECT_EQ(at["pAssComprador1"], "Carlos Souza");
  EXPECT_EQ(at["pCPFComprador2"], "323.232.323-23");
  // The county of the registry office is that of its default address.
  EXPECT_EQ(at["pDadosImovel1"],
            "Apartamento, devidamente registrado ás folha(s) 203, do Livro 2-RG, com  matrícula nº 98.452 do 1º "
            "Registro de Imóveis de Curitiba da Comarca de Curitiba, PR, com área total de 90m² e área construída de "
            "84,25m² e área útil de 69,1m²");
  // Sale 1 has one property, so slot 2 stays empty.
  EXPECT_EQ(at["pDadosImovel2"], "");
  EXPECT_EQ(at["pAssFiador1"], "Jorge Fiador");
  EXPECT_EQ(at["pCPFFiador1"], "400.400.400-40");
  // One guarantor fills slot 1 only. Signature slots carry no "; " joiner.
  EXPECT_EQ(at["pAssFiador2"], "");
  EXPECT_EQ(run.Value("pDescricaoQtdVias"), "(dois)");
}

TEST(RptPurchaseSaleContract, PriceAndPlanComeFromTheOriginalPlan) {
  ReportRun run = Contracts(Base().path(), {});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  const std::vector<std::string> keys{"pValorTotalVenda", "pValorEntrada", "pDataEntrada", "pValorReforco",
                                      "pQtdParcelaReforco", "pPrimeiroVencimentoReforco", "pQtdParcela",
                                      "pValorParcelamento", "pPrimeiroVencimentoParcela", "pDiaVenda", "pMesVenda",
                                      "pAnoVenda"};
  // One row per contract: sale 1, then sale 2.
  auto at = run.At(9, keys);
  ASSERT_EQ(at.size(), 2u);
  // The entry (100000), two balloons of 50000 and 24 installments of 12500 all come from the rows
  // without SEQNEGOCIACAO. The renegotiated series of 6 × 999 is ignored.
  EXPECT_EQ(at[0], (std::map<std::string, std::string>{{"pValorTotalVenda", "R$ 500.000,00"},
                                                       {"pValorEntrada", "R$ 100.000,00"},
                                                       {"pDataEntrada", "15/03/2025"},
                                                       {"pValorReforco", "R$ 50.000,00"},
                                                       {"pQtdParcelaReforco", "2"},
                                                       {"pPrimeiroVencimentoReforco", "15/09/2025"},
                                                       {"pQtdParcela", "24"},
                                                       {"pValorParcelamento", "R$ 12.500,00"},
                                                       {"pPrimeiroVencimentoParcela", "15/04/2025"},
                                                       {"pDiaVenda", "10"},
                                                       {"pMesVenda", "março"},
                                                       {"pAnoVenda", "2025"}}));
  // Sale 2 has no plan: nothing of sale 1's survives.
  EXPECT_EQ(at[1].at("pDataEntrada"), "");
  // "0" comes from the query's COALESCE. The null entry value formats as "R$ 0,00".
  EXPECT_EQ(at[1].at("pQtdParcela"), "0");
  EXPECT_EQ(at[1].at("pValorEntrada"), "R$ 0,00");
}

// Buyer 33 has two spouse rows: the run does not fail, and every spouse piece
// comes from one of them (34, of lowest code), whose regime was not recorded.
TEST(RptPurchaseSaleContract, SpouseIsOnePersonAndAnUnrecordedRegimeIsLeftOut) {
  // Only sale 2: buyer 33 with relations to 35 (regime 2) and 34 (no regime).
  ReportRun run = Contracts(Base().path(), {{"pCodigoVenda", "2"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  auto at = run.At(8, {"pDadosComprador1", "pDadosComprador2", "pDadosVendedor2", "pAssFiador1"}).at(0);
  // The lowest related code, 34, is chosen over 35. Its missing regime leaves the text after
  // "regime de" empty rather than borrowing 35's regime 2.
  EXPECT_EQ(at["pDadosComprador1"],
            "Paulo Ramos e Marta Ramos casados entre si pelo regime de , ele(a) brasileiro(a), engenheiro(a) e "
            "inscrito(a) no CPF/MF sob nº 333.000.333-00 e ele(a) brasileiro(a), professor(a), inscrito(a) no CPF/MF "
            "sob nº 344.444.444-44, residentes e domiciliados na Rua XV de Novembro, Centro, 80020-310, Curitiba, PR");
  // Sale 2 has one buyer and one seller, so slot 2 of each is empty.
  EXPECT_EQ(at["pDadosComprador2"], "");
  EXPECT_EQ(at["pDadosVendedor2"], "");
  // No guarantor means no section 11, and no witness means no section 12.
  EXPECT_EQ(run.Sections(), (std::vector<int>{8, 9, 10}));
}

TEST(RptPurchaseSaleContract, FiltersPickTheSales) {
  struct Case {
    Params params;
    std::vector<std::string> dates;
  };
  // Date bounds are inclusive: the 10/03–20/05 window keeps both sales and 11/03–19/05 keeps none.
  // "2..9" keeps sale 2 only, since sales 3 and 4 are left out by type and by cancellation. Buyer
  // 30, property 101 and owner 21 each pick the one sale they belong to.
  const std::vector<Case> cases{
      {{}, {"10/03/2025", "20/05/2025"}},
      // A window open on one side applies the bound it has.
      {{{"pDataInicial", "01/04/2025"}}, {"20/05/2025"}},
      {{{"pDataFinal", "31/03/2025"}}, {"10/03/2025"}},
      {{{"pDataInicial", "10/03/2025"}, {"pDataFinal", "20/05/2025"}}, {"10/03/2025", "20/05/2025"}},
      {{{"pDataInicial", "11/03/2025"}, {"pDataFinal", "19/05/2025"}}, {}},
      {{{"pCodigoVenda", "2..9"}}, {"20/05/2025"}},
      {{{"pCodigoComprador", "30"}}, {"10/03/2025"}},
      {{{"pCodigoImovel", "101"}}, {"20/05/2025"}},
      {{{"pCodigoProprietario", "21"}}, {"10/03/2025"}},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    for (const auto& [k, v] : c.params) name << k << "=" << v << " ";
    SCOPED_TRACE(name.str());
    ReportRun run = Contracts(Base().path(), c.params);
    ASSERT_TRUE(run.Ended()) << run.result.message;
    EXPECT_EQ(Column(run.At(8, {"pDataVenda"}), "pDataVenda"), c.dates);
    // In this run each contract fills exactly one page.
    EXPECT_EQ(run.PageCount(), static_cast<int>(c.dates.size()));
  }
}

TEST(RptPurchaseSaleContract, WitnessesPrintWhenOneHasNameAndCpf) {
  struct Case {
    Params params;
    bool printed;
  };
  // A name alone, or a name paired with the other witness's CPF, prints nothing. A name and CPF
  // for the same witness print section 12; the fourth case shows witness 2 alone is enough.
  const std::vector<Case> cases{
      {{{"pTestemunha1", "Maria"}}, false},
      {{{"pTestemunha1", "Maria"}, {"pCPFTestemunha2", "1"}}, false},
      {{{"pTestemunha1", "Maria"}, {"pCPFTestemunha1", "111.222.333-44"}}, true},
      {{{"pTestemunha1", "Maria"}, {"pTestemunha2", "João"}, {"pCPFTestemunha2", "555.666.777-88"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.size());
    Params params = c.params;
    params.push_back({"pCodigoVenda", "2"});
    ReportRun run = Contracts(Base().path(), params);
    ASSERT_TRUE(run.Ended()) << run.result.message;
    EXPECT_EQ(run.Sections(), c.printed ? (std::vector<int>{8, 9, 10, 12}) : (std::vector<int>{8, 9, 10}));
  }
  // Blanks around a witness name are trimmed before it is published.
  ReportRun run = Contracts(Base().path(), {{"pCodigoVenda", "2"}, {"pTestemunha1", " Maria Lopes "},
                                            {"pCPFTestemunha1", "111.222.333-44"}});
  EXPECT_EQ(run.Value("pTestemunha1"), "Maria Lopes");
  EXPECT_EQ(run.Value("pCPFTestemunha1"), "111.222.333-44");
}

// Sale 1 gets more parties of one kind than the contract has slots for.
TEST(RptPurchaseSaleContract, MorePartiesThanSlotsRefusesTheRun) {
  // The base sale 1 has 2 buyers, 2 sellers, 1 property and 1 guarantor. Adding 9, 4, 4 and 5 rows
  // gives 11, 6, 5 and 6, each one over its limit of 10, 5, 4 and 5.
  struct Case {
    std::string kind;
    std::string sql;  // one row per %d from 1001 on
    int rows;
    std::string message;
  };
  const std::vector<Case> cases{
      {"buyers",
       "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (%d, 'Comprador');\n"
       "insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, %d, 0);\n",
       9, "A venda 1 tem 11 compradores, mas o contrato comporta no máximo 10. Verifique!"},
      {"sellers",
       "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (%d, 'Vendedor');\n"
       "insert into VENDAVENDEDOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO) values (1, 1, %d, 0);\n",
       4, "A venda 1 tem 6 vendedores, mas o contrato comporta no máximo 5. Verifique!"},
      {"properties",
       "insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL) values (1, %d, 1);\n"
       "insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) values (1, 1, %d);\n",
       4, "A venda 1 tem 5 imóveis, mas o contrato comporta no máximo 4. Verifique!"},
      {"guarantors",
       "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (%d, 'Fiador');\n"
       "insert into VENDAFIADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, %d);\n",
       5, "A venda 1 tem 6 fiadores, mas o contrato comporta no máximo 5. Verifique!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScratchDatabase db(kBase);
    std::string sql;
    for (int i = 0; i < c.rows; ++i) {
      char buf[512];
      // Both %d take the same code, so each added person or property is linked to sale 1 under
      // that code.
      std::snprintf(buf, sizeof buf, c.sql.c_str(), 1001 + i, 1001 + i);
      sql += buf;
    }
    db.Run(sql);
    ReportRun run = Contracts(db.path(), {});
    // The refusal ends the run with exit code 1 and the message naming the sale, its count and the
    // limit.
    EXPECT_EQ(run.result.ExitCode(), 1);
    EXPECT_EQ(run.result.message, c.message);
    EXPECT_TRUE(run.Sections().empty());  // refused before the first contract
    // One party fewer fills every slot and prints.
    db.Run("delete from VENDACOMPRADOR where CODIGOPESSOAFIN = 1001; delete from VENDAVENDEDOR where "
           "CODIGOPESSOAFIN = 1001; delete from VENDAIMOVEL where CODIGOIMOVEL = 1001; delete from VENDAFIADOR "
           "where CODIGOPESSOAFIN = 1001;");
    // Deleting code 1001 removes one added party of the case's kind; the other deletes match no
    // row. That leaves exactly as many parties as slots, and the contract prints.
    ReportRun full = Contracts(db.path(), {{"pCodigoVenda", "1"}});
    ASSERT_TRUE(full.Ended()) << full.result.message;
  }
}

TEST(RptPurchaseSaleContract, NoSalePrintsNothing) {
  // Sale 3 is of type 1, sale 4 is cancelled and sale 99 does not exist. The run still ends
  // normally, with no section and zero pages.
  ReportRun run = Contracts(Base().path(), {{"pCodigoVenda", "3;4;99"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  EXPECT_TRUE(run.Sections().empty());
  EXPECT_EQ(run.PageCount(), 0);
}

// On paper a contract runs over several pages, each with the page header, and
// the next contract starts on a page of its own.
TEST(RptPurchaseSaleContract, PdfContractsRunOverPagesAndEachStartsANewPage) {
  // A witness with a name and a CPF is given, so section 12 appears in the first contract's pages.
  PdfRun pdf = RunPdfText("RptPurchaseSaleContract", Base().path(),
                          {{"pCodigoEscrit", "1"}, {"pTestemunha1", "Maria Lopes"}, {"pCPFTestemunha1", "111"}});
  ASSERT_EQ(pdf.result.ExitCode(), 0) << pdf.result.message;
  std::vector<std::string> pages;
  std::istringstream in(pdf.text);
  // Pages are split on form feeds, and empty pieces are dropped.
  for (std::string page; std::getline(in, page, '\f');)
    if (!page.empty()) pages.push_back(page);
  ASSERT_GE(pages.size(), 4u);
  std::vector<size_t> starts;
  for (size_t i = 0; i < pages.size(); ++i) {
    // The page header text is expected on every page, including pages where a contract continues.
    EXPECT_NE(pages[i].find("Contrato particular de compra e venda de imóvel"), std::string::npos) << "page " << i + 1;
    if (pages[i].find("CONTRATO PARTICULAR DE COMPROMISSO") != std::string::npos) starts.push_back(i);
  }
  // The contract title appears once per contract. The second contract starting after page 2 means
  // the first one took at least two pages.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], 0u);
  EXPECT_GT(starts[1], 1u);  // the first contract took more than one page
  // The first contract ends (its witnesses) before the second begins.
  std::string first;
  for (size_t i = 0; i < starts[1]; ++i) first += pages[i];
  EXPECT_NE(first.find("Maria Lopes"), std::string::npos);
  EXPECT_NE(first.find("Jorge Fiador"), std::string::npos);
  // Published values run into the fixed wording.
  EXPECT_NE(first.find("Curitiba – PR, 10 de março de 2025."), std::string::npos);
  EXPECT_NE(first.find("500.000,00"), std::string::npos);
  // The second contract's first page holds sale 2 only, with none of sale 1's buyers.
  EXPECT_EQ(pages[starts[1]].find("Carlos Souza"), std::string::npos);
}

}  // namespace
