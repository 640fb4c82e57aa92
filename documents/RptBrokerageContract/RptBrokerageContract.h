// RptBrokerageContract: the brokerage (intermediation) contract between the
// agency and the sellers of every selected sale. Parameters, sales, properties,
// sellers and party slots are those of the purchase-and-sale contract
// (common/SaleContract.h); buyers, guarantors and the payment plan are not
// part of it.
//
// What the layout receives:
//   the agency, once: pNomeEscritorio, pInscFederalEscritorio,
//     pEnderecoEscritorio, pRepresentanteEscritorio, pCRECIEscritorio,
//     pComarcaEscritorio, pSiglaComarca
//   per sale: pDataVenda, pDiaVenda, pMesVenda, pAnoVenda; pDadosImovel1-4;
//     pDadosVendedor1-5 (joined with "; "), pAssVendedor1-5, pCPFVendedor1-5;
//     pDadosParcelaRepasse, one line per installment passed on to the sellers
//     ("Parcela 3 - R$ 1.000,00 com vencimento em 10/05/2026"), in installment
//     order, the shares of its owners summed, cancelled and renegotiated
//     installments left out; the contract lists at most 60
//   copies and witnesses as in the purchase-and-sale contract
// A sale with more sellers, properties or transfer installments than that is
// refused before anything is printed.
// Sections 8 to 21 print once per contract, 22 (witnesses) when one witness
// has both name and CPF; every contract starts on a page of its own.
#pragma once

#include <string>
#include <vector>

#include "common/SaleContract.h"
#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_brokerage_contract {

struct TnMapperImobiliaria : host::MapperBase {
  host::MappedField CodigoPessoaFin{this, "CodigoPessoaFin"};
  host::MappedField Nome{this, "Nome"};
  host::MappedField InscFederal{this, "InscFederal"};
  host::MappedField Endereco{this, "Endereco"};
  host::MappedField NomeBairro{this, "NomeBairro"};
  host::MappedField CEP{this, "CEP"};
  host::MappedField NomeMunicipio{this, "NomeMunicipio"};
  host::MappedField SiglaEstado{this, "SiglaEstado"};
  host::MappedField CodigoRespPessoaJurRFB{this, "CodigoRespPessoaJurRFB"};
  host::MappedField Representante{this, "Representante"};
  host::MappedField Creci{this, "Creci"};
};

struct TnMapperVenda : host::MapperBase {
  host::MappedField CodigoEscrit{this, "CodigoEscrit"};
  host::MappedField CodigoVenda{this, "CodigoVenda"};
  host::MappedField DataVenda{this, "DataVenda"};
  host::MappedField NumeroContrato{this, "NumeroContrato"};
  host::MappedField ValorTotalVenda{this, "ValorTotalVenda"};
};

struct TnMapperParcelaRepasse : host::MapperBase {
  host::MappedField CodigoEscrit{this, "CodigoEscrit"};
  host::MappedField CodigoVenda{this, "CodigoVenda"};
  host::MappedField CodigoParcela{this, "CodigoParcela"};
  host::MappedField ValorRepasse{this, "ValorRepasse"};
  host::MappedField DataVencimento{this, "DataVencimento"};
};

class TRptBrokerageContract : public host::TnrwBaseDll {
 public:
  explicit TRptBrokerageContract(host::TnrwReport* report) : TnrwBaseDll(report) {}

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;

 private:
  void AbrirImobiliaria();
  void PublicarImobiliaria();
  void AbrirVendas();
  void VerificarPartes();
  void PublicarImoveis();
  void PublicarVendedores();
  void PublicarParcelasRepasse();

  TnMapperImobiliaria* FMapperImobiliaria = nullptr;
  TnMapperVenda* FMapperVendas = nullptr;
  report_common::TnMapperVendedores* FMapperVendedores = nullptr;
  report_common::TnMapperImovel* FMapperImovel = nullptr;
  TnMapperParcelaRepasse* FMapperParcelaRepasse = nullptr;
  host::TnClientDataSetPtr FCdsImobiliaria;
  host::TnClientDataSetPtr FCdsVendas;
  host::TnClientDataSetPtr FCdsVendedores;
  host::TnClientDataSetPtr FCdsImoveis;
  host::TnClientDataSetPtr FCdsParcelasRepasse;
  report_common::TParametrosContrato FPar;

  // Properties and sellers (slots), and the transfer installments (lines).
  std::vector<report_common::TPartesContrato> FPartes;
};

}  // namespace rpt_brokerage_contract
