// RptPurchaseSaleContract: the purchase-and-sale contract of every selected
// sale (active sales of type 0, "Compra e Venda", in sale-code order).
//
// The layout holds the contract's wording; the report fills it, per sale:
//   8   parties: pNomeVendedor1-5 and pDadosVendedor1-5 (sellers),
//       pNomeComprador1-10 and pDadosComprador1-10 (buyers), joined with "; "
//   9   the object and the price: pDadosImovel1-4, pValorTotalVenda,
//       pValorEntrada, pDataEntrada, pValorReforco, pQtdParcelaReforco,
//       pPrimeiroVencimentoReforco, pQtdParcela, pValorParcelamento,
//       pPrimeiroVencimentoParcela
//   10  the remaining clauses, the county (pComarca, pEstadoComarca,
//       pSiglaEstadoComarca), place and date (pDiaVenda, pMesVenda,
//       pAnoVenda, pDataVenda), copies (pDescricaoQtdVias) and the signatures
//       of sellers and buyers (pAssVendedor/pCPFVendedor 1-5,
//       pAssComprador/pCPFComprador 1-10)
//   11  the guarantors' signatures (pAssFiador/pCPFFiador 1-5), when the sale
//       has guarantors
//   12  the witnesses (pTestemunha1, pCPFTestemunha1, pTestemunha2,
//       pCPFTestemunha2), when one of them has both name and CPF
// Every contract starts on a page of its own; one that does not fit a page
// goes on over the next ones.
//
// A sale with more buyers, sellers, properties or guarantors than the slots
// above is refused before anything is printed.
#pragma once

#include <string>
#include <vector>

#include "common/SaleContract.h"
#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_purchase_sale_contract {

struct TnMapperImobiliaria : host::MapperBase {
  host::MappedField Nome{this, "Nome"};
  host::MappedField Apelido{this, "Apelido"};
  host::MappedField NomeMunicipio{this, "NomeMunicipio"};
  host::MappedField NomeEstado{this, "NomeEstado"};
  host::MappedField SiglaEstado{this, "SiglaEstado"};
};

struct TnMapperVenda : host::MapperBase {
  host::MappedField CodigoEscrit{this, "CodigoEscrit"};
  host::MappedField CodigoVenda{this, "CodigoVenda"};
  host::MappedField DataVenda{this, "DataVenda"};
  host::MappedField NumeroContrato{this, "NumeroContrato"};
  host::MappedField ValorTotalVenda{this, "ValorTotalVenda"};
  host::MappedField ValorEntrada{this, "ValorEntrada"};
  host::MappedField DataEntrada{this, "DataEntrada"};
  host::MappedField ValorReforco{this, "ValorReforco"};
  host::MappedField QtdReforco{this, "QtdReforco"};
  host::MappedField DataPrimeiroReforco{this, "DataPrimeiroReforco"};
  host::MappedField ValorParcelamento{this, "ValorParcelamento"};
  host::MappedField QtdParcela{this, "QtdParcela"};
  host::MappedField DataPrimeiraParcela{this, "DataPrimeiraParcela"};
};

struct TnMapperCompradores : host::MapperBase {
  host::MappedField Codigoescrit{this, "Codigoescrit"};
  host::MappedField Codigovenda{this, "Codigovenda"};
  host::MappedField Codigopessoafin{this, "Codigopessoafin"};
  host::MappedField Nome{this, "Nome"};
  host::MappedField TipoInscFederal{this, "TipoInscFederal"};
  host::MappedField InscFederal{this, "InscFederal"};
  host::MappedField DsTipoLogradoro{this, "DsTipoLogradoro"};
  host::MappedField NomeLogradoro{this, "NomeLogradoro"};
  host::MappedField NomeBairro{this, "NomeBairro"};
  host::MappedField CEP{this, "CEP"};
  host::MappedField NomeMunicipio{this, "NomeMunicipio"};
  host::MappedField SiglaEstado{this, "SiglaEstado"};
  host::MappedField DsProfissao{this, "DsProfissao"};
  host::MappedField DsNacionalidade{this, "DsNacionalidade"};
  host::MappedField EstadoCivil{this, "EstadoCivil"};
  host::MappedField CodigoRegimeUniao{this, "CodigoRegimeUniao"};
  host::MappedField DsEstadoCivil{this, "DsEstadoCivil"};
  host::MappedField NomeConjuge{this, "NomeConjuge"};
  host::MappedField InscFederalConjuge{this, "InscFederalConjuge"};
  host::MappedField DsNacionalidadeConjuge{this, "DsNacionalidadeConjuge"};
  host::MappedField DsProfissaoConjuge{this, "DsProfissaoConjuge"};
  host::MappedField Participacao{this, "Participacao"};
  host::MappedField Valor{this, "Valor"};
};

struct TnMapperFiadores : host::MapperBase {
  host::MappedField CodigoEscrit{this, "CodigoEscrit"};
  host::MappedField CodigoVenda{this, "CodigoVenda"};
  host::MappedField Nome{this, "Nome"};
  host::MappedField InscFederal{this, "InscFederal"};
};

// The buyer's qualification: a married individual with the spouse, another
// individual with the marital status, a company, or empty for another kind.
std::string QualificacaoComprador(const TnMapperCompradores& m);

class TRptPurchaseSaleContract : public host::TnrwBaseDll {
 public:
  explicit TRptPurchaseSaleContract(host::TnrwReport* report) : TnrwBaseDll(report) {}

  std::string Versao() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;

 private:
  void AbrirImobiliaria();
  void PublicarComarca();
  void AbrirVendas();
  void VerificarPartes();
  void PublicarVenda();
  void PublicarPartes();

  report_common::TnMapperImovel* FMapperImovel = nullptr;
  report_common::TnMapperVendedores* FMapperVendedores = nullptr;
  TnMapperImobiliaria* FMapperImobiliaria = nullptr;
  TnMapperVenda* FMapperVenda = nullptr;
  TnMapperCompradores* FMapperCompradores = nullptr;
  TnMapperFiadores* FMapperFiadores = nullptr;
  host::TnClientDataSetPtr FCdsImobiliaria;
  host::TnClientDataSetPtr FCdsVendas;
  host::TnClientDataSetPtr FCdsImoveis;
  host::TnClientDataSetPtr FCdsVendedores;
  host::TnClientDataSetPtr FCdsCompradores;
  host::TnClientDataSetPtr FCdsFiadores;
  report_common::TParametrosContrato FPar;

  std::vector<report_common::TPartesContrato> FPartes;  // properties, sellers, buyers, guarantors
};

}  // namespace rpt_purchase_sale_contract
