// RptPromissoryNote: promissory notes the application has already issued,
// each in pQtdVias copies (at least one), optionally a page per copy.
//
// Two kinds of notes (pTipoPromissoria, any other value refused; always 1 in
// the financial module '3'):
//   0  notes of sale installments: the note's number reads "0003/12" (with
//      the highest note number of the sale), and up to seven lines describe
//      the sale's development and properties;
//   1  notes of accounts receivable: the installment's history is the only
//      line.
// Notes print in sale (or account) order, then by note number.
//
// What the layout receives for every copy:
//   8 (a note without guarantors) or 9 (with guarantors):
//     pCodigoNotaPromissoria, pDataVenc, pValor, pDataVencStr (the due date
//     in words), pValorStrLinha1 and pValorStrLinha2 (the amount in words,
//     each line padded with " *" so that nothing can be written after it),
//     pNomeEscrit, pInscrFedEscrit, pMunicUFEscrit (the issuer: the office),
//     pNomePessoa, pInscrFedPessoa, pEnderPessoa, pMunicUFPessoa (the
//     debtor), pLinha1-7 with their ruled lines ObjLinha1-7 (AObjLinha1-7 in
//     section 9) shown where a line has text
//   9 also: pFiador1-2 and pEnderFiador2-2 (at most two guarantors per note;
//     a single one blanks the second's texts), the objects linhaFiador2,
//     etqFiadores, etqDadoFiador2, etqAssinaturaFiador2, pEnderFiador2 shown
//     for two guarantors and etqFiador for one.
// An amount whose words need more than the note's two lines is refused before
// anything is printed.
#pragma once

#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_promissory_note {

struct TnMapperPromissoria : host::MapperBase {
  host::MappedField CodigoNotaPromissoria{this, "CodigoNotaPromissoria"};
  host::MappedField NumeroNotaPromissoria{this, "NumeroNotaPromissoria"};
  host::MappedField MaiorPromissoria{this, "MaiorPromissoria"};
  host::MappedField DataVencimento{this, "DataVencimento"};
  host::MappedField ValorPromissoria{this, "ValorPromissoria"};
  host::MappedField NomeEscrit{this, "NomeEscrit"};
  host::MappedField InscrFedEscrit{this, "InscrFedEscrit"};
  host::MappedField MunicUFEscrit{this, "MunicUFEscrit"};
  host::MappedField MunicUFPp{this, "MunicUFPp"};
  host::MappedField EnderecoPp{this, "EnderecoPp"};
  host::MappedField NomePessoa{this, "NomePessoa"};
  host::MappedField InscrFedPessoa{this, "InscrFedPessoa"};
  host::MappedField CampoCodigo{this, "CampoCodigo"};
  host::MappedField HISTORICOREC{this, "HISTORICOREC"};
};

struct TnMapperImovel : host::MapperBase {
  host::MappedField CodigoImovel{this, "CodigoImovel"};
  host::MappedField NrEndereco{this, "NrEndereco"};
  host::MappedField Complemento{this, "Complemento"};
  host::MappedField DescrEstrutura{this, "DescrEstrutura"};
  host::MappedField CodigoEmpreend{this, "CodigoEmpreend"};
  host::MappedField NomeEmpre{this, "NomeEmpre"};
};

struct TnMapperFiador : host::MapperBase {
  host::MappedField CampoCodigo{this, "CampoCodigo"};
  host::MappedField CodigoPessoafin{this, "CodigoPessoafin"};
  host::MappedField InscFederal{this, "InscFederal"};
  host::MappedField Nome{this, "Nome"};
  host::MappedField NomeLogradoro{this, "NomeLogradoro"};
  host::MappedField NrEndereco{this, "NrEndereco"};
  host::MappedField MunipEstado{this, "MunipEstado"};
  host::MappedField DSTipoLogradoro{this, "DSTipoLogradoro"};
};

class TRptPromissoryNote : public host::TnrwBaseDll {
 public:
  explicit TRptPromissoryNote(host::TnrwReport* report) : TnrwBaseDll(report) {}

  std::string Versao() override;
  void ImprimirInterno() override;
  void AntesConfigurar(host::TObject* parent) override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;

 private:
  void LerParametros();
  std::string MontarWhere() const;
  void AbrirConsultas();
  void VerificarValores();
  std::vector<std::string> ValorPorExtensoLinhas() const;
  void ImprimirNota();
  void PreencherLinhasImoveis();
  void ImprimirFiadores();

  int FQtdVia = 1;
  int FCodigoEscrit = 0;
  int FCodigoReceberCab = 0;
  host::TDateTime FDataVencIni = 0;
  host::TDateTime FDataVencFim = 0;
  std::string FCodigoVenda;
  std::string FCodigoPessoaFin;
  bool FQuebraPagNota = false;
  host::TnClientDataSetPtr FCdsImovel;
  host::TnClientDataSetPtr FCdsFiador;
  host::TnClientDataSetPtr FCdsPromissoria;
  TnMapperFiador* FFiador = nullptr;
  TnMapperImovel* FImovel = nullptr;
  TnMapperPromissoria* FPromissoria = nullptr;
  int FTipoPromissoria = 0;
};

}  // namespace rpt_promissory_note
