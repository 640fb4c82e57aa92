/*
 * Prints promissory notes of an office, either for sale installments or for accounts receivable,
 * depending on the module or pTipoPromissoria. ImprimirInterno reads the parameters and builds one
 * where clause, shared by the note query and, for sales, by the property and guarantor queries. It
 * then opens the datasets, checks that every amount in words fits two lines, and prints each note
 * once per copy. Each note copies the current note row into report parameters through the mappers.
 * Sale notes add property lines and account notes an observation. The guarantors then decide which
 * of sections 8 and 9 prints. The property and guarantor datasets are narrowed with SetRange on
 * the note's CampoCodigo, so the note cursor must stay on the row being printed while those ranges
 * are set and cancelled.
 */
#include "documents/RptPromissoryNote/RptPromissoryNote.h"

#include <cmath>

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/extenso.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_promissory_note {

using namespace host;

namespace {

// Kinds of note.
constexpr int kParcelaVenda = 0;
// Any kind other than 0 takes the accounts path in MontarWhere, AbrirConsultas and ImprimirNota.
constexpr int kContaReceber = 1;

// Sections of the layout.
constexpr int kNotaSemFiadores = 8;
constexpr int kNotaComFiadores = 9;

// A note has room for two guarantors and seven text lines; the amount in
// words takes two lines of 78 characters, each filled up with " *".
constexpr int kMaxFiadores = 2;
constexpr int kLinhas = 7;
constexpr int kLarguraExtenso = 78;
// CompletarComAsteriscos pads while the length is at most 157, so a line ends at 158 or 159
// characters. An empty line, for example, gets 79 pairs and ends at 158.
constexpr size_t kComprimentoPreenchido = 157;

// Status of a cancelled sale installment: its note is no longer due.
constexpr int kSituacaoCancelada = 5;

// The office and the debtor take their default addresses; either may lack
// one and the note still prints.
const char* const kSqlNotasParcelas =
    "select distinct NP.CodigoNotaPromissoria , NP.NumeroNotaPromissoria , Contadorpromissorias.MaiorPromissoria , "
    "NP.DataVencimento , NP.ValorPromissoria , ES.Nome NomeEscrit , ES.InscFederal InscrFedEscrit , "
    "VE.nomeMunicipio || ' - ' || VE.SiglaEstado MunicUFEscrit , PF.Nome NomePessoa , PF.InscFederal InscrFedPessoa , "
    "VEP.nomeMunicipio || ' - ' || VEP.SiglaEstado MunicUFPP , VEP.Endereco1 || ' - ' || VEP.NomeBairro EnderecoPP , "
    "VP.CodigoVenda CampoCodigo from NotaPromissoria NP join PessoaFinanceiro ES on ES.CodigoPessoaFin = "
    "NP.CodigoEscrit left join PessoaEndereco PE on PE.CodigoPessoaFin = ES.CodigoPessoaFin and PE.Padrao = 1 "
    "left join VEndereco VE on VE.CodigoEndereco = PE.CodigoEndereco join PessoaFinanceiro PF on PF.CodigoPessoaFin = "
    "NP.CodigoPessoaFin left join PessoaEndereco PP on PP.CodigoPessoaFin = NP.CodigoPessoaFin and PP.Padrao = 1 "
    "left join VEndereco VEP on VEP.CodigoEndereco = PP.CodigoEndereco join VendaParcelaReceber VP on "
    "VP.CodigoEscrit = NP.CodigoEscrit and VP.CodigoNotaPromissoria = NP.CodigoNotaPromissoria LEFT JOIN (SELECT "
    "MAX(NPS.NUMERONOTAPROMISSORIA) MAIORPROMISSORIA, NPS.CODIGOESCRIT, VPS.CODIGOVENDA FROM NOTAPROMISSORIA NPS "
    "JOIN VENDAPARCELARECEBER VPS ON VPS.CODIGOESCRIT = NPS.CODIGOESCRIT AND VPS.CODIGONOTAPROMISSORIA = "
    "NPS.CODIGONOTAPROMISSORIA GROUP BY CODIGOESCRIT, VPS.CODIGOVENDA) CONTADORPROMISSORIAS ON "
    "CONTADORPROMISSORIAS.CODIGOESCRIT = NP.CODIGOESCRIT  AND CONTADORPROMISSORIAS.CODIGOVENDA = VP.CODIGOVENDA ";

// MaiorPromissoria is a single blank here, so ImprimirNota finds it empty after Trim and prints
// the number alone. HISTORICOREC is selected only by this query, and the observation reads it only
// for account notes.
const char* const kSqlNotasContas =
    "select distinct NP.CodigoNotaPromissoria , NP.NumeroNotaPromissoria , ' ' AS MaiorPromissoria , "
    "NP.DataVencimento , NP.ValorPromissoria , ES.Nome NomeEscrit , ES.InscFederal InscrFedEscrit , "
    "VE.nomeMunicipio || ' - ' || VE.SiglaEstado MunicUFEscrit , PF.Nome NomePessoa , PF.InscFederal InscrFedPessoa , "
    "VEP.nomeMunicipio || ' - ' || VEP.SiglaEstado MunicUFPP , VEP.Endereco1 || ' - ' || VEP.NomeBairro EnderecoPP , "
    "VP.HISTORICOREC , VP.CodigoReceberCab CampoCodigo from NotaPromissoria NP join PessoaFinanceiro ES on "
    "ES.CodigoPessoaFin = NP.CodigoEscrit left join PessoaEndereco PE on PE.CodigoPessoaFin = ES.CodigoPessoaFin and "
    "PE.Padrao = 1 left join VEndereco VE on VE.CodigoEndereco = PE.CodigoEndereco join PessoaFinanceiro PF on "
    "PF.CodigoPessoaFin = NP.CodigoPessoaFin left join PessoaEndereco PP on PP.CodigoPessoaFin = NP.CodigoPessoaFin "
    "and PP.Padrao = 1 left join VEndereco VEP on VEP.CodigoEndereco = PP.CodigoEndereco join FprContaReceber VP on "
    "VP.CodigoEscrit = NP.CodigoEscrit and VP.CodigoNotaPromissoria = NP.CodigoNotaPromissoria ";

// Appended with the same where as the notes, which names only NP and VP, both of which this query
// joins. Distinct gives one row per sale and property.
const char* const kSqlImoveis =
    "select distinct VP.CodigoVenda , VI.CodigoImovel , IM.NrEndereco , IM.Complemento , IM.DescrEstrutura , "
    "IM.CodigoEmpreend , EP.NomeEmpre from NotaPromissoria NP join VendaParcelaReceber VP on VP.CodigoEscrit = "
    "NP.CodigoEscrit and VP.CodigoNotaPromissoria = NP.CodigoNotaPromissoria join VendaImovel VI on VI.CodigoEscrit = "
    "NP.CodigoEscrit and VI.CodigoVenda = VP.CodigoVenda join Imovel IM on IM.CodigoEscrit = NP.CodigoEscrit and "
    "IM.CodigoImovel = VI.CodigoImovel left join Empreendimento EP on EP.CodigoEscrit = NP.CodigoEscrit and "
    "EP.CodigoEmpreend = IM.CodigoEmpreend ";

// Every guarantor of the selected notes' sales; a note prints at most two.
const char* const kSqlFiadoresParcelas =
    "select distinct VP.CodigoVenda CAMPOCODIGO , VF.CodigoPessoafin , PF.INSCFEDERAL , PF.NOME , LO.NomeLogradoro , "
    "PP.NrEndereco , MU.NomeMunic || '/' || MU.SiglaEstado MunipEstado , TL.DSTipoLogradoro from NotaPromissoria NP "
    "join VendaParcelaReceber VP on VP.CodigoEscrit = NP.CodigoEscrit and VP.CodigoNotaPromissoria = "
    "NP.CodigoNotaPromissoria join VENDAFIADOR VF on VF.CODIGOESCRIT = VP.CODIGOESCRIT and VF.CODIGOVENDA = "
    "VP.CODIGOVENDA left join PessoaEndereco PP on PP.CodigoPessoaFin = VF.CodigoPessoaFin and PP.Padrao = 1 join "
    "PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = VF.CODIGOPESSOAFIN left join Endereco VEP on VEP.CodigoEndereco = "
    "PP.CodigoEndereco left join TipoLogradoro TL on TL.CodigoTipoLogradoro = VEP.CodigoTipoLogradoro left join "
    "Municipio MU on VEP.codigomunicipio = MU.codigomunicipio left join Logradoro LO on VEP.codigologradoro = "
    "lo.codigologradoro ";

// The guarantors of accounts receivable, each with its own default address.
const char* const kSqlFiadoresContas =
    "select RC.CODIGOESCRIT , RC.CODIGORECEBERCAB CAMPOCODIGO , CF.CODIGOPESSOAFIN , PF.INSCFEDERAL , PF.NOME , "
    "LO.NomeLogradoro , PP.NrEndereco , MU.NomeMunic || '/' || MU.SiglaEstado MunipEstado , TL.DSTipoLogradoro from "
    "FPRCONTARECEBERFIADOR CF  left join FPRCONTARECEBERCAB  RC on CF.CODIGOESCRIT = RC.CODIGOESCRIT and  "
    "CF.CODIGORECEBERCAB = RC.CODIGORECEBERCAB  left join PessoaEndereco PP on PP.CodigoPessoaFin = "
    "CF.CodigoPessoaFin and  PP.Padrao = 1  join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CF.CODIGOPESSOAFIN  left "
    "join Endereco VEP on VEP.CodigoEndereco = PP.CodigoEndereco  left join TipoLogradoro TL on "
    "TL.CodigoTipoLogradoro =  VEP.CodigoTipoLogradoro  left join Municipio MU on VEP.codigomunicipio = "
    "MU.codigomunicipio  left join Logradoro LO on VEP.codigologradoro = lo.codigologradoro  where RC.CodigoEscrit = "
    ":pCodigoEscrit ";

// " *" appended until nothing more can be written on the line.
std::string CompletarComAsteriscos(std::string texto) {
  while (Utf8Length(texto) <= kComprimentoPreenchido) texto += " *";
  // Utf8Length counts characters, so accented letters in the amount in words count once each
  // toward the padding.
  return texto;
}

}  // namespace

std::string TRptPromissoryNote::Versao() { return "[versao: 1.0.0.0]"; }

// Parameter change, enter and exit need no handling in this report.
void TRptPromissoryNote::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptPromissoryNote::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptPromissoryNote::DoParamExit(TObject*, TnpqParamItem*) {}

// The financial module prints notes of accounts only; the sales module,
// notes of sale installments only.
void TRptPromissoryNote::AntesConfigurar(TObject* parent) {
  // Base configuration runs first; only then are parameters hidden from the form.
  TnrwBaseDll::AntesConfigurar(parent);
  // Module '3' hides the sale filter, and module '5' hides the account filter.
  if (PegarModuloAtual() == '3') Report->GetParams()->Param("pCodigoVenda")->SetShowInForm(false);
  if (PegarModuloAtual() == '5') Report->GetParams()->Param("pCodigoReceberCab")->SetShowInForm(false);
}

void TRptPromissoryNote::ImprimirInterno() {
  DestruirAoSair destruir{FCdsPromissoria, FCdsFiador, FCdsImovel};
  LerParametros();
  AbrirConsultas();
  // An empty selection prints nothing, and the amount check is never reached.
  if (FCdsPromissoria->IsEmpty()) return;

  // Notes of one sale or account print together, in note-number order.
  FCdsPromissoria->SetIndexFieldNames("CampoCodigo;NumeroNotaPromissoria");
  // Runs before any note prints, so one amount too long stops the run with nothing printed. It
  // leaves the cursor at Eof, and the loop below restarts from First.
  VerificarValores();
  for (FCdsPromissoria->First(); !FCdsPromissoria->Eof(); FCdsPromissoria->Next()) {
    for (int via = 1; via <= FQtdVia; ++via) {
      ImprimirNota();
      // A page break follows every copy only when pQuebraPagNota is 1.
      if (FQuebraPagNota) RepEndOfPage(true);
    }
  }
}

void TRptPromissoryNote::LerParametros() {
  TnpqPowerParam* params = Report->GetParams();
  // Empty or unparsable dates become 0, and 0 means no bound in MontarWhere.
  FDataVencIni = StrToDateTimeDef(RepParam("pDataVencIni"), 0);
  FDataVencFim = StrToDateTimeDef(RepParam("pDataVencFim"), 0);
  // The order check applies only when both dates are given.
  if (FDataVencFim > 0 && FDataVencIni > 0 && FDataVencFim < FDataVencIni)
    throw EnParam(params->Param("pDataVencIni"),
                  "Data de vencimento inicial deve ser menor que a data de vencimento final, Verifique!");
  FQtdVia = params->Param("pQtdVias")->GetAsInteger();
  // Zero or negative copies become one.
  if (FQtdVia <= 0) FQtdVia = 1;
  FCodigoEscrit = params->Param("pCodigoescrit")->GetAsInteger();
  FCodigoReceberCab = params->Param("pCodigoReceberCab")->GetAsInteger();
  FCodigoVenda = Trim(RepParam("pCodigoVenda"));
  FCodigoPessoaFin = Trim(RepParam("pCodigoPessoaFin"));
  FQuebraPagNota = params->Param("pQuebraPagNota")->GetAsInteger() == 1;
  // In module '3' the kind is always accounts, whatever pTipoPromissoria holds.
  if (PegarModuloAtual() == '3') {
    FTipoPromissoria = kContaReceber;
  } else {
    // Only the two kinds exist; any other text is a mistake, not a kind 1.
    TnpqParamItem* tipo = params->Param("pTipoPromissoria");
    const std::string texto = Trim(tipo->GetAsString());
    if (!texto.empty() && texto != "0" && texto != "1")
      throw EnParam(tipo, "Tipo de nota promissória inválido: '" + texto +
                              "'. Informe 0 (parcelas de venda) ou 1 (contas a receber). Verifique!");
    FTipoPromissoria = tipo->GetAsInteger();
  }
}

std::string TRptPromissoryNote::MontarWhere() const {
  std::string where = "where NP.CodigoEscrit = :pCodigoEscrit ";
  // FilterInterval turns the debtor text into a condition on NP.CodigoPessoaFin, appended to the
  // office condition.
  if (!FCodigoPessoaFin.empty()) where += FilterInterval({"NP.CodigoPessoaFin"}, FCodigoPessoaFin, {itInteger}, true, 0);
  // On account notes VP is FprContaReceber, so this column exists only in that query.
  if (FTipoPromissoria != kParcelaVenda && FCodigoReceberCab > 0)
    where += " and VP.CODIGORECEBERCAB =" + ValorParaSQL(Variant(FCodigoReceberCab), TFieldType::ftInteger);
  // The sale filter and the due-date bounds apply only to sale notes, and both bounds are
  // inclusive.
  if (FTipoPromissoria == kParcelaVenda) {
    if (!FCodigoVenda.empty()) where += FilterInterval({"VP.CodigoVenda"}, FCodigoVenda, {itInteger}, true, 0);
    if (FDataVencIni > 0)
      where += " and NP.DATAVENCIMENTO >= " + ValorParaSQL(Variant::FromDate(FDataVencIni), TFieldType::ftDate);
    if (FDataVencFim > 0)
      where += " and NP.DATAVENCIMENTO <= " + ValorParaSQL(Variant::FromDate(FDataVencFim), TFieldType::ftDate);
    where += " and VP.SITUACAO <> " + ValorParaSQL(Variant(kSituacaoCancelada), TFieldType::ftInteger) + " ";
  }
  return where;
}

void TRptPromissoryNote::AbrirConsultas() {
  const Variant escrit = Variant::Array({FCodigoEscrit});
  const std::string where = MontarWhere();
  if (FTipoPromissoria == kParcelaVenda) {
    FCdsPromissoria = ExecutarSQL(kSqlNotasParcelas + where, escrit);
    // Ordered and indexed by sale, so PreencherLinhasImoveis can range on the note's sale code.
    FCdsImovel = ExecutarSQL(kSqlImoveis + where + "order by VP.CodigoVenda, VI.CodigoImovel", escrit);
    FCdsImovel->SetIndexFieldNames("CodigoVenda;CodigoImovel");
    FImovel = &FCdsImovel->Mapper<TnMapperImovel>();
    FCdsFiador = ExecutarSQL(kSqlFiadoresParcelas + where + "order by VP.CodigoVenda, VF.CodigoPessoafin", escrit);
  } else {
    FCdsPromissoria = ExecutarSQL(kSqlNotasContas + where, escrit);
    // This query already ends with its own where on RC, so each filter is appended as another
    // "and".
    std::string sql = kSqlFiadoresContas;
    // The debtor filter picks the accounts of the debtor, not guarantors by their own code.
    if (!FCodigoPessoaFin.empty()) sql += FilterInterval({"RC.CodigoPessoaFin"}, FCodigoPessoaFin, {itInteger}, true, 0);
    if (FCodigoReceberCab > 0)
      sql += " and RC.CODIGORECEBERCAB =" + ValorParaSQL(Variant(FCodigoReceberCab), TFieldType::ftInteger);
    sql += " order by RC.CODIGORECEBERCAB, CF.CodigoPessoafin";
    FCdsFiador = ExecutarSQL(sql, escrit);
  }
  // Both guarantor queries name the note key CAMPOCODIGO, so one index serves both kinds, and
  // ImprimirFiadores ranges on the note's CampoCodigo.
  FCdsFiador->SetIndexFieldNames("CAMPOCODIGO;CODIGOPESSOAFIN");
  // The mappers read whichever row is current, so they follow every cursor move made by the loops.
  FPromissoria = &FCdsPromissoria->Mapper<TnMapperPromissoria>();
  FFiador = &FCdsFiador->Mapper<TnMapperFiador>();
}

// The amount in words of the current note, in lines of at most 78 characters.
std::vector<std::string> TRptPromissoryNote::ValorPorExtensoLinhas() const {
  // The absolute value keeps a sign out of the words. The text is wrapped at 78 and split on CRLF
  // into lines.
  const double valor = std::abs(FPromissoria->ValorPromissoria.AsFloat());
  return StrToStrArray(WordWrapString(ValorPorExtenso(valor, "Real", "Reais", 1), kLarguraExtenso), "\r\n");
}

// A note whose amount in words does not fit its two lines would be printed
// cut short: the run stops before the first note.
void TRptPromissoryNote::VerificarValores() {
  for (FCdsPromissoria->First(); !FCdsPromissoria->Eof(); FCdsPromissoria->Next()) {
    // For example, an amount whose words wrap into three lines stops the run, naming the note
    // number padded to four digits and the amount.
    if (ValorPorExtensoLinhas().size() > 2)
      throw Exception("O valor por extenso da nota promissória " +
                      FormatFloat("0000", FPromissoria->NumeroNotaPromissoria.AsInteger()) + " (" +
                      FormatFloat("#,##0.00", std::abs(FPromissoria->ValorPromissoria.AsFloat())) +
                      ") não cabe nas duas linhas da nota. Verifique!");
  }
}

void TRptPromissoryNote::ImprimirNota() {
  TnpqPowerParam* params = Report->GetParams();
  const TnMapperPromissoria& n = *FPromissoria;

  const std::vector<std::string> extenso = ValorPorExtensoLinhas();
  // A missing first or second line still prints, as a line of asterisks alone.
  params->SetValues("pValorStrLinha1", CompletarComAsteriscos(extenso.empty() ? "" : extenso[0]));
  params->SetValues("pValorStrLinha2", CompletarComAsteriscos(extenso.size() > 1 ? extenso[1] : ""));

  std::string numero = FormatFloat("0000", n.NumeroNotaPromissoria.AsInteger());
  // Sale notes print, for instance, "0003/12" when the sale's highest note number is 12; account
  // notes print "0003".
  if (!Trim(n.MaiorPromissoria.AsString()).empty()) (numero += "/") += n.MaiorPromissoria.AsString();
  params->SetValues("pCodigoNotaPromissoria", numero);

  const TDateTime vencimento = n.DataVencimento.AsDateTime();
  // The numeric due date uses the field's display text, while the written date below decodes the
  // same value.
  params->SetValues("pDataVenc", n.DataVencimento.DisplayText());
  params->SetValues("pValor", FormatFloat("#,##0.00", std::abs(n.ValorPromissoria.AsFloat())));
  params->SetValues("pMunicUFEscrit", n.MunicUFEscrit.AsString());
  params->SetValues("pNomeEscrit", n.NomeEscrit.AsString());
  params->SetValues("pInscrFedEscrit", n.InscrFedEscrit.AsString());
  params->SetValues("pMunicUFPessoa", n.MunicUFPp.AsString());
  params->SetValues("pEnderPessoa", n.EnderecoPp.AsString());
  params->SetValues("pNomePessoa", n.NomePessoa.AsString());
  params->SetValues("pInscrFedPessoa", n.InscrFedPessoa.AsString());

  const CivilDate d = DecodeDate(vencimento);
  // Day and year are written out in words, and the month is its full name from "mmmm".
  params->SetValues("pDataVencStr", std::string(" ").append(ValorPorExtenso(d.day, "dias", "dias", 2)) + " do mês de " +
                                        FormatDateTime("mmmm", vencimento) + " do ano de " +
                                        ValorPorExtenso(d.year, ".", ".", 2));

  if (FTipoPromissoria == kParcelaVenda) {
    PreencherLinhasImoveis();
  } else {
    Report->ShapeByName("ObjLinha1").SetVisible(false);
    params->SetValues("pLinha2", "");
    params->SetValues("pLinha3", "");
    const std::string historico = Trim(n.HISTORICOREC.AsString());
    params->SetValues("pLinha1", historico.empty() ? "" : "Obs.: " + n.HISTORICOREC.AsString());
  }
  ImprimirFiadores();
}

// Up to seven lines about the sale: its development, then one line per
// property with a number, complement or structure; the properties that do
// not fit are named by code on the last line.
void TRptPromissoryNote::PreencherLinhasImoveis() {
  TnpqPowerParam* params = Report->GetParams();
  // Sale code of the current note; both the property range and the guarantor test use it.
  const Variant venda = FPromissoria->CampoCodigo.AsVariant();
  FCdsImovel->SetRange({venda}, {venda});
  FCdsFiador->SetRange({venda}, {venda});
  // Prefix "A" picks the line shapes of the guarantor layout. The guarantor range is cancelled at
  // once, because ImprimirFiadores sets its own.
  const std::string prefixo = FCdsFiador->IsEmpty() ? "" : "A";
  FCdsFiador->CancelRange();

  auto linha = [&](int i) { return "pLinha" + IntToStr(i); };
  auto forma = [&](int i) -> TnpqShape& { return Report->ShapeByName(prefixo + "ObjLinha" + IntToStr(i)); };
  // All seven lines are hidden and cleared first, so text from the previous note never carries
  // over.
  for (int i = 1; i <= kLinhas; ++i) {
    forma(i).SetVisible(false);
    params->SetValues(linha(i), "");
  }
  if (FCdsImovel->IsEmpty()) {
    // The range is cancelled even on this path, so the next note ranges over the full property
    // set.
    FCdsImovel->CancelRange();
    return;
  }

  int i = 1;
  // The development line comes from the first property row in the range only.
  if (!FImovel->CodigoEmpreend.IsNull()) {
    forma(1).SetVisible(true);
    params->SetValues(linha(1), "Empreendimento: " + FImovel->CodigoEmpreend.AsString() + " - " +
                                    FImovel->NomeEmpre.AsString());
    i = 2;
  }
  std::string outros;
  for (; !FCdsImovel->Eof(); FCdsImovel->Next()) {
    if (i > kLinhas - 1) {
      Add(outros, FImovel->CodigoImovel.AsString(), ";");
      continue;
    }
    std::string texto;
    for (const MappedField* campo : {&FImovel->NrEndereco, &FImovel->Complemento, &FImovel->DescrEstrutura})
      if (!Trim(campo->AsString()).empty()) Add(texto, campo->AsString(), " | ");
    if (!Trim(texto).empty()) {
      forma(i).SetVisible(true);
      params->SetValues(linha(i), "Nr| Compl| Estrut: " + texto);
      ++i;
    }
  }
  FCdsImovel->CancelRange();
  if (!outros.empty()) {
    forma(kLinhas).SetVisible(true);
    params->SetValues(linha(kLinhas), "Outros Imóveis: " + outros);
  }
}

// At most two guarantors per note; a note with one blanks the second's texts.
void TRptPromissoryNote::ImprimirFiadores() {
  TnpqPowerParam* params = Report->GetParams();
  const Variant codigo = FPromissoria->CampoCodigo.AsVariant();
  // CAMPOCODIGO holds the sale code for sale notes and the account code for account notes,
  // matching the note's CampoCodigo.
  FCdsFiador->SetRange({codigo}, {codigo});
  if (FCdsFiador->IsEmpty()) {
    FCdsFiador->CancelRange();
    // A note with no guarantor prints section 8 and sets no guarantor texts.
    RepPrintSection(kNotaSemFiadores);
    return;
  }
  int quantidade = 0;
  // Rows are ordered by guarantor code, so the two lowest codes print and any others are skipped.
  for (; !FCdsFiador->Eof() && quantidade < kMaxFiadores; FCdsFiador->Next()) {
    ++quantidade;
    const TnMapperFiador& f = *FFiador;
    params->SetValues("pFiador" + IntToStr(quantidade), f.InscFederal.AsString() + " " + f.Nome.AsString());
    std::string endereco = f.DSTipoLogradoro.AsString() + " " + f.NomeLogradoro.AsString();
    // The street number is added only when not null. For example, "Rua XV de Novembro
    // 100-Curitiba/PR".
    if (!f.NrEndereco.IsNull()) (endereco += " ") += f.NrEndereco.AsString();
    params->SetValues("pEnderFiador" + IntToStr(quantidade), endereco + "-" + f.MunipEstado.AsString());
  }
  FCdsFiador->CancelRange();
  // With one guarantor, the second's name and address are emptied so the previous note's values do
  // not show.
  for (int n = quantidade + 1; n <= kMaxFiadores; ++n) {
    params->SetValues("pFiador" + IntToStr(n), "");
    params->SetValues("pEnderFiador" + IntToStr(n), "");
  }

  // The second guarantor's line and labels show only when there are two; the singular label
  // etqFiador shows only when there is one.
  const bool dois = quantidade > 1;
  Report->ShapeByName("linhaFiador2").SetVisible(dois);
  for (const char* nome : {"etqFiadores", "etqDadoFiador2", "etqAssinaturaFiador2", "pEnderFiador2"})
    Report->LabelByName(nome).SetVisible(dois);
  Report->LabelByName("etqFiador").SetVisible(quantidade == 1);
  RepPrintSection(kNotaComFiadores);
}

}  // namespace rpt_promissory_note

// Registers the class with the report host, so the report can be run by its name.
REGISTER_REPORT_CLASS(rpt_promissory_note::TRptPromissoryNote);
