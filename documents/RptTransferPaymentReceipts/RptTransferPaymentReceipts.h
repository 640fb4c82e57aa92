// RptTransferPaymentReceipts: the receipts an owner signs when the agency
// pays on ("repasse") the owner's share of sale installments.
//
// One page per receipt number, with the agency header and logo, the person
// who receives (pNomePessoaRep: "0020 - Name"; pNomePessoaRep_: the name for
// the signature), one line per paid settlement of a transfer installment
// followed by the properties of its sale, blank lines, the total and the
// place and date. The walk and the sections are those of the sale payment
// receipts (common/SaleReceipt.h): a block is one payment of one installment
// to one person on one receipt.
#pragma once

#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_transfer_payment_receipts {

// One property of the sale of one paid transfer settlement.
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
  host::MappedField CODIGOPESSOAFINREP{this, "CODIGOPESSOAFINREP"};
  host::MappedField NOMEPESSOAREP{this, "NOMEPESSOAREP"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField CODIGOPESSOAFINPROPR{this, "CODIGOPESSOAFINPROPR"};
  host::MappedField NOMEPROPR{this, "NOMEPROPR"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField CODIGOPARCELA{this, "CODIGOPARCELA"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
};

class TRptTransferPaymentReceipts : public host::TnrwBaseDll {
 public:
  explicit TRptTransferPaymentReceipts(host::TnrwReport* report) : TnrwBaseDll(report) {}

  std::string Versao() override;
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
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  TMapperRel& Rel() { return *FMapperRel; }

  int FQtdeEventosRecibos = 0;
  int FParCodigoEscrit = 0;
  host::TDateTime FParDataPag = 0;
  host::TDateTime FParPeriodo = 0;
  std::string FParNumeroRecibo;
  std::string FParCodigoProprietarioIncl;
  host::TnClientDataSetPtr FCds;
  TMapperRel* FMapperRel = nullptr;
  double FTotal = 0;
};

}  // namespace rpt_transfer_payment_receipts
