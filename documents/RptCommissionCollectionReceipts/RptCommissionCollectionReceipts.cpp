/*
 * Prints the receipts for commissions the office collected. ImprimirInterno reads the parameters,
 * then builds one query that ties each receipt link to its commission settlement, installment,
 * optional plan header and payer, sale, sale properties and office address. An empty result prints
 * nothing. Otherwise the ordered rows go to the shared sale-payment receipt walk, configured here
 * for commissions. FMapperRel points into the dataset held by FCds, so Rel() is usable only after
 * AbrirConsulta and while FCds lives. Each filter is added only when its parameter was given; a
 * zero date or a blank string means no filter.
 */
#include "documents/RptCommissionCollectionReceipts/RptCommissionCollectionReceipts.h"

#include "common/AgencyReceipt.h"
#include "common/SaleReceipt.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/datetime.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_commission_collection_receipts {

using namespace host;

std::string TRptCommissionCollectionReceipts::Versao() { return "[versao: 1.1.106.0]"; }

void TRptCommissionCollectionReceipts::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptCommissionCollectionReceipts::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptCommissionCollectionReceipts::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptCommissionCollectionReceipts::DepoisConfigurar(TObject*) {
  // The receipt has no column headers; the handler stays empty on purpose.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptCommissionCollectionReceipts::ImprimirCabecalhoColunas(TObject*, int) {}

// ---- the run ----

void TRptCommissionCollectionReceipts::ImprimirInterno() {
  DestruirAoSair destruir{FCds};
  LerParametros();
  AbrirConsulta();
  // With no rows the walk never starts and the run prints no section. Otherwise the cursor is put
  // on the first row before the walk reads it.
  if (!FCds->IsEmpty()) {
    FCds->First();
    ImprimirRecibos();
  }
}

void TRptCommissionCollectionReceipts::LerParametros() {
  // A code that does not parse becomes 0, and a date that does not parse becomes 0. A zero date
  // adds no filter below.
  FParCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FParNumeroRecibo = Trim(RepParam("pNumeroRecibo"));
  FParDataRec = StrToDateTimeDef(RepParam("pDataRec"), 0);
  FParPeriodo = StrToDateTimeDef(RepParam("pPeriodo"), 0);
  FParCodigoPessoaFinIncl = Trim(RepParam("pCodigoPessoaFin"));
  FParCodigoImovelIncl = Trim(RepParam("pCodigoImovel"));
}

std::string TRptCommissionCollectionReceipts::MontarSQL() {
  std::string select = report_common::SelectEmpresaRecibo("CRB");
  // The payer and the plan's header may be missing: LEFT joins keep the
  // settlement on its receipt.
  select +=
      ",PANG.CODIGOPESSOAFIN CODIGOPESSOAFINPGTO "
      ",PANG.NOME NOMEPESSOAPGTO "
      ",V.CODIGOVENDA "
      ",VI.CODIGOIMOVEL "
      ",PPROP.CODIGOPESSOAFIN CODIGOPESSOAFINPROPR "
      ",PPROP.NOME NOMEPROPR "
      ",TI.DSTPIMOVEL "
      ",CR.CODIGOCOMISSAOREC "
      ",CRB.CODIGOBAIXA "
      "from RECIBORECEBTOCOMISSAOBAIXA RB "
      "join VENDACOMISSAORECEBERBAIXA CRB "
      "on RB.CODIGOESCRIT=CRB.CODIGOESCRIT "
      "AND RB.CODIGOVENDA=CRB.CODIGOVENDA "
      "AND RB.CODIGOCOMISSAOREC=CRB.CODIGOCOMISSAOREC "
      "AND RB.CODIGOBAIXA=CRB.CODIGOBAIXA "
      "JOIN VENDACOMISSAORECEBER CR "
      "ON CR.CODIGOESCRIT=CRB.CODIGOESCRIT "
      "AND CR.CODIGOVENDA=CRB.CODIGOVENDA "
      "AND CR.CODIGOCOMISSAOREC=CRB.CODIGOCOMISSAOREC "
      "LEFT JOIN VENDACOMISSAORECEBERCAB CAR "
      "ON CAR.CODIGOESCRIT=CR.CODIGOESCRIT "
      "AND CAR.CODIGOVENDA=CR.CODIGOVENDA "
      "JOIN VENDA V "
      "ON V.CODIGOESCRIT=CR.CODIGOESCRIT "
      "AND V.CODIGOVENDA=CR.CODIGOVENDA ";
  select += report_common::JuncaoImoveisVenda();
  select += report_common::JuncaoEmpresa("CRB");
  select +=
      "LEFT JOIN PESSOAFINANCEIRO PANG "
      "ON PANG.CODIGOPESSOAFIN=CAR.CODIGOPESSOAFIN ";
  select += report_common::JuncaoEnderecoEmpresa();

  // The office filter is always applied. Every other condition is added to it with AND.
  std::string where = "where RB.CODIGOESCRIT=" + ValorParaSQL(Variant(FParCodigoEscrit), TFieldType::ftInteger);
  if (!FParNumeroRecibo.empty())
    where += " " + FilterInterval({"RB.NUMERORECIBO"}, FParNumeroRecibo, {itInteger}, true, 0);
  // Matches one exact settlement date, so a receipt can keep only the settlements paid on that
  // day.
  if (FParDataRec != 0) where += " AND CRB.DATABAIXA=" + ValorParaSQL(Variant::FromDate(FParDataRec));
  // Any date in pPeriodo selects its whole month of issue. For example, 15/07/2025 becomes BETWEEN
  // 01/07/2025 AND 31/07/2025, with DaysInMonth giving the last day.
  if (FParPeriodo != 0) {
    CivilDate d = DecodeDate(FParPeriodo);
    where += " AND CR.DATAEMISSAO BETWEEN " +
             ValorParaSQL(Variant::FromDate(EncodeDate(d.year, d.month, 1)), TFieldType::ftDate) + " AND " +
             ValorParaSQL(Variant::FromDate(EncodeDate(d.year, d.month, DaysInMonth(d.year, d.month))),
                          TFieldType::ftDate);
  }
  // Filters on the plan header's payer. Since that header is LEFT joined, rows with no header are
  // dropped whenever this filter is given.
  if (!FParCodigoPessoaFinIncl.empty())
    where += " " + FilterInterval({"CAR.CODIGOPESSOAFIN"}, FParCodigoPessoaFinIncl, {itInteger}, true, 0);
  // The EXISTS subquery chooses which sales qualify without filtering VI. A selected receipt
  // therefore still lists every property of its sale, not only the matching one.
  if (!FParCodigoImovelIncl.empty())
    where +=
        " AND EXISTS (SELECT VI2.CODIGOESCRIT FROM VENDAIMOVEL VI2 WHERE VI2.CODIGOESCRIT = RB.CODIGOESCRIT "
        "AND VI2.CODIGOVENDA = RB.CODIGOVENDA " +
        FilterInterval({"VI2.CODIGOIMOVEL"}, FParCodigoImovelIncl, {itInteger}, true, 0) + ")";

  // The full identity of a row: a block is one settlement of one installment.
  const std::string order =
      " ORDER BY RB.NUMERORECIBO, V.CODIGOVENDA, CR.CODIGOCOMISSAOREC, CRB.CODIGOBAIXA, VI.CODIGOIMOVEL";
  return select + where + order;
}

void TRptCommissionCollectionReceipts::AbrirConsulta() {
  FCds = ExecutarSQL(MontarSQL());
  // The mapper is bound to this dataset. The pointer is only valid while FCds holds it.
  FMapperRel = &FCds->Mapper<TMapperRel>();
}

void TRptCommissionCollectionReceipts::ImprimirRecibos() {
  report_common::TReciboPagamentoVenda recibo;
  // A block is identified by installment and settlement. coluna_parcela supplies the number shown
  // after "Parcela", giving lines such as "Comissão recebida conforme Venda Nº 1, Parcela 2".
  recibo.colunas_pagamento = {"CODIGOCOMISSAOREC", "CODIGOBAIXA"};
  recibo.coluna_parcela = "CODIGOCOMISSAOREC";
  recibo.texto_pagamento = "Comissão recebida conforme Venda Nº ";
  // Publishes the payer as a code padded to four digits, then the name. Payer 20 becomes "0020 -
  // Construtora Vale Ltda". With no plan header, the code reads as 0 and the name as empty, giving
  // "0000 - ".
  recibo.publicar_pessoa = [this] {
    Report->GetParams()->SetValues("pNomePessoaPgto", FormatFloat("0000", Rel().CODIGOPESSOAFINPGTO.AsInteger()) +
                                                          " - " + Rel().NOMEPESSOAPGTO.AsString());
  };
  // The walk gets the line counter and the running total by reference, and it prints every section
  // of each receipt.
  report_common::ImprimirRecibosPagamentoVenda(*this, *FCds, recibo, FQtdeEventosRecibos, FTotal);
}

}  // namespace rpt_commission_collection_receipts

REGISTER_REPORT_CLASS(rpt_commission_collection_receipts::TRptCommissionCollectionReceipts);
