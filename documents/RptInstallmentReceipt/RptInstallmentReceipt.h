// RptInstallmentReceipt: receipts for payments of sale installments that the
// application has grouped under a receipt number.
//
// One receipt covers one or more settlements (rows of the main query, in the
// order of pOrdenar: 0 by receipt number, otherwise by payer then receipt
// number). Each receipt starts a page of its own and is printed pQtdeCopias
// times (empty, 0 or 1: once), each copy on its own page; nothing follows the
// last copy of the last receipt.
//
// What the layout receives, in the order a receipt prints it:
//   16  company header: image "logoEmpresa", pEmpresaNome,
//       pEmpresaInscricaoEstadual (the federal registration), pEmpresaEndereco,
//       pEmpresaTelefone; published once, from the first row
//   13  separator (also after the total)
//   8   pPessoaPagamento ("0030 Name (CC account)"), pInscrFederalPessoaPag,
//       pNumeroReciboExibir, pLabelNumeroContrato, pNumeroContrato,
//       pDescrEmpreendimento
//   22  buyers, word-wrapped at 76 characters, one band a line
//       (pLabelCompradores on the first only, pCompradores)
//   20  one band per property of the sale (pImovel, pDescImovel,
//       pLabelEstrutImóvel, pEstrutImovel)
//   21  pCompetenciaExibir ("mm/yyyy" or "Diversos"), pDataPagamento (the
//       latest settlement date of the receipt)
//   18  head of the event lines
//   9   one line per positive component of each settlement (pEvento,
//       pValorEvento; the discount as "-value")
//   17  observation of a down-payment installment (pObservacao)
//   15  blank filler lines up to 10 settlements, and one after the total
//   10  pTotalEventos, the sum of what was received
//   12  pCidadeImobiliaria, pUFImobiliaria, pData, pAssinatura and the label
//       "Etiqueta14", the signature line as long as the company name + 4
//
// The development of a receipt is the sale's development of lowest code, so a
// sale whose properties lie in two developments still gives one row per
// settlement and a right total.
#pragma once

#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_installment_receipt {

// The ordering as the user typed it: any ordinal other than ordRecibo orders
// by payer, so the type must hold every integer.
enum TnOrdenacao : int { ordRecibo = 0, ordPessoaPagamento = 1 };

// One settlement of an installment under a receipt number.
struct TnMapperRel : host::MapperBase {
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField LOGOEMPRESA{this, "LOGOEMPRESA"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField TELEFONE{this, "TELEFONE"};
  host::MappedField ENDERECO{this, "ENDERECO"};
  host::MappedField CODIGOPESSOAPAGAMENTO{this, "CODIGOPESSOAPAGAMENTO"};
  host::MappedField NOMEPESSOAPAGAMENTO{this, "NOMEPESSOAPAGAMENTO"};
  host::MappedField INSCRFEDERALPESSOAPAGAMENTO{this, "INSCRFEDERALPESSOAPAGAMENTO"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField NUMEROCONTRATO{this, "NUMEROCONTRATO"};
  host::MappedField NUMERORECIBO{this, "NUMERORECIBO"};
  host::MappedField CODIGOPARCELA{this, "CODIGOPARCELA"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
  host::MappedField DATABAIXA{this, "DATABAIXA"};
  host::MappedField SITUACAO{this, "SITUACAO"};
  host::MappedField TIPOPROCESSO{this, "TIPOPROCESSO"};
  host::MappedField NUMEROPROCESSO{this, "NUMEROPROCESSO"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField VALORRECEBIDO{this, "VALORRECEBIDO"};
  host::MappedField VALORBAIXA{this, "VALORBAIXA"};
  host::MappedField VALORJURO{this, "VALORJURO"};
  host::MappedField VALORMULTA{this, "VALORMULTA"};
  host::MappedField VALORACRESCIMOCONTRATUAL{this, "VALORACRESCIMOCONTRATUAL"};
  host::MappedField VALORDESCONTO{this, "VALORDESCONTO"};
  host::MappedField VALORVARIACAOMOEDA{this, "VALORVARIACAOMOEDA"};
  host::MappedField NOMEMUNICIPIO{this, "NOMEMUNICIPIO"};
  host::MappedField SIGLAESTADO{this, "SIGLAESTADO"};
  host::MappedField OBSERVENTRADA{this, "OBSERVENTRADA"};
  host::MappedField CodigoEmpreend{this, "CodigoEmpreend"};
  host::MappedField NomeEmpre{this, "NomeEmpre"};
  host::MappedField ContaCtb{this, "ContaCtb"};
  host::MappedField QTDPARCELA{this, "QTDPARCELA"};
};

class TRptInstallmentReceipt : public host::TnrwBaseDll {
 public:
  explicit TRptInstallmentReceipt(host::TnrwReport* report) : TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  void LerParametros();
  std::string MontarSQL();
  void AbrirConsulta();
  void AbrirCompradores();
  void AbrirImoveisVenda();
  void ImprimirRecibos();
  void ImprimirCabecalhoRecibo();
  void ImprimirCompradores();
  void ImprimirImoveis();
  void ImprimirEventos();
  void ImprimirEvento(const std::string& descricao, const std::string& valor);
  host::TDateTime DataPagamentoRecibo();
  std::string CompetenciaRecibo();
  std::string DescricaoParcela();
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  TnMapperRel& Rel() { return *FMapperRel; }

  int FQtdeEventosReciboAtual = 0;
  int FParQtdeCopias = 0;
  int FParCodigoEscrit = 0;
  host::TDateTime FParCompet = 0;
  std::string FNumeroReciboAtual;
  std::string FParNumeroReciboIncl;
  std::string FParCodigoPessoaPagamentoIncl;
  std::string FParCodigoImovelIncl;
  TnOrdenacao FParOrdenar = ordRecibo;
  host::TnClientDataSetPtr FCdsImoveisVenda;
  host::TnClientDataSetPtr FCds;
  host::TnClientDataSetPtr FCdsCompradores;
  TnMapperRel* FMapperRel = nullptr;

  // The payment date of the receipt being printed (its latest settlement).
  host::TDateTime FDataPagamento = 0;
};

}  // namespace rpt_installment_receipt
