// The promissory note, run through the host on small databases.
#include <gtest/gtest.h>

#include <sstream>

#include "host/runtime/convert.h"
#include "host/services/domain.h"
#include "tests/support/harness.h"

namespace {

using namespace testing_support;

// Office 1 (Curitiba). Debtor 30 has a default address; debtor 31 has none.
//
// Sale 1 (debtor 30, development 10, properties 100-108): notes 1 to 3, plus
// note 4 of a cancelled installment; guarantors 40, 41 and 42.
// Sale 2 (debtor 31): note 1 with guarantor 43 only. Its note is entered
// before sale 1's, so the order of the notes comes from the report.
// Sale 3 (debtor 30): note 1, no guarantor, no property.
// Account receivable 7 (debtor 30): notes 1 and 2, guarantor 44 with an
// address of his own.
const char* const kBase = R"sql(
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (1, 'Curitiba', 'PR');
insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNIC, SIGLAESTADO) values (2, 'Joinville', 'SC');
insert into TIPOLOGRADORO (CODIGOTIPOLOGRADORO, DSTIPOLOGRADORO) values (1, 'Rua');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (1, 'XV de Novembro');
insert into LOGRADORO (CODIGOLOGRADORO, NOMELOGRADORO) values (2, 'das Palmeiras');
insert into BAIRRO (CODIGOBAIRRO, NOMEBAIRRO) values (1, 'Centro');
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (1, 1, 1, 1, 1);
insert into ENDERECO (CODIGOENDERECO, CODIGOTIPOLOGRADORO, CODIGOLOGRADORO, CODIGOMUNICIPIO, CODIGOBAIRRO) values (2, 1, 2, 2, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Imobiliária Horizonte Ltda', '12.345.678/0001-90');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (1, 1, 1);
insert into ESCRITORIO (CODIGOESCRIT) values (1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (30, 'Carlos Souza', '333.333.333-33');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (30, 1, '10', 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (31, 'Beatriz Ramos', '313.131.313-13');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (40, 'Jorge Avalista', '400.000.000-40');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (40, 1, '500', 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (41, 'Lúcia Avalista', '410.000.000-41');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO) values (41, 2, 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (42, 'Terceiro Avalista', '420.000.000-42');
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (43, 'Único Avalista', '430.000.000-43');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (43, 2, '7', 1);
insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (44, 'Avalista da Conta', '440.000.000-44');
insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO) values (44, 2, '44', 1);

insert into EMPREENDIMENTO (CODIGOESCRIT, CODIGOEMPREEND, NOMEEMPRE) values (1, 10, 'Residencial Alfa');
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, COMPLEMENTO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 100, '10', 'Apto 11', 'Bloco A', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, COMPLEMENTO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 101, NULL, ' ', NULL, 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, DESCRESTRUTURA, CODIGOEMPREEND) values (1, 102, '10', 'Bloco B', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, COMPLEMENTO, CODIGOEMPREEND) values (1, 103, 'Garagem 3', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, CODIGOEMPREEND) values (1, 104, '12', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, CODIGOEMPREEND) values (1, 105, '14', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, CODIGOEMPREEND) values (1, 106, '16', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, CODIGOEMPREEND) values (1, 107, '18', 10);
insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, NRENDERECO, CODIGOEMPREEND) values (1, 108, '20', 10);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 2, '2025-02-01');
insert into VENDAFIADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 2, 43);
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 201, 1, '2026-02-05', 1500, 31);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR, CODIGONOTAPROMISSORIA) values (1, 2, 1, 1, '2026-02-05', 1500, 201);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 1, '2025-01-10');
insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL) select 1, 1, CODIGOIMOVEL from IMOVEL;
insert into VENDAFIADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 42);
insert into VENDAFIADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 41);
insert into VENDAFIADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN) values (1, 1, 40);
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 103, 3, '2026-03-20', 20000, 30);
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 101, 1, '2026-01-20', 20000, 30);
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 102, 2, '2026-02-20', 20000, 30);
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 104, 4, '2026-04-20', 20000, 30);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR, CODIGONOTAPROMISSORIA) values (1, 1, 1, 1, '2026-01-20', 20000, 101);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR, CODIGONOTAPROMISSORIA) values (1, 1, 2, 1, '2026-02-20', 20000, 102);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR, CODIGONOTAPROMISSORIA) values (1, 1, 3, 2, '2026-03-20', 20000, 103);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR, CODIGONOTAPROMISSORIA) values (1, 1, 4, 5, '2026-04-20', 20000, 104);

insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA) values (1, 3, '2025-03-01');
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 301, 1, '2026-05-15', 750.25, 30);
insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SITUACAO, DATAVENCIMENTO, VALOR, CODIGONOTAPROMISSORIA) values (1, 3, 1, 1, '2026-05-15', 750.25, 301);

insert into FPRCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN) values (1, 7, 30);
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 902, 2, '2026-05-10', 8500, 30);
insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, DATAVENCIMENTO, VALORPROMISSORIA, CODIGOPESSOAFIN) values (1, 901, 1, '2026-04-10', 8500, 30);
insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPARCELA, CODIGONOTAPROMISSORIA, HISTORICOREC) values (1, 7, 1, 901, 'Acordo - parcela 1/2');
insert into FPRCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPARCELA, CODIGONOTAPROMISSORIA, HISTORICOREC) values (1, 7, 2, 902, '  ');
insert into FPRCONTARECEBERFIADOR (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN) values (1, 7, 44);
)sql";

// Function-local static, so kBase is loaded once and shared by every test that calls Base(); a
// test that changes data builds its own ScratchDatabase from kBase instead, as the amount refusal
// does, so later tests still see the seeded rows.
const ScratchDatabase& Base() {
  static ScratchDatabase db(kBase);
  return db;
}

// Every run gets pCodigoescrit 1, the only office seeded in kBase, placed ahead of the test's own
// parameters, which are appended in the order given.
ReportRun Notes(const std::string& db, Params extra) {
  Params params{{"pCodigoescrit", "1"}};
  params.insert(params.end(), extra.begin(), extra.end());
  return RunTrace("RptPromissoryNote", db, params);
}

// Takes one key from each row, keeping row order; map::at throws when a row lacks the key, so a
// key that was not requested from run.At fails the test instead of reading as an empty string.
std::vector<std::string> Column(const std::vector<std::map<std::string, std::string>>& rows, const std::string& key) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.at(key));
  return out;
}

// The visibility a layout object had when each copy of section n printed.
std::vector<bool> VisibleAt(const ReportRun& run, int n, const std::string& kind, const std::string& name) {
  std::vector<bool> out;
  // Starts hidden, so an object that had no visibility event before a copy printed is reported as
  // not visible for that copy.
  bool visible = false;
  for (const auto& e : run.events) {
    // Only events of the requested kind and name that carry a visible field change the value, and
    // the latest one before a section wins, because layout objects keep their state from copy to
    // copy.
    if (e["event"] == kind && e["name"] == name && e.contains("visible")) visible = e["visible"].get<bool>();
    // One entry per printed copy of section n, so the result has as many entries as that section
    // printed.
    if (e["event"] == "section" && e["number"] == n) out.push_back(visible);
  }
  return out;
}

// With no filter the kind defaults to sale notes. Expected: sale 1 notes 1 to 3, sale 2, then sale
// 3. Sale 2's note was inserted first yet prints after sale 1's, and 0003/4 still says 4 because
// the cancelled note 4 counts as the sale's highest number even though it does not print.
TEST(RptPromissoryNote, SaleNotesPrintInSaleThenNumberOrderWithAtMostTwoGuarantors) {
  ReportRun run = Notes(Base().path(), {});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  // The note of the cancelled installment is left out; sale 3 has no guarantor.
  EXPECT_EQ(run.Sections(), (std::vector<int>{9, 9, 9, 9, 8}));
  EXPECT_EQ(Column(run.At(9, {"pCodigoNotaPromissoria"}), "pCodigoNotaPromissoria"),
            (std::vector<std::string>{"0001/4", "0002/4", "0003/4", "0001/1"}));
  EXPECT_EQ(run.At(8, {"pCodigoNotaPromissoria"}).at(0).at("pCodigoNotaPromissoria"), "0001/1");

  auto guarantors = run.At(9, {"pFiador1", "pEnderFiador1", "pFiador2", "pEnderFiador2", "pNomePessoa",
                               "pEnderPessoa", "pMunicUFPessoa"});
  ASSERT_EQ(guarantors.size(), 4u);
  // Sale 1: every note has its two first guarantors (not only the first note).
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Sale 1's guarantors were entered as 42, 41, 40, yet 40 and 41 fill the two places and 42 is
    // dropped, so the choice does not follow insertion order.
    EXPECT_EQ(guarantors[i].at("pFiador1"), "400.000.000-40 Jorge Avalista");
    // Guarantor address reads type, street, a space and the number, then a dash and city/state:
    // Rua XV de Novembro 500-Curitiba/PR.
    EXPECT_EQ(guarantors[i].at("pEnderFiador1"), "Rua XV de Novembro 500-Curitiba/PR");
    EXPECT_EQ(guarantors[i].at("pFiador2"), "410.000.000-41 Lúcia Avalista");
    // Guarantor 41 has no number in PESSOAENDERECO, so the space and number disappear and the dash
    // follows the street directly.
    EXPECT_EQ(guarantors[i].at("pEnderFiador2"), "Rua das Palmeiras-Joinville/SC");
  }
  // Sale 2: one guarantor blanks the second's texts; its debtor has no address
  // and still gets the note.
  EXPECT_EQ(guarantors[3].at("pFiador1"), "430.000.000-43 Único Avalista");
  // With one guarantor, the second's name and address are blanked rather than left from the
  // previous note, which had two.
  EXPECT_EQ(guarantors[3].at("pFiador2"), "");
  EXPECT_EQ(guarantors[3].at("pEnderFiador2"), "");
  EXPECT_EQ(guarantors[3].at("pNomePessoa"), "Beatriz Ramos");
  // Debtor 31 has no PESSOAENDERECO row, so the address is empty but the note is not dropped.
  EXPECT_EQ(guarantors[3].at("pEnderPessoa"), "");
  // The debtor's address has a different shape from a guarantor's: street and neighbourhood joined
  // by " - ", without debtor 30's number 10, and city and state go in a field of their own.
  EXPECT_EQ(guarantors[0].at("pEnderPessoa"), "Rua XV de Novembro - Centro");
  EXPECT_EQ(guarantors[0].at("pMunicUFPessoa"), "Curitiba - PR");

  // Sections of type 9 print in the order sale 1, 1, 1 then sale 2, so the first three copies show
  // the second guarantor's objects and the fourth shows etqFiador instead.
  EXPECT_EQ(VisibleAt(run, 9, "shape", "linhaFiador2"), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(VisibleAt(run, 9, "label", "etqDadoFiador2"), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(VisibleAt(run, 9, "label", "etqFiador"), (std::vector<bool>{false, false, false, true}));
}

TEST(RptPromissoryNote, AmountAndDueDateInFiguresAndWords) {
  // Sale 1 with due dates up to 31/01/2026 leaves only note 101, due 20/01/2026.
  ReportRun run = Notes(Base().path(), {{"pCodigoVenda", "1"}, {"pDataVencFim", "31/01/2026"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  auto note = run.At(9, {"pValor", "pDataVenc", "pDataVencStr", "pValorStrLinha1", "pValorStrLinha2", "pNomeEscrit",
                         "pInscrFedEscrit", "pMunicUFEscrit"})
                  .at(0);
  // Amount in figures uses a dot for thousands and a comma for decimals.
  EXPECT_EQ(note.at("pValor"), "20.000,00");
  EXPECT_EQ(note.at("pDataVenc"), "20/01/2026");
  // Due date in words begins with a space and ends with a full stop, as the layout expects it.
  EXPECT_EQ(note.at("pDataVencStr"), " vinte dias do mês de janeiro do ano de dois mil e vinte e seis.");
  EXPECT_TRUE(note.at("pValorStrLinha1").starts_with("vinte mil Reais * *")) << note.at("pValorStrLinha1");
  EXPECT_GE(host::Utf8Length(note.at("pValorStrLinha1")), 158u);
  EXPECT_LE(host::Utf8Length(note.at("pValorStrLinha1")), 159u);
  std::string stars;
  for (int i = 0; i < 79; ++i) stars += " *";
  EXPECT_EQ(note.at("pValorStrLinha2"), stars);
  EXPECT_EQ(note.at("pNomeEscrit"), "Imobiliária Horizonte Ltda");
  EXPECT_EQ(note.at("pInscrFedEscrit"), "12.345.678/0001-90");
  EXPECT_EQ(note.at("pMunicUFEscrit"), "Curitiba - PR");
}

// Sale 1 lies in a development and has nine properties, one of them without
// number, complement or structure.
TEST(RptPromissoryNote, PropertyLinesOfTheSale) {
  // pCodigoVenda takes several sales separated by ";". The due-date limit keeps only sale 1's note
  // 101, because sale 3's note falls due in May.
  ReportRun run = Notes(Base().path(), {{"pCodigoVenda", "1;3"}, {"pDataVencFim", "31/01/2026"}});
  ASSERT_TRUE(run.Ended()) << run.result.message;
  std::vector<std::string> keys;
  for (int i = 1; i <= 7; ++i) keys.push_back("pLinha" + std::to_string(i));
  auto lines = run.At(9, keys).at(0);
  EXPECT_EQ(lines.at("pLinha1"), "Empreendimento: 10 - Residencial Alfa");
  // Only the non-empty parts of number, complement and structure are joined with " | ". Property
  // 101 has a NULL number, a blank complement and a NULL structure, so it gets no line at all and
  // 102 follows directly.
  EXPECT_EQ(lines.at("pLinha2"), "Nr| Compl| Estrut: 10 | Apto 11 | Bloco A");
  EXPECT_EQ(lines.at("pLinha3"), "Nr| Compl| Estrut: 10 | Bloco B");
  EXPECT_EQ(lines.at("pLinha4"), "Nr| Compl| Estrut: Garagem 3");
  EXPECT_EQ(lines.at("pLinha5"), "Nr| Compl| Estrut: 12");
  EXPECT_EQ(lines.at("pLinha6"), "Nr| Compl| Estrut: 14");
  // After the development line and five property lines, the remaining properties 106 to 108 share
  // the last line as codes separated by ";".
  EXPECT_EQ(lines.at("pLinha7"), "Outros Imóveis: 106;107;108");
  // The lines of section 9 (with guarantors) are the "A" set.
  EXPECT_EQ(VisibleAt(run, 9, "shape", "AObjLinha7"), (std::vector<bool>{true}));
  // Sale 3 has no property: every line is blank and hidden.
  ReportRun sale3 = Notes(Base().path(), {{"pCodigoVenda", "3"}});
  // Sale 3 has no guarantor, so its note is section 8, and with no property all seven lines are
  // empty.
  for (const std::string& key : keys) EXPECT_EQ(sale3.At(8, {key}).at(0).at(key), "") << key;
  // In section 8 the ruled lines are the plain ObjLinha set, hidden while the text is empty.
  EXPECT_EQ(VisibleAt(sale3, 8, "shape", "ObjLinha1"), (std::vector<bool>{false}));
}

TEST(RptPromissoryNote, CopiesAndPageBreaks) {
  struct Case {
    std::string copies, quebra;
    std::string pages;
  };
  // The pages string lists page:section for each printed section. An empty, zero or negative copy
  // count still prints one copy. Two copies without page break put both section 8 copies on page
  // 1; with the break each copy starts its own page, and section 1 prints again on it.
  const std::vector<Case> cases{
      {"", "", "p1:1 p1:8"},
      {"0", "0", "p1:1 p1:8"},
      {"-2", "0", "p1:1 p1:8"},
      {"2", "0", "p1:1 p1:8 p1:8"},
      {"2", "1", "p1:1 p1:8 p2:1 p2:8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies + "/" + c.quebra);
    ReportRun run = Notes(Base().path(), {{"pCodigoVenda", "3"}, {"pQtdVias", c.copies}, {"pQuebraPagNota", c.quebra}});
    ASSERT_TRUE(run.Ended()) << run.result.message;
    EXPECT_EQ(run.Pages(), c.pages);
  }
}

TEST(RptPromissoryNote, RefusalsBeforeAnythingPrints) {
  {
    // A start date after the end date is refused with exit code 1 and the start-date parameter
    // named, and no SQL statement is run.
    ReportRun run = Notes(Base().path(), {{"pDataVencIni", "01/03/2026"}, {"pDataVencFim", "28/02/2026"}});
    EXPECT_EQ(run.result.ExitCode(), 1);
    EXPECT_EQ(run.result.param, "pDataVencIni");
    EXPECT_EQ(run.result.message,
              "Data de vencimento inicial deve ser menor que a data de vencimento final, Verifique!");
    EXPECT_TRUE(run.Statements().empty());
  }
  {
    // Equal start and end dates are accepted and both ends are inclusive: only note 102, due
    // 20/02/2026, prints.
    ReportRun run = Notes(Base().path(), {{"pDataVencIni", "20/02/2026"}, {"pDataVencFim", "20/02/2026"}});
    ASSERT_TRUE(run.Ended()) << run.result.message;
    EXPECT_EQ(Column(run.At(9, {"pCodigoNotaPromissoria"}), "pCodigoNotaPromissoria"),
              (std::vector<std::string>{"0002/4"}));
  }
  // A number other than 0 or 1 and text that is not a number are refused alike, and the message
  // quotes the value exactly as it was typed.
  for (const std::string kind : {"2", "x"}) {
    ReportRun run = Notes(Base().path(), {{"pTipoPromissoria", kind}});
    EXPECT_EQ(run.result.ExitCode(), 1);
    EXPECT_EQ(run.result.param, "pTipoPromissoria");
    EXPECT_EQ(run.result.message, "Tipo de nota promissória inválido: '" + kind +
                                      "'. Informe 0 (parcelas de venda) ou 1 (contas a receber). Verifique!");
    EXPECT_TRUE(run.Statements().empty());
  }
  {
    // An amount whose words need three lines is not cut short on the note.
    ScratchDatabase db(kBase);
    // Note 102 is sale 1's second note. The message shows its number padded to four digits, 0002,
    // and the amount in figures. No section prints, not even note 0001, which comes earlier in
    // print order, so every amount is checked before printing starts.
    db.Run("update NOTAPROMISSORIA set VALORPROMISSORIA = 777777777777.77 where CODIGONOTAPROMISSORIA = 102;");
    ReportRun run = Notes(db.path(), {});
    EXPECT_EQ(run.result.ExitCode(), 1);
    EXPECT_EQ(run.result.message,
              "O valor por extenso da nota promissória 0002 (777.777.777.777,77) não cabe nas duas linhas da nota. "
              "Verifique!");
    EXPECT_TRUE(run.Sections().empty());
  }
}

// For accounts, a debtor filter, an account filter or no filter all pick account 7's two notes.
// Note 902 was entered first yet prints second, and the number carries no "/highest" part.
TEST(RptPromissoryNote, AccountNotesTakeTheHistoryAndTheGuarantorsOwnAddress) {
  // The debtor filter picks the account's notes and keeps their guarantor.
  for (const Params& extra : std::vector<Params>{{{"pTipoPromissoria", "1"}},
                                                 {{"pTipoPromissoria", "1"}, {"pCodigoPessoaFin", "30"}},
                                                 {{"pTipoPromissoria", "1"}, {"pCodigoReceberCab", "7"}}}) {
    SCOPED_TRACE(extra.back().first);
    ReportRun run = Notes(Base().path(), extra);
    ASSERT_TRUE(run.Ended()) << run.result.message;
    EXPECT_EQ(run.Sections(), (std::vector<int>{9, 9}));
    auto notes = run.At(9, {"pCodigoNotaPromissoria", "pLinha1", "pFiador1", "pEnderFiador1", "pFiador2"});
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(Column(notes, "pCodigoNotaPromissoria"), (std::vector<std::string>{"0001", "0002"}));
    EXPECT_EQ(Column(notes, "pLinha1"), (std::vector<std::string>{"Obs.: Acordo - parcela 1/2", ""}));
    EXPECT_EQ(notes[0].at("pFiador1"), "440.000.000-44 Avalista da Conta");
    // Guarantor 44's own PESSOAENDERECO number, 44, appears in the address.
    EXPECT_EQ(notes[0].at("pEnderFiador1"), "Rua das Palmeiras 44-Joinville/SC");
    EXPECT_EQ(notes[0].at("pFiador2"), "");
  }
  // Debtor 31 has no account receivable, so nothing prints, yet the run still ends without an
  // error.
  ReportRun other = Notes(Base().path(), {{"pTipoPromissoria", "1"}, {"pCodigoPessoaFin", "31"}});
  ASSERT_TRUE(other.Ended()) << other.result.message;
  EXPECT_TRUE(other.Sections().empty());
}

// In the financial module every note is an account's, whatever the kind says,
// and the form does not offer the sale filter.
TEST(RptPromissoryNote, FinancialModulePrintsAccountNotes) {
  // The module is set back to '5' before any assertion, because a failing ASSERT returns from the
  // test at once and would otherwise leave module '3' in place for later tests.
  host::SetModuloAtual('3');
  // Kind 0 is passed, yet account 7's notes print, as the plain 0001 and 0002 numbers show.
  ReportRun run = Notes(Base().path(), {{"pTipoPromissoria", "0"}});
  host::SetModuloAtual('5');
  ASSERT_TRUE(run.Ended()) << run.result.message;
  EXPECT_EQ(Column(run.At(9, {"pCodigoNotaPromissoria"}), "pCodigoNotaPromissoria"),
            (std::vector<std::string>{"0001", "0002"}));
}

}  // namespace
