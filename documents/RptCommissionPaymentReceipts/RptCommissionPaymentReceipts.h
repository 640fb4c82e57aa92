// RptCommissionPaymentReceipts: the receipts a listing agent (and the broker
// with him) signs when the agency pays out sale commissions.
//
// Payments of commission installments are grouped under receipt numbers; each
// receipt prints on a page of its own. A block is one settlement of one
// commission installment on one receipt; the rows of a block are the
// properties of its sale. Rows come sorted by receipt, sale, installment,
// settlement and property, and a receipt never continues a block of the
// receipt before it.
//
// What the layout receives, in the order a receipt prints it:
//   16  agency header: image "LOGOEMPRESA", pNomeEmpresa, pInscricaoEstadual
//       (the federal registration), pEnderecoEmpresa, pTelefone; published
//       once, from the first row
//   8   pRecibo_, pNomeAngariador ("0050 - Agent  |  Corretor: 0055 - Broker")
//   9   per block: the payment line, then "(-) Descontos", "(+) Juros",
//       "(+) Multas" when above zero (pEventos, pVlrEventos, pParentese: a
//       discount's value stands in parentheses), then one line per property
//   14  blank lines up to ten blocks (one more block when there are
//       observations), at least one
//   17  pObservacao: "Observações: " and the blocks' observations joined by " | "
//   10  pTotal: payment + interest + fine - discount over the blocks
//   12  pCidadeImobiliaria, pUFImobiliaria, pDataPagamento (the last row's
//       settlement date), pAngariador_ (who signs)
//
// The caller may hand over a comma-separated list of receipt numbers under
// the value pNumerosRecibosImprimir; anything in it that is not an integer is
// refused with a message before any query runs.
#pragma once

#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_commission_payment_receipts {

// One property of the sale of one settlement of a commission installment.
struct TMapperRel : host::MapperBase {
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField NUMERORECIBO{this, "NUMERORECIBO"};
  host::MappedField DATABAIXA{this, "DATABAIXA"};
  host::MappedField VALORBAIXA{this, "VALORBAIXA"};
  host::MappedField LOGO{this, "LOGO"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCFEDERALEMPRESA{this, "INSCFEDERALEMPRESA"};
  host::MappedField TELEFONEEMPRESA{this, "TELEFONEEMPRESA"};
  host::MappedField ENDERECO1{this, "ENDERECO1"};
  host::MappedField NRENDERECO{this, "NRENDERECO"};
  host::MappedField ENDERECO2{this, "ENDERECO2"};
  host::MappedField COMPLEMENTO{this, "COMPLEMENTO"};
  host::MappedField NOMEMUNICIPIO{this, "NOMEMUNICIPIO"};
  host::MappedField SIGLAESTADO{this, "SIGLAESTADO"};
  host::MappedField CODIGOPESSOAFINANGARIADOR{this, "CODIGOPESSOAFINANGARIADOR"};
  host::MappedField NOMEANGARIADOR{this, "NOMEANGARIADOR"};
  host::MappedField CODIGOCORRETOR{this, "CODIGOCORRETOR"};
  host::MappedField NOMECORRETOR{this, "NOMECORRETOR"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField CODIGOPESSOAFINPROPR{this, "CODIGOPESSOAFINPROPR"};
  host::MappedField NOMEPROPR{this, "NOMEPROPR"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField CODIGOCOMISSAOPAG{this, "CODIGOCOMISSAOPAG"};
  host::MappedField COMPLIMOVEL{this, "COMPLIMOVEL"};
  host::MappedField DESCRESTRUTURA{this, "DESCRESTRUTURA"};
  host::MappedField OBSERVBAIXA{this, "OBSERVBAIXA"};
  host::MappedField VALORJURO{this, "VALORJURO"};
  host::MappedField VALORMULTA{this, "VALORMULTA"};
  host::MappedField VALORDESCONTO{this, "VALORDESCONTO"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
};

class TRptCommissionPaymentReceipts : public host::TnrwBaseDll {
 public:
  explicit TRptCommissionPaymentReceipts(host::TnrwReport* report) : TnrwBaseDll(report) {}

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
  void ImprimirRecibos();
  void ImprimirCabecalhoRecibo();
  void ImprimirPagamento();
  void ImprimirAcrescimos();
  void ImprimirImovel();
  void ImprimirRodapeRecibo();
  void ImprimirEvento(const std::string& evento, const std::string& valor, const std::string& parentese);
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  TMapperRel& Rel() { return *FMapperRel; }

  int FQtdeEventosRecibos = 0;
  int FParCodigoEscrit = 0;
  int FParNumeroRecibo = 0;
  host::TDateTime FParDataPgto = 0;
  host::TDateTime FParPeriodo = 0;
  std::string FParNumerosRecibosImprimir;
  std::string FParCodigoPessoaFinProprIncl;
  std::string FParCodigoPessoaFinAngIncl;
  std::string FParCodigoImovelIncl;
  host::TnClientDataSetPtr FCds;
  TMapperRel* FMapperRel = nullptr;
  double FTotal = 0;
  std::string FListaObservacao;

  // The receipt numbers of FParNumerosRecibosImprimir, read and checked.
  std::vector<int> FRecibosImprimir;
};

}  // namespace rpt_commission_payment_receipts
