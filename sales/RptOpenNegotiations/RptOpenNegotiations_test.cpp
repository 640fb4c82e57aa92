// The open negotiations report run through the host on small databases, and
// its parameter form rule on the report class.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "host/report/events.h"
#include "sales/RptOpenNegotiations/RptOpenNegotiations.h"
#include "tests/support/harness.h"

using namespace testing_support;

namespace {

// Three open interests (4 is concluded): 1 Leo, a purchase handled by user 1;
// 2 Bia, a rental of user 2 without wanted types or ranges; 3 Caio, a purchase
// of user 2. Proposals: Leo on property 101 of company 1 (two responsible
// owners, 21 and 20) and on property 101 of company 2 (owner 25); Bia without
// a property; Caio on property 101 of company 1.
const char* const kBase = R"sql(
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Alfa Ltda', '11.111.111/0001-11');
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (20, 'Ana Proprietária');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (21, 'Bruno Proprietário');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (25, 'Dora de Outra Empresa');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (70, 'Leo Interessado');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (71, 'Bia Interessada');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (72, 'Caio Interessado');
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (70, 1, 2, '41997776655');
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (70, 2, 7, 'leo@email.com.br');
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (70, 3, 0, '4132221100');
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (71, 1, 0, '4133334444');
insert into PESSOACONTATO (CODIGOPESSOAFIN, SEQCONTATO, TIPOCONTATO, VALOR) values (72, 1, 8, 'caio@email.com.br');
insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (1, 'Ana Paula');
insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Marcos');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (1, 'Apartamento');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (2, 'Casa');
insert into TPIMOVEL (CODIGOTPIMOVEL, DSTPIMOVEL) values (3, 'Terreno');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'das Flores');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (1, 101, 1, 1, '100');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO) values (2, 101, 2, 1, '900');
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 21, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, 101, 20, 1, 1);
insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (2, 101, 25, 1, 1);
insert into INTERESSADO (CODIGOINTERESSADO, CODIGOPESSOAFIN, TIPONEGOCIACAOCH, CODIGOUSUARIO, VALORDE, VALORATE, QTDQUARTOSDE, QTDQUARTOSATE, QTDGARAGEMDE, QTDGARAGEMATE, AREADE, AREAATE) values (1, 70, '2;3;0', 1, 450000, 650000, 2, 3, 1, 2, 70, 120);
insert into INTERESSADO (CODIGOINTERESSADO, CODIGOPESSOAFIN, TIPONEGOCIACAOCH, CODIGOUSUARIO, VALORDE, VALORATE, QTDQUARTOSDE, QTDQUARTOSATE, QTDGARAGEMDE, QTDGARAGEMATE, AREADE, AREAATE) values (2, 71, '2;3;1', 2, 2500, 4000, 0, 0, 0, 0, 0, 0);
insert into INTERESSADO (CODIGOINTERESSADO, CODIGOPESSOAFIN, TIPONEGOCIACAOCH, CODIGOUSUARIO, VALORDE, VALORATE, QTDQUARTOSDE, QTDQUARTOSATE, QTDGARAGEMDE, QTDGARAGEMATE, AREADE, AREAATE) values (3, 72, '2;3;0', 2, 600000, 900000, 0, 4, 0, 0, 0, 0);
insert into INTERESSADO (CODIGOINTERESSADO, CODIGOPESSOAFIN, TIPONEGOCIACAOCH, CODIGOUSUARIO, VALORDE, VALORATE, DATACONCLUSAO) values (4, 70, '2;3;0', 1, 100000, 200000, '2025-03-14');
insert into INTERESSADOTPIMOVEL (CODIGOINTERESSADO, CODIGOTPIMOVEL) values (1, 2);
insert into INTERESSADOTPIMOVEL (CODIGOINTERESSADO, CODIGOTPIMOVEL) values (1, 1);
insert into INTERESSADOTPIMOVEL (CODIGOINTERESSADO, CODIGOTPIMOVEL) values (3, 3);
insert into INTERESSADOTPIMOVEL (CODIGOINTERESSADO, CODIGOTPIMOVEL) values (4, 3);
insert into INTERESSADOANOTACAO (CODIGOINTERESSADO, CODIGOANOTACAO, CODIGOESCRIT, CODIGOIMOVEL, VLRPROPOSTACOMPRALOC, VLRPROPOSTAPROPR, OBSERVACAO) values (1, 1, 1, 101, 520000, 560000, 'Entrada de 40%.');
insert into INTERESSADOANOTACAO (CODIGOINTERESSADO, CODIGOANOTACAO, CODIGOESCRIT, CODIGOIMOVEL, VLRPROPOSTACOMPRALOC, VLRPROPOSTAPROPR, OBSERVACAO) values (1, 2, 2, 101, 800000, 850000, 'Casa da outra empresa.');
insert into INTERESSADOANOTACAO (CODIGOINTERESSADO, CODIGOANOTACAO, CODIGOESCRIT, CODIGOIMOVEL, VLRPROPOSTACOMPRALOC, VLRPROPOSTAPROPR, OBSERVACAO) values (2, 1, null, null, 3200, 3500, 'Sem imóvel escolhido.');
insert into INTERESSADOANOTACAO (CODIGOINTERESSADO, CODIGOANOTACAO, CODIGOESCRIT, CODIGOIMOVEL, VLRPROPOSTACOMPRALOC, VLRPROPOSTAPROPR, OBSERVACAO) values (3, 1, 1, 101, 610000, 650000, null);
)sql";

// Every run gets company 1, the given grouping and both kinds. Each extra pair replaces a
// parameter of the same name or is appended, so Parametros("2", {{"pTipoInteresse", "1"}}) asks
// for rentals only.
Params Parametros(const std::string& quebra, Params extra = {}) {
  Params p{{"pCodigoEscrit", "1"}, {"pTipoQuebra", quebra}, {"pTipoInteresse", "0;1"}};
  for (const auto& e : extra) {
    bool trocado = false;
    for (auto& q : p)
      if (q.first == e.first) q.second = e.second, trocado = true;
    if (!trocado) p.push_back(e);
  }
  return p;
}

// Gives the same parameters with pImprimirPropostas set to 1, which selects the proposal listing.
Params Propostas(const std::string& quebra, Params extra = {}) {
  extra.push_back({"pImprimirPropostas", "1"});
  return Parametros(quebra, extra);
}

using Textos = std::vector<std::string>;
using Linha = std::map<std::string, std::string>;

// Joins section numbers with single spaces, so {8, 9, 17} gives "8 9 17" and a whole run's section
// order compares as one string.
std::string Juntar(const std::vector<int>& secoes) {
  std::string out;
  for (int s : secoes) (out += (out.empty() ? "" : " ")) += std::to_string(s);
  return out;
}

// Collects the value of one parameter at each printing of one section, in print order.
Textos Coluna(const ReportRun& run, int section, const std::string& key) {
  Textos out;
  for (auto& v : run.At(section, {key})) out.push_back(v.at(key));
  return out;
}

// ---- the interest listing ----

TEST(RptOpenNegotiations, InterestListingByEachGrouping) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string quebra;
    std::string secoes;  // each new group starts a page, whose column headers come first
    int linha;           // the interest row's section
    Textos interesses;   // R2 of the rows
    Textos totais;       // R10 of the group totals and the report total
  };
  // Grouping 0: Bia's rental alone totals 2.500,00, Caio's and Leo's purchases give 600.000 +
  // 450.000 = 1.050.000,00, and the report gives 1.052.500,00. Grouping 1: user 1 holds Leo's
  // 450.000,00 and user 2 holds 2.500 + 600.000 = 602.500,00. Without grouping there is no group
  // total and no group break, so section 8 prints only once.
  const std::vector<Caso> casos = {
      // Rentals first, then purchases by name.
      {"0", "10 14 11 16 10 14 11 11 16 17", 11, {"2", "3", "1"}, {"2.500,00", "1.050.000,00", "1.052.500,00"}},
      {"1", "12 15 13 16 12 15 13 13 16 17", 13, {"1", "2", "3"}, {"450.000,00", "602.500,00", "1.052.500,00"}},
      {"2", "8 9 9 9 17", 9, {"2", "3", "1"}, {"1.052.500,00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.quebra);
    // Interest 4 is concluded and must never appear, which each case checks by expecting only
    // interests 1, 2 and 3.
    ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Parametros(c.quebra));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    EXPECT_EQ(Juntar(run.Sections()), c.secoes);
    EXPECT_EQ(Coluna(run, c.linha, "R2"), c.interesses);
    Textos totais = Coluna(run, 16, "R10");
    // Section 17 prints once, so its value is appended as the last expected total.
    totais.push_back(Coluna(run, 17, "R10").at(0));
    EXPECT_EQ(totais, c.totais);
    EXPECT_EQ(run.Value("pTitulo"), "Negociações em Andamento");
    EXPECT_EQ(run.Value("pNomeEmpresa"), "Imobiliária Alfa Ltda");
    EXPECT_EQ(run.Value("pInscrFederal"), "11.111.111/0001-11");
  }
  ReportRun por_tipo = RunTrace("RptOpenNegotiations", db.path(), Parametros("0"));
  // Each group header takes its text from the group's first row: Locação for Bia's group, then
  // Venda.
  EXPECT_EQ(Coluna(por_tipo, 14, "pDescInteresse"), (Textos{"Locação", "Venda"}));
  ReportRun por_usuario = RunTrace("RptOpenNegotiations", db.path(), Parametros("1"));
  // User group headers show the user code padded to four digits and the user's name.
  EXPECT_EQ(por_usuario.At(15, {"pCodigoPessoaAngariadorExibir", "pDescAngariador"}),
            (std::vector<Linha>{{{"pCodigoPessoaAngariadorExibir", "0001"}, {"pDescAngariador", "Ana Paula"}},
                                {{"pCodigoPessoaAngariadorExibir", "0002"}, {"pDescAngariador", "Marcos"}}}));
}

TEST(RptOpenNegotiations, InterestRowValues) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Parametros("2"));
  // Without grouping, rows follow by person name: Bia, Caio, Leo.
  const auto linhas = run.At(9, {"R1", "R2", "R3", "R4", "R5", "R10", "R11", "R12", "R13", "R14"});
  ASSERT_EQ(linhas.size(), 3u);
  // A rental without wanted types or ranges.
  EXPECT_EQ(linhas[0], (Linha{{"R1", "00071 - Bia Interessada"}, {"R2", "2"}, {"R3", "Locação"},
                              {"R4", "0002 - Marcos"}, {"R5", ""}, {"R10", "2.500"}, {"R11", "4.000"},
                              {"R12", ""}, {"R13", ""}, {"R14", ""}}));
  // One bound of a range is enough to show it.
  EXPECT_EQ(linhas[1].at("R12"), "0000 - 0004");
  // This is Caio's single wanted type. His garages and area bounds are all zero, so those columns
  // print empty.
  EXPECT_EQ(linhas[1].at("R5"), "Terreno");
  EXPECT_EQ(linhas[2], (Linha{{"R1", "00070 - Leo Interessado"}, {"R2", "1"}, {"R3", "Venda"},
                              {"R4", "0001 - Ana Paula"}, {"R5", "Apartamento,Casa"}, {"R10", "450.000"},
                              {"R11", "650.000"}, {"R12", "0002 - 0003"}, {"R13", "0001 - 0002"},
                              {"R14", "70,0000 - 120,0000"}}));
  // Progress counts the rows.
  int progresso = 0;
  for (const auto& e : run.events)
    if (e["event"] == "progress") ++progresso;
  // One progress event is expected per printed row.
  EXPECT_EQ(progresso, 3);
}

TEST(RptOpenNegotiations, Filters) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params filtros;
    Textos interesses;  // R2 of the rows, no grouping
  };
  // R2 values come in name order, so Caio (3) comes before Leo (1), and Bia (2) comes first when
  // rentals are included. Interest 4, also Leo's, is concluded and stays out of every case.
  const std::vector<Caso> casos = {
      {{{"pTipoInteresse", "0"}}, {"3", "1"}},
      {{{"pTipoInteresse", "1"}}, {"2"}},
      {{{"pTipoInteresse", "0..1"}}, {"2", "3", "1"}},
      {{{"pCodigoPessoaAngariador", "2"}}, {"2", "3"}},
      {{{"pCodigoPessoaInteressada", "70;72"}}, {"3", "1"}},
      // The owner filter belongs to the proposals.
      {{{"pCodigoPessoaFinProp", "25"}}, {"2", "3", "1"}},
      {{{"pCodigoPessoaInteressada", "99"}}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.filtros));
    // The filters replace or add to the base parameters, always without grouping.
    ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Parametros("2", c.filtros));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    EXPECT_EQ(Coluna(run, 9, "R2"), c.interesses);
  }
  // Nothing open: nothing printed and nothing published.
  ReportRun vazio = RunTrace("RptOpenNegotiations", db.path(), Parametros("0", {{"pCodigoPessoaInteressada", "99"}}));
  EXPECT_TRUE(vazio.Sections().empty());
  EXPECT_EQ(vazio.Value("pTitulo"), "");
}

// Many open interests: their wanted types are selected by the listing's own
// conditions, whatever their number (a list of codes stops at 1500).
TEST(RptOpenNegotiations, ManyInterestsKeepTheirPropertyTypes) {
  ScratchDatabase db(std::string(kBase) + R"sql(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 100;
BEGIN
  WHILE (I < 1700) DO
  BEGIN
    INSERT INTO INTERESSADO (CODIGOINTERESSADO, CODIGOPESSOAFIN, TIPONEGOCIACAOCH, CODIGOUSUARIO, VALORDE, VALORATE)
      VALUES (:I, 72, '2;3;0', 2, 1, 2);
    INSERT INTO INTERESSADOTPIMOVEL (CODIGOINTERESSADO, CODIGOTPIMOVEL) VALUES (:I, 1 + MOD(:I, 3));
    I = I + 1;
  END
END^
SET TERM ; ^
)sql");
  ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Parametros("2"));
  ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
  const auto linhas = run.At(9, {"R2", "R5"});
  ASSERT_EQ(linhas.size(), 1603u);
  std::map<std::string, std::string> tipos;
  for (const auto& l : linhas) tipos[l.at("R2")] = l.at("R5");
  // 100 mod 3 is 1, which gives type 2, Casa; 1698 mod 3 is 0, which gives type 1, Apartamento.
  // Leo's two types still come first by code.
  EXPECT_EQ(tipos["100"], "Casa");
  EXPECT_EQ(tipos["1698"], "Apartamento");
  EXPECT_EQ(tipos["1"], "Apartamento,Casa");
  // No statement grows with the number of interests, because the types query repeats the listing's
  // conditions.
  for (const std::string& sql : run.Statements()) EXPECT_LT(sql.size(), 6000u);
}

// ---- proposals ----

TEST(RptOpenNegotiations, ProposalsByEachGrouping) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string quebra, secoes;
    int linha;
    Textos observacoes;         // R14 of the proposal rows
    std::string tipo, angariador;  // pLabelTipo and pLabelAng of Leo's first proposal
  };
  // Grouping 0 puts Bia's rental first, then Caio's proposal (no observation, so empty text), then
  // Leo's two in recording order. Grouping 1 lists user 1's two Leo proposals before user 2's Bia
  // and Caio. Without grouping no header prints and rows use section 24; in every case band 22
  // precedes each proposal.
  const std::vector<Caso> casos = {
      {"0", "20 22 18 20 22 18 22 18 22 18", 18,
       {"Sem imóvel escolhido.", "", "Entrada de 40%.", "Casa da outra empresa."}, "", "Angariador:"},
      {"1", "19 22 18 22 18 19 22 18 22 18", 18,
       {"Entrada de 40%.", "Casa da outra empresa.", "Sem imóvel escolhido.", ""}, "Tipo:", ""},
      {"2", "22 24 22 24 22 24 22 24", 24,
       {"Sem imóvel escolhido.", "", "Entrada de 40%.", "Casa da outra empresa."}, "Tipo:", "Angariador:"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("pTipoQuebra " + c.quebra);
    ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Propostas(c.quebra));
    ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
    EXPECT_EQ(Juntar(run.Sections()), c.secoes);
    EXPECT_EQ(Coluna(run, c.linha, "R14"), c.observacoes);
    // For Leo's first proposal, grouping by kind blanks the kind label and value, grouping by user
    // blanks the user label and value, and no grouping keeps both.
    for (const auto& l : run.At(c.linha, {"R14", "pLabelTipo", "pLabelAng", "R2", "R15"})) {
      if (l.at("R14") != "Entrada de 40%.") continue;
      EXPECT_EQ(l.at("pLabelTipo"), c.tipo);
      EXPECT_EQ(l.at("R2"), c.tipo.empty() ? "" : "Venda");
      EXPECT_EQ(l.at("pLabelAng"), c.angariador);
      EXPECT_EQ(l.at("R15"), c.angariador.empty() ? "" : "0001 - Ana Paula");
    }
  }
}

// A proposal's property shows its one responsible owner of its own company;
// a proposal without property shows neither; phone and e-mail as there are.
TEST(RptOpenNegotiations, ProposalRowValues) {
  ScratchDatabase db(kBase);
  ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Propostas("2"));
  // The rows come in name order: Bia, Caio, then Leo's two proposals.
  const auto linhas = run.At(24, {"R1", "R3", "R4", "R7", "R8", "R9", "R10", "R11", "R12", "R13"});
  ASSERT_EQ(linhas.size(), 4u);
  // Bia's proposal has no property, so the property, type, rooms and owner columns are empty, and
  // her only contact is a phone. Proposal values print with Valor's two decimals.
  EXPECT_EQ(linhas[0], (Linha{{"R1", ""}, {"R3", ""}, {"R4", ""}, {"R7", ""}, {"R8", "00071 - Bia Interessada"},
                              {"R9", "4133334444"}, {"R10", "2.500,00"}, {"R11", "4.000,00"}, {"R12", "3.500,00"},
                              {"R13", "3.200,00"}}));
  // Caio has only an e-mail (type 8), so it shows without a separator.
  EXPECT_EQ(linhas[1].at("R9"), "caio@email.com.br");
  // Owners 20 and 21 are both responsible for property 101 of company 1, and 20, the lower code,
  // is the one shown.
  EXPECT_EQ(linhas[1].at("R7"), "0020 - Ana Proprietária");
  // Leo's phone is his first contact by sequence, the type 2 one, not the type 0 one recorded
  // third.
  EXPECT_EQ(linhas[2], (Linha{{"R1", "00101 Rua das Flores, 100 Centro - Curitiba/PR"},
                              {"R3", "Apartamento"},
                              {"R4", "0002 - 0003"},
                              {"R7", "0020 - Ana Proprietária"},
                              {"R8", "00070 - Leo Interessado"},
                              {"R9", "41997776655 / leo@email.com.br"},
                              {"R10", "450.000,00"},
                              {"R11", "650.000,00"},
                              {"R12", "560.000,00"},
                              {"R13", "520.000,00"}}));
  // Property 101 of company 2 shows its own address number, type and owner, not those of company
  // 1's property 101.
  EXPECT_EQ(linhas[3].at("R1"), "00101 Rua das Flores, 900 Centro - Curitiba/PR");
  EXPECT_EQ(linhas[3].at("R3"), "Casa");
  EXPECT_EQ(linhas[3].at("R7"), "0025 - Dora de Outra Empresa");
}

TEST(RptOpenNegotiations, OwnerFilterOfProposalsKeepsToThePropertysCompany) {
  ScratchDatabase db(kBase);
  struct Caso {
    std::string proprietarios;
    Textos observacoes;
  };
  // Owner 20 or 21 keeps Caio's and Leo's proposals on company 1's property 101 but not Leo's
  // proposal on company 2's property 101. Owner 25 keeps only that one. An empty filter keeps all
  // four, Bia's without a property included.
  const std::vector<Caso> casos = {
      {"20", {"", "Entrada de 40%."}},
      {"21", {"", "Entrada de 40%."}},  // any owner, not only the responsible one shown
      {"25", {"Casa da outra empresa."}},
      {"", {"Sem imóvel escolhido.", "", "Entrada de 40%.", "Casa da outra empresa."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("pCodigoPessoaFinProp " + c.proprietarios);
    ReportRun run =
        RunTrace("RptOpenNegotiations", db.path(), Propostas("2", {{"pCodigoPessoaFinProp", c.proprietarios}}));
    EXPECT_EQ(Coluna(run, 24, "R14"), c.observacoes);
  }
}

// Paginated, a proposal never leaves its band behind on the previous page.
TEST(RptOpenNegotiations, ProposalStaysWithItsBand) {
  // Adds 30 proposals (codes 10 to 39) to Leo's interest, enough to fill several pages.
  ScratchDatabase db(std::string(kBase) + R"sql(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 10;
BEGIN
  WHILE (I < 40) DO
  BEGIN
    INSERT INTO INTERESSADOANOTACAO (CODIGOINTERESSADO, CODIGOANOTACAO, CODIGOESCRIT, CODIGOIMOVEL, OBSERVACAO)
      VALUES (1, :I, 1, 101, 'Proposta ' || :I);
    I = I + 1;
  END
END^
SET TERM ; ^
)sql");
  // The run is a PDF, so it has pages and each printed section carries its page number.
  ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Propostas("2"), {}, host::RunFormat::Pdf);
  ASSERT_EQ(run.result.ExitCode(), 0) << run.result.message;
  ASSERT_GE(run.PageCount(), 3);
  std::istringstream in(run.Pages());
  std::string item, anterior;
  int propostas = 0;
  while (in >> item) {
    // Each item reads page:section, and every section 24 must directly follow a 22 on the same
    // page.
    const std::string pagina = item.substr(0, item.find(':'));
    if (item.substr(item.find(':') + 1) == "24") {
      ++propostas;
      EXPECT_EQ(anterior, pagina + ":22") << run.Pages();
    }
    anterior = item;
  }
  // That is the 30 added proposals plus the 4 from the base data.
  EXPECT_EQ(propostas, 34);
}

// ---- refusals and the form ----

TEST(RptOpenNegotiations, InvalidGroupingOrKindsAreRefusedBeforeAnyQuery) {
  ScratchDatabase db(kBase);
  struct Caso {
    Params parametros;
    std::string parametro, mensagem;
  };
  const std::string quebra = "Quebra inválida: informe 0 (tipo de negociação), 1 (angariador) ou 2 (sem quebra). Verifique!";
  const std::string tipos = "Tipo de interesse inválido: informe 0 (venda), 1 (locação) ou ambos. Verifique!";
  // 3 and -1 fall outside 0..2, 2 and 2..5 include neither kind, and the kind check also holds in
  // proposal mode.
  const std::vector<Caso> casos = {
      {{{"pTipoQuebra", "3"}}, "pTipoQuebra", quebra},
      {{{"pTipoQuebra", "-1"}}, "pTipoQuebra", quebra},
      {{{"pTipoInteresse", "2"}}, "pTipoInteresse", tipos},
      {{{"pTipoInteresse", "2..5"}}, "pTipoInteresse", tipos},
      {{{"pTipoInteresse", "2"}, {"pImprimirPropostas", "1"}}, "pTipoInteresse", tipos},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::PrintToString(c.parametros));
    ReportRun run = RunTrace("RptOpenNegotiations", db.path(), Parametros("0", c.parametros));
    EXPECT_EQ(run.result.ExitCode(), 1);
    EXPECT_EQ(run.result.param, c.parametro);
    EXPECT_EQ(run.result.message, c.mensagem);
    // Both refusals happen before AbrirConsultas, so no statement was run.
    EXPECT_TRUE(run.Statements().empty());
  }
}

TEST(RptOpenNegotiations, OwnerFilterIsEnabledWhileProposalsAreChosen) {
  struct Caso {
    std::string alterado, valor;
    bool habilitado;
  };
  const std::vector<Caso> casos = {
      {"pImprimirPropostas", "1", true},
      {"PIMPRIMIRPROPOSTAS", "1", true},
      {"pImprimirPropostas", "0", false},
      {"pImprimirPropostas", "", false},
      {"pTipoQuebra", "1", false},  // another parameter switches nothing
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.alterado + "='" + c.valor + "'");
    host::NullSink sink;
    host::TnrwReport report(&sink);
    host::TnpqPowerParam* params = report.GetParams();
    // The editor starts disabled, and pImprimirPropostas holds its value before the change event,
    // because DoParamChange reads it from the form.
    params->EdEnabledField("pCodigoPessoaFinProp", false);
    // In the pTipoQuebra case proposals are chosen, so an editor that stays disabled shows that
    // only a pImprimirPropostas change switches it.
    params->EdFindFieldControl("pImprimirPropostas")->SetAsString(c.alterado == "pTipoQuebra" ? "1" : c.valor);
    rpt_open_negotiations::TRptOpenNegotiations r(&report);
    params->EdFindFieldControl(c.alterado)->SetAsString(c.valor);
    r.DoParamChange(nullptr, params->Param(c.alterado));
    EXPECT_EQ(params->EdFindFieldControl("pCodigoPessoaFinProp")->Enabled(), c.habilitado);
  }
}

TEST(RptOpenNegotiations, PrintedDocument) {
  ScratchDatabase db(kBase);
  // Checks the rendered text of the grouped interest listing and of the proposal listing, not
  // section traces.
  PdfRun interesses = RunPdfText("RptOpenNegotiations", db.path(), Parametros("0"));
  ASSERT_EQ(interesses.result.ExitCode(), 0) << interesses.result.message;
  for (const char* texto : {"Negociações em Andamento", "Tipo de negociação:", "Locação", "Leo Interessado",
                            "Apartamento,Casa", "Total geral:", "1.052.500,00"}) {
    EXPECT_NE(interesses.text.find(texto), std::string::npos) << texto << "\n" << interesses.text;
  }
  PdfRun propostas = RunPdfText("RptOpenNegotiations", db.path(), Propostas("2"));
  ASSERT_EQ(propostas.result.ExitCode(), 0) << propostas.result.message;
  for (const char* texto : {"Proposta do proprietário:", "Ana Proprietária", "leo@email.com.br", "Entrada de 40%."}) {
    EXPECT_NE(propostas.text.find(texto), std::string::npos) << texto << "\n" << propostas.text;
  }
}

// The spreadsheet: a row per interest under the printed heads, the groups and
// totals marked in the first column; the proposals stay on the page.
TEST(RptOpenNegotiations, ExportsRowsByRole) {
  ScratchDatabase db(kBase);
  CsvRun interesses = RunCsv("RptOpenNegotiations", db.path(), Parametros("0"));
  ASSERT_EQ(interesses.result.status, host::RunResult::Status::Done) << interesses.result.message;
  ASSERT_FALSE(interesses.rows.empty());
  // The prices print without decimals: text cells, the totals numbers.
  EXPECT_EQ(interesses.rows[0], (Textos{"Tipo", "Código", "Interessado", "Tipos de imóvel", "Tipo", "Angariador",
                                        "Valor de", "Área (m²)", "Valor até", "Quartos", "Garagens"}));
  // The roles follow grouping 0: the Locação group, Bia, its total, the Venda group, Caio, Leo,
  // their total and the overall total.
  EXPECT_EQ(interesses.Roles(), "grupo|.|total|grupo|.|.|total|total geral") << interesses.Text();
  EXPECT_EQ(interesses.Joined("grupo"), (Textos{"Locação", "Venda"}));
  EXPECT_EQ(interesses.Cells("", "Código"), (Textos{"2", "3", "1"}));
  EXPECT_EQ(interesses.Cells("", "Interessado"),
            (Textos{"00071 - Bia Interessada", "00072 - Caio Interessado", "00070 - Leo Interessado"}));
  EXPECT_EQ(interesses.Cells("", "Valor de"), (Textos{"2.500", "600.000", "450.000"}));
  EXPECT_EQ(interesses.Cells("total", "Valor de"), (Textos{"2500,00", "1050000,00"}));
  EXPECT_EQ(interesses.Cells("total geral", "Valor de"), (Textos{"1052500,00"}));
  // 4.000 + 900.000 + 650.000 = 1.554.000 over the three open interests.
  EXPECT_EQ(interesses.Cells("total geral", "Valor até"), (Textos{"1554000,00"}));

  CsvRun propostas = RunCsv("RptOpenNegotiations", db.path(), Propostas("0"));
  ASSERT_EQ(propostas.result.status, host::RunResult::Status::Done) << propostas.result.message;
  // The proposal export holds only that heading row.
  EXPECT_EQ(propostas.rows, (std::vector<std::vector<std::string>>{interesses.rows[0]}));
}

}  // namespace
