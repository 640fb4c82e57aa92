// RptCommissionCollectionReceipts: the receipts the agency issues when it
// collects a sale commission from the paying party.
//
// One page per receipt number, with the agency header and logo, the paying
// person (pNomePessoaPgto: "0020 - Name"), one line per collected settlement
// of a commission installment followed by the properties of its sale, blank
// lines, the total and the place and date. The walk and the sections are
// those of the sale payment receipts (common/SaleReceipt.h): a block is one
// settlement of one installment on one receipt.
#pragma once

#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_commission_collection_receipts {

// One property of the sale of one collected settlement.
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
  host::MappedField CODIGOPESSOAFINPGTO{this, "CODIGOPESSOAFINPGTO"};
  host::MappedField NOMEPESSOAPGTO{this, "NOMEPESSOAPGTO"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField CODIGOPESSOAFINPROPR{this, "CODIGOPESSOAFINPROPR"};
  host::MappedField NOMEPROPR{this, "NOMEPROPR"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField CODIGOCOMISSAOREC{this, "CODIGOCOMISSAOREC"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
};

class TRptCommissionCollectionReceipts : public host::TnrwBaseDll {
 public:
  explicit TRptCommissionCollectionReceipts(host::TnrwReport* report) : TnrwBaseDll(report) {}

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
  host::TDateTime FParDataRec = 0;
  host::TDateTime FParPeriodo = 0;
  std::string FParNumeroRecibo;
  std::string FParCodigoPessoaFinIncl;
  std::string FParCodigoImovelIncl;
  host::TnClientDataSetPtr FCds;
  TMapperRel* FMapperRel = nullptr;
  double FTotal = 0;
};

}  // namespace rpt_commission_collection_receipts
