/*
 * Prints the transfer payment receipts in one pass. ImprimirInterno reads the parameters, then
 * AbrirConsulta runs the query MontarSQL builds and binds FMapperRel to the resulting data set. If
 * any row came back, ImprimirRecibos hands the data set to
 * report_common::ImprimirRecibosPagamentoVenda, which walks it in the query's ORDER BY and fills
 * FQtdeEventosRecibos and FTotal. Rel() dereferences FMapperRel, so it is valid only after
 * AbrirConsulta and only while FCds holds that data set.
 */
#include "documents/RptTransferPaymentReceipts/RptTransferPaymentReceipts.h"

#include "common/AgencyReceipt.h"
#include "common/SaleReceipt.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/datetime.h"
#include "host/runtime/format.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_transfer_payment_receipts {

using namespace host;

std::string TRptTransferPaymentReceipts::Versao() { return "[versao: 1.1.106.0]"; }

void TRptTransferPaymentReceipts::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptTransferPaymentReceipts::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptTransferPaymentReceipts::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptTransferPaymentReceipts::DepoisConfigurar(TObject*) {
  // The receipt has no column headers; the handler stays empty on purpose.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptTransferPaymentReceipts::ImprimirCabecalhoColunas(TObject*, int) {}

// ---- the run ----

void TRptTransferPaymentReceipts::ImprimirInterno() {
  DestruirAoSair destruir{FCds};
  LerParametros();
  AbrirConsulta();
  // An empty result prints nothing, so the run produces zero pages.
  if (!FCds->IsEmpty()) {
    FCds->First();
    ImprimirRecibos();
  }
}

void TRptTransferPaymentReceipts::LerParametros() {
  FParCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FParNumeroRecibo = Trim(RepParam("pNumeroRecibo"));
  FParDataPag = StrToDateTimeDef(RepParam("pDataPag"), 0);
  FParPeriodo = StrToDateTimeDef(RepParam("pPeriodo"), 0);
  FParCodigoProprietarioIncl = Trim(RepParam("pCodigoProprietario"));
}

std::string TRptTransferPaymentReceipts::MontarSQL() {
  std::string select = report_common::SelectEmpresaRecibo("PRB");
  // The person who receives is the receipt's own.
  select +=
      ",PREP.CODIGOPESSOAFIN CODIGOPESSOAFINREP "
      ",PREP.NOME NOMEPESSOAREP "
      ",V.CODIGOVENDA "
      ",VI.CODIGOIMOVEL "
      ",PPROP.CODIGOPESSOAFIN CODIGOPESSOAFINPROPR "
      ",PPROP.NOME NOMEPROPR "
      ",TI.DSTPIMOVEL "
      ",PR.CODIGOPARCELA "
      ",PRB.CODIGOBAIXA "
      "from RECIBOPAGAMENTOREPASSEBAIXA RB "
      "join VENDAPARCELAREPASSEBAIXA PRB "
      "on RB.CODIGOESCRIT=PRB.CODIGOESCRIT "
      "AND RB.CODIGOVENDA=PRB.CODIGOVENDA "
      "AND RB.CODIGOPARCELA = PRB.CODIGOPARCELA "
      "AND RB.CODIGOPESSOAFIN = PRB.CODIGOPESSOAFIN "
      "AND RB.CODIGOBAIXA = PRB.CODIGOBAIXA "
      "JOIN VENDAPARCELAREPASSE PR "
      "ON PR.CODIGOESCRIT = PRB.CODIGOESCRIT "
      "AND PR.CODIGOVENDA = PRB.CODIGOVENDA "
      "AND PR.CODIGOPARCELA = PRB.CODIGOPARCELA "
      "AND PR.CODIGOPESSOAFIN = PRB.CODIGOPESSOAFIN "
      "JOIN VENDA V "
      "ON V.CODIGOESCRIT=PR.CODIGOESCRIT "
      "AND V.CODIGOVENDA=PR.CODIGOVENDA ";
  select += report_common::JuncaoImoveisVenda();
  select += report_common::JuncaoEmpresa("PRB");
  select +=
      "LEFT JOIN PESSOAFINANCEIRO PREP "
      "ON PREP.CODIGOPESSOAFIN=RB.CODIGOPESSOAFIN ";
  select += report_common::JuncaoEnderecoEmpresa();

  // The office filter is always applied, while every other filter is added only when its parameter
  // is set.
  std::string where = "where RB.CODIGOESCRIT=" + ValorParaSQL(Variant(FParCodigoEscrit), TFieldType::ftInteger);
  // FilterInterval takes ranges and lists: the tests pass "3002..3003" and "3001;3003".
  if (!FParNumeroRecibo.empty())
    where += " " + FilterInterval({"RB.NUMERORECIBO"}, FParNumeroRecibo, {itInteger}, true, 0);
  if (FParDataPag != 0) where += " AND PRB.DATABAIXA=" + ValorParaSQL(Variant::FromDate(FParDataPag));
  // Any date in a month selects that whole month. A date in September gives BETWEEN day 1 and day
  // 30, where DaysInMonth supplies the last day. The filter applies per row, so a receipt keeps
  // only its rows emitted that month.
  if (FParPeriodo != 0) {
    CivilDate d = DecodeDate(FParPeriodo);
    where += " AND PR.DATAEMISSAO BETWEEN " +
             ValorParaSQL(Variant::FromDate(EncodeDate(d.year, d.month, 1)), TFieldType::ftDate) + " AND " +
             ValorParaSQL(Variant::FromDate(EncodeDate(d.year, d.month, DaysInMonth(d.year, d.month))),
                          TFieldType::ftDate);
  }
  // The filter matches the sale's responsible owner (RESPONSAVEL = 1) on any of its properties,
  // whoever receives the payment. Owner 20 therefore also selects receipt 3003, which is paid to
  // owner 21.
  if (!FParCodigoProprietarioIncl.empty())
    where +=
        " AND EXISTS (SELECT VI2.CODIGOESCRIT "
        " FROM VENDAIMOVEL VI2 "
        " JOIN IMOVELPESSOA IP2 ON IP2.CODIGOESCRIT = VI2.CODIGOESCRIT AND IP2.CODIGOIMOVEL = VI2.CODIGOIMOVEL "
        "AND IP2.RESPONSAVEL = 1 "
        " WHERE VI2.CODIGOESCRIT = V.CODIGOESCRIT AND VI2.CODIGOVENDA = V.CODIGOVENDA " +
        FilterInterval({"IP2.CODIGOPESSOAFIN"}, FParCodigoProprietarioIncl, {itInteger}, true, 0) + ")";

  // The full identity of a row: a block is one payment of one installment to
  // one person.
  const std::string order =
      " ORDER BY RB.NUMERORECIBO, V.CODIGOVENDA, PR.CODIGOPARCELA, PRB.CODIGOPESSOAFIN, PRB.CODIGOBAIXA, "
      "VI.CODIGOIMOVEL";
  return select + where + order;
}

void TRptTransferPaymentReceipts::AbrirConsulta() {
  FCds = ExecutarSQL(MontarSQL());
  // The mapper belongs to this data set, so it must be rebound whenever FCds is replaced.
  FMapperRel = &FCds->Mapper<TMapperRel>();
}

void TRptTransferPaymentReceipts::ImprimirRecibos() {
  report_common::TReciboPagamentoVenda recibo;
  // Together with the receipt number, these columns identify one payment. Rows that differ only in
  // CODIGOIMOVEL are the properties of the same payment.
  recibo.colunas_pagamento = {"CODIGOPARCELA", "CODIGOPESSOAFINREP", "CODIGOBAIXA"};
  recibo.coluna_parcela = "CODIGOPARCELA";
  recibo.texto_pagamento = "Repasse Pago conforme Venda Nº ";
  // This runs with the cursor on a block's row. Code 20 formats as "0020 - " followed by the name,
  // and the second parameter holds the bare name for the signature line.
  recibo.publicar_pessoa = [this] {
    TnpqPowerParam* params = Report->GetParams();
    params->SetValues("pNomePessoaRep",
                      FormatFloat("0000", Rel().CODIGOPESSOAFINREP.AsInteger()) + " - " + Rel().NOMEPESSOAREP.AsString());
    params->SetValues("pNomePessoaRep_", Rel().NOMEPESSOAREP.AsString());
  };
  // The count and the running total are passed by reference and updated by the shared walk.
  report_common::ImprimirRecibosPagamentoVenda(*this, *FCds, recibo, FQtdeEventosRecibos, FTotal);
}

}  // namespace rpt_transfer_payment_receipts

REGISTER_REPORT_CLASS(rpt_transfer_payment_receipts::TRptTransferPaymentReceipts);
