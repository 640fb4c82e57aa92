/*
 * Lists the transfer installments due to property owners in a period, grouped by owner (pOrdenar
 * 1) or by due date (any other value). ImprimirInterno reads and checks the parameters, stops
 * quietly when the host dataset is missing or empty, publishes the title and runs one pass over
 * the query rows. MontarSQL builds that query from kSelect, two status literals, kJuncoes, an
 * optional owner filter and the order, and the order keeps each installment's property rows
 * together. During the pass, the first row of an installment prints a full line and adds to the
 * totals, and each later row prints only its property. A group breaker prints each group's header
 * before its first row and its total after its last, and DepoisConfigurar hooks the column heads
 * to section 1.
 */
#include "commissions/RptTransfersPayable/RptTransfersPayable.h"

#include "common/PropertyDescription.h"
#include "frame/nrwBaseDllReg.h"
#include "host/data/dataset.h"
#include "host/report/params.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_transfers_payable {

using namespace host;

namespace {

// pOrdenar 1 groups by owner. 0, a blank value or any other number falls back to grouping by due
// date.
constexpr int kPorProprietario = 1;

// Each grouping has its own column-head, group-head and line sections. Both groupings share the
// group-total and grand-total sections.
constexpr int kColunasProprietario = 8;
constexpr int kGrupoProprietario = 9;
constexpr int kLinhaProprietario = 10;
constexpr int kColunasVencimento = 11;
constexpr int kGrupoVencimento = 12;
constexpr int kLinhaVencimento = 13;
constexpr int kTotalGrupo = 14;
constexpr int kTotalGeral = 15;

// "0000" pads codes to four digits, so 20 becomes "0020". The value format groups thousands and
// keeps two decimals.
const char* const kFormatoCodigo = "0000";
const char* const kFormatoValor = "#,##0.00";

// One row per transfer installment and property of the sale. The buyer's
// payments and the transfer payments are each summed per installment in a
// sub-select of their own: joined together they would multiply each other.
const char* const kSelect =
    "SELECT DADOS.CODIGOVENDA , DADOS.CODIGOPESSOAFIN , DADOS.NOME , DADOS.CODIGOIMOVEL , DADOS.DSTPIMOVEL , "
    "DADOS.ENDERECO1 , DADOS.NRENDERECO , DADOS.COMPLEND , DADOS.COMPLIMO , DADOS.ENDERECO2 , DADOS.CODIGOPARCELA , "
    "DADOS.NRTOTALPARCELA , DADOS.DATAVENCIMENTO , DADOS.SITUACAODOC , DADOS.VALORPARCELA , DADOS.VALORREPASSE , "
    "DADOS.VALORPARCELABAIXA , DADOS.VALORPARCELARECEBIDO , "
    "(COALESCE(DADOS.VALORREPASSE,0) - COALESCE(DADOS.VALORPARCELABAIXA,0)) AS SALDOREPASSE "
    "FROM (SELECT VE.CODIGOVENDA , PE.CODIGOPESSOAFIN , PE.NOME , IM.CODIGOIMOVEL , TP.DSTPIMOVEL , EN.ENDERECO1 , "
    "IM.NRENDERECO , EN.COMPLEMENTO COMPLEND , IM.COMPLEMENTO COMPLIMO , EN.ENDERECO2 , VR.CODIGOPARCELA , "
    "VR.DATAVENCIMENTO , VR.SITUACAODOC , VP.VALOR VALORPARCELA , VR.VALORREPASSE , "
    "(SELECT COALESCE(SUM(VPB.VALORBAIXA),0) FROM VENDAPARCELARECEBERBAIXA VPB "
    "WHERE VPB.CODIGOESCRIT = VR.CODIGOESCRIT AND VPB.CODIGOVENDA = VR.CODIGOVENDA "
    "AND VPB.CODIGOPARCELA = VR.CODIGOPARCELA) VALORPARCELARECEBIDO , "
    "(SELECT COALESCE(SUM(VRB.VALORBAIXA),0) FROM VENDAPARCELAREPASSEBAIXA VRB "
    "WHERE VRB.CODIGOESCRIT = VR.CODIGOESCRIT AND VRB.CODIGOVENDA = VR.CODIGOVENDA "
    "AND VRB.CODIGOPARCELA = VR.CODIGOPARCELA AND VRB.CODIGOPESSOAFIN = VR.CODIGOPESSOAFIN) VALORPARCELABAIXA , "
    "(SELECT COUNT(VPR.CODIGOPARCELA) FROM VENDAPARCELARECEBER VPR WHERE VPR.CODIGOESCRIT = :pCodigoEscrit "
    "AND VPR.CODIGOVENDA =  VE.CODIGOVENDA AND VPR.SITUACAO <> ";

// The first entry closes the installment-count sub-select that kSelect leaves open, and the last
// opens the status IN list that MontarSQL closes. Joining the sale's properties gives one row per
// property. The address, property type and buyer installment are left joins, so a missing one
// leaves nulls instead of dropping the row. Cancelled sales are excluded.
const char* const kJuncoes[] = {
    ") NRTOTALPARCELA ", "FROM VENDA VE ", "JOIN VENDAIMOVEL VI ", "ON VI.CODIGOESCRIT = VE.CODIGOESCRIT ",
    "AND VI.CODIGOVENDA = VE.CODIGOVENDA ", "JOIN IMOVEL IM ", "ON (VI.CODIGOIMOVEL = IM.CODIGOIMOVEL ",
    "AND VE.CODIGOESCRIT = IM.CODIGOESCRIT) ", "LEFT JOIN VENDERECO EN ", "ON EN.CODIGOENDERECO = IM.CODIGOENDERECO ",
    "LEFT JOIN TPIMOVEL TP ", "ON (IM.CODIGOTPIMOVEL = TP.CODIGOTPIMOVEL) ", "JOIN VENDAPARCELAREPASSE VR ",
    "ON (VE.CODIGOVENDA = VR.CODIGOVENDA ", "AND VE.CODIGOESCRIT = VR.CODIGOESCRIT) ", "LEFT JOIN VENDAPARCELARECEBER VP ",
    "ON (VE.CODIGOVENDA = VP.CODIGOVENDA ", "AND VE.CODIGOESCRIT = VP.CODIGOESCRIT ",
    "AND VR.CODIGOPARCELA = VP.CODIGOPARCELA) ", "join PessoaFinanceiro PE ", "ON (VR.CODIGOPESSOAFIN = PE.CODIGOPESSOAFIN) ",
    "WHERE VE.CODIGOESCRIT = :pCodigoEscrit ", "AND VE.DATACANCELAMENTO IS NULL ",
    "AND VR.DATAVENCIMENTO between :pDataInicial and :pDataFinal ", "AND VR.SITUACAODOC IN (",
};

// Codigo pads codes and Valor formats amounts.
std::string Codigo(int codigo) { return FormatFloat(kFormatoCodigo, codigo); }
std::string Valor(double valor) { return FormatFloat(kFormatoValor, valor); }

}  // namespace

// The version text the host shows for this report.
std::string TRptTransfersPayable::Versao() { return "[versao: 1.1.88.0]"; }

// Sections the host stripes: the group heads, lines and totals of both groupings. The column heads
// are not striped.
std::vector<int> TRptTransfersPayable::CriarListaSectionsParaZebrar() {
  return {kGrupoProprietario, kLinhaProprietario, kGrupoVencimento, kLinhaVencimento, kTotalGrupo, kTotalGeral};
}

// The parameter hooks do nothing here, so every check happens in LerParametros.
void TRptTransfersPayable::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptTransfersPayable::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptTransfersPayable::DoParamExit(TObject*, TnpqParamItem*) {}

// Hooks section printing so that each time section 1 prints, the column heads of the active
// grouping follow it.
void TRptTransfersPayable::DepoisConfigurar(TObject*) {
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// FQuebra is only set by LerParametros. Before that it is 0, which selects the due-date heads.
void TRptTransfersPayable::ImprimirCabecalhoColunas(TObject*, int section) {
  if (section != 1) return;
  RepPrintSection(FQuebra == kPorProprietario ? kColunasProprietario : kColunasVencimento);
}

// Report parameters are the values the layout reads. Each one keeps its last value until it is set
// again.
void TRptTransfersPayable::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

// A blank or invalid start date becomes 0, which lets any end date pass the check and makes the
// title read "até". An invalid end date makes StrToDate throw, and a blank company code becomes 0.
void TRptTransfersPayable::LerParametros() {
  FCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FDataInicial = StrToDateDef(RepParam("pDataInicial"), 0);
  FDataFinal = StrToDate(RepParam("pDataFinal"));
  FQuebra = StrToIntDef(RepParam("pOrdenar"), 0);
  FCodigoProprietario = Trim(RepParam("pProprietario"));
  if (!(FDataFinal >= FDataInicial))
    throw Exception("Data inicial da venda não pode ser maior que a data final. Verifique!");
}

// A start date of 0 means no lower bound, so the title shows only the end date.
void TRptTransfersPayable::PublicarTitulo() {
  if (FDataInicial > 0)
    Publicar("pTitulo", "Repasses a Pagar de " + DateToStr(FDataInicial) + " a " + DateToStr(FDataFinal));
  else
    Publicar("pTitulo", "Repasses a Pagar até " + DateToStr(FDataFinal));
}

// The rows of one installment come together, its properties in code order.
std::string TRptTransfersPayable::MontarOrdenacao() const {
  // By owner, the code comes before the name, so two owners with one name stay apart.
  if (FQuebra == kPorProprietario)
    return " ORDER BY DADOS.CODIGOPESSOAFIN, DADOS.NOME, DADOS.DATAVENCIMENTO, DADOS.CODIGOVENDA, "
           "DADOS.CODIGOPARCELA, DADOS.CODIGOIMOVEL";
  return " ORDER BY DADOS.DATAVENCIMENTO, DADOS.CODIGOPESSOAFIN, DADOS.NOME, DADOS.CODIGOVENDA, "
         "DADOS.CODIGOPARCELA, DADOS.CODIGOIMOVEL";
}

// kSelect ends at "VPR.SITUACAO <> ", so the first literal completes that comparison. The count
// therefore skips buyer installments in status 4 or 5, and the IN list keeps transfers in status 1
// or 2. The owner filter goes inside the derived table, before ") DADOS" closes it.
std::string TRptTransfersPayable::MontarSQL() const {
  std::string sql = kSelect;
  sql += ValorParaSQL(Variant(4)) + " ";
  sql += "AND VPR.SITUACAO <> ";
  sql += ValorParaSQL(Variant(5));
  for (const char* parte : kJuncoes) sql += parte;
  sql += ValorParaSQL(Variant(1), TFieldType::ftInteger) + "," + ValorParaSQL(Variant(2), TFieldType::ftInteger) + ")";
  if (!FCodigoProprietario.empty()) sql += FilterInterval({"VR.CODIGOPESSOAFIN"}, FCodigoProprietario, {1});
  sql += ") DADOS";
  sql += MontarOrdenacao();
  return sql;
}

// A property without some address part leaves no separator for it; the full
// text reads "Apartamento - Rua XV de Novembro, 100 Ed. Aurora Apto 12 -
// Centro - Curitiba/PR".
std::string TRptTransfersPayable::DescricaoImovel() {
  using report_common::JuntarPartes;
  using report_common::TextoDe;
  // The number, address complement and property complement are joined by spaces, as in "100 Ed.
  // Aurora Apto 12". An empty part adds no space.
  TnMapperVenda& m = *FMapVenda;
  const std::string numero = JuntarPartes({TextoDe(m.NrEndereco), TextoDe(m.ComplEnd), TextoDe(m.ComplImo)}, " ");
  return JuntarPartes({TextoDe(m.DsTpImovel), JuntarPartes({TextoDe(m.Endereco1), numero}, ", "), TextoDe(m.Endereco2)},
                      " - ");
}

// R1 holds the group label and R2 its value, such as "0020 - JOÃO DA SILVA" or the due date text.
void TRptTransfersPayable::ImprimirCabecalhoGrupo(bool por_proprietario) {
  TnMapperVenda& m = *FMapVenda;
  if (por_proprietario) {
    Publicar("R1", "Proprietário");
    Publicar("R2", Codigo(m.CODIGOPESSOAFIN.AsInteger()) + " - " + m.Nome.AsString());
    Report->RepPrintSection(kGrupoProprietario);
  } else {
    Publicar("R1", "Vencimento");
    Publicar("R2", DateToStr(m.DataVencimento.AsDateTime()));
    Report->RepPrintSection(kGrupoVencimento);
  }
}

// R11 shows "P" when the buyer has paid anything of the installment, and stays blank at exactly 0.
void TRptTransfersPayable::ImprimirLinhaPorProprietario() {
  TnMapperVenda& m = *FMapVenda;
  Publicar("R1", Codigo(m.CodigoVenda.AsInteger()));
  Publicar("R2", Codigo(m.CodigoImovel.AsInteger()));
  Publicar("R3", DescricaoImovel());
  Publicar("R4", Codigo(m.CodigoParcela.AsInteger()) + "/" + Codigo(m.NrTotalParcela.AsInteger()));
  Publicar("R5", TFprListDescricao::PegarSituacaoDoc(m.Situacaodoc.AsInteger()));
  Publicar("R6", DateToStr(m.DataVencimento.AsDateTime()));
  Publicar("R7", Valor(m.ValorParcela.AsFloat()));
  Publicar("R8", Valor(m.ValorParcelaRecebido.AsFloat()));
  Publicar("R9", Valor(m.ValorRepasse.AsFloat()));
  Publicar("R10", Valor(m.SaldoRepasse.AsFloat()));
  Publicar("R11", m.ValorParcelaRecebido.AsFloat() > 0 ? "P" : "");
  Report->RepPrintSection(kLinhaProprietario);
}

// Every other key is blanked because parameters keep the values of the previous line. Without
// this, the extra property line would repeat the installment's amounts.
void TRptTransfersPayable::ImprimirImovelExtraPorProprietario() {
  TnMapperVenda& m = *FMapVenda;
  Publicar("R1", "");
  Publicar("R2", Codigo(m.CodigoImovel.AsInteger()));
  Publicar("R3", DescricaoImovel());
  for (const char* chave : {"R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11"}) Publicar(chave, "");
  Report->RepPrintSection(kLinhaProprietario);
}

// Same content as the owner line, but the owner code and name take R5 and R6, which moves the
// later fields up by one key.
void TRptTransfersPayable::ImprimirLinhaPorVencimento() {
  TnMapperVenda& m = *FMapVenda;
  Publicar("R1", Codigo(m.CodigoVenda.AsInteger()));
  Publicar("R2", Codigo(m.CodigoImovel.AsInteger()));
  Publicar("R3", DescricaoImovel());
  Publicar("R4", Codigo(m.CodigoParcela.AsInteger()) + "/" + Codigo(m.NrTotalParcela.AsInteger()));
  Publicar("R5", Codigo(m.CODIGOPESSOAFIN.AsInteger()));
  Publicar("R6", m.Nome.AsString());
  Publicar("R7", TFprListDescricao::PegarSituacaoDoc(m.Situacaodoc.AsInteger()));
  Publicar("R8", Valor(m.ValorParcela.AsFloat()));
  Publicar("R9", Valor(m.ValorParcelaRecebido.AsFloat()));
  Publicar("R10", Valor(m.ValorRepasse.AsFloat()));
  Publicar("R11", Valor(m.SaldoRepasse.AsFloat()));
  Publicar("R12", m.ValorParcelaRecebido.AsFloat() > 0 ? "P" : "");
  Report->RepPrintSection(kLinhaVencimento);
}

// Blanks R4 to R12 so that no value of the installment's first line carries over.
void TRptTransfersPayable::ImprimirImovelExtraPorVencimento() {
  TnMapperVenda& m = *FMapVenda;
  Publicar("R1", "");
  Publicar("R2", Codigo(m.CodigoImovel.AsInteger()));
  Publicar("R3", DescricaoImovel());
  for (const char* chave : {"R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12"}) Publicar(chave, "");
  Report->RepPrintSection(kLinhaVencimento);
}

// The group total shows only the transfer and balance sums. ImprimirTotalGeral has the same shape
// but uses its own section.
void TRptTransfersPayable::ImprimirTotalGrupo(const TTotais& totais) {
  Publicar("R1", Valor(static_cast<double>(totais.repasse)));
  Publicar("R2", Valor(static_cast<double>(totais.saldo)));
  Report->RepPrintSection(kTotalGrupo);
}

void TRptTransfersPayable::ImprimirTotalGeral(const TTotais& totais) {
  Publicar("R1", Valor(static_cast<double>(totais.repasse)));
  Publicar("R2", Valor(static_cast<double>(totais.saldo)));
  Report->RepPrintSection(kTotalGeral);
}

// One walk for both groupings: by owner an installment is the owner's sale
// and number; by due date the date is part of it too, which the order
// already keeps together.
void TRptTransfersPayable::Imprimir(bool por_proprietario) {
  // The bound values follow the named parameters :pCodigoEscrit, :pDataInicial and :pDataFinal.
  // :pCodigoEscrit appears twice in the SQL and is bound by name.
  FCdsImpressao = ExecutarSQL(MontarSQL(), Variant::Array({Variant(FCodigoEscrit), Variant::FromDate(FDataInicial),
                                                           Variant::FromDate(FDataFinal)}),
                              true, false, 10, "", nullptr, true);
  // Frees the query dataset when Imprimir leaves, whether it returns normally or throws. FMapVenda
  // points into that dataset, so it must not be used afterwards.
  DestruirAoSair destruir{FCdsImpressao};
  FMapVenda = &FCdsImpressao->Mapper<TnMapperVenda>();

  TTotais grupo, geral;
  // Level 0 is the only break level. Closing a group prints its sums and then resets them, so the
  // next group starts from zero.
  report_common::TQuebraGrupo quebra(0, {.abrir = [&] { ImprimirCabecalhoGrupo(por_proprietario); },
                                        .fechar =
                                            [&] {
                                              ImprimirTotalGrupo(grupo);
                                              grupo = {};
                                            },
                                        .fim_pagina = nullptr});
  // The first row is compared against a default TParcela and a date of 0, so it always prints as a
  // full line.
  TParcela anterior;
  TDateTime vencimento_anterior = 0;
  FCdsImpressao->First();
  while (!FCdsImpressao->Eof()) {
    TnMapperVenda& m = *FMapVenda;
    const TParcela parcela{m.CODIGOPESSOAFIN.AsInteger(), m.CodigoVenda.AsInteger(), m.CodigoParcela.AsInteger()};
    const TDateTime vencimento = m.DataVencimento.AsDateTime();
    // The break is fed before anything prints. A new key therefore closes the previous group (its
    // total) and opens the new one (its header) ahead of this row. The key is the owner code or
    // the due date text.
    quebra.Linha(0, por_proprietario ? m.CODIGOPESSOAFIN.AsString() : DateToStr(vencimento));
    // The order puts an installment's properties in consecutive rows. For example, sale 3 with
    // properties 102 and 103 gives two rows: the second matches the first, so it prints only its
    // property. By due date, the date must match as well.
    const bool mesma_parcela = parcela == anterior && (por_proprietario || vencimento == vencimento_anterior);
    if (mesma_parcela) {
      if (por_proprietario) ImprimirImovelExtraPorProprietario();
      else ImprimirImovelExtraPorVencimento();
    } else {
      if (por_proprietario) ImprimirLinhaPorProprietario();
      else ImprimirLinhaPorVencimento();
      // Only the first row of an installment adds to the sums. A transfer of 600 on a two-property
      // sale therefore counts 600, not 1200.
      grupo.repasse += m.ValorRepasse.AsFloat();
      grupo.saldo += m.SaldoRepasse.AsFloat();
      geral.repasse += m.ValorRepasse.AsFloat();
      geral.saldo += m.SaldoRepasse.AsFloat();
    }
    anterior = parcela;
    vencimento_anterior = vencimento;
    FCdsImpressao->Next();
  }
  // Closes the last open group. The grand total prints after the pass whether or not any row was
  // read.
  quebra.Fim();
  ImprimirTotalGeral(geral);
}

// Parameters are read first, so a bad period throws even when the host dataset is empty. A missing
// or empty host dataset then ends the run with nothing printed.
void TRptTransfersPayable::ImprimirInterno() {
  LerParametros();
  TnClientDataSet* host_dataset = HostDataSet();
  if (!host_dataset || host_dataset->IsEmpty()) return;
  PublicarTitulo();
  Imprimir(FQuebra == kPorProprietario);
}

}  // namespace rpt_transfers_payable

REGISTER_REPORT_CLASS(rpt_transfers_payable::TRptTransfersPayable);
