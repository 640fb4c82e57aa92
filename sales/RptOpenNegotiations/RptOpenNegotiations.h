// RptOpenNegotiations: the negotiations still in progress, the registered
// interests (a person wanting to buy or rent) without a conclusion date.
//
// The interest listing shows per interest the person, the kind (sale or
// rental), the handling user, the wanted price range, rooms, garages, area and
// property types; each group closes with the sums of the price ranges and the
// report with the sums over all interests. With pImprimirPropostas 1 it shows
// instead every proposal recorded against an open interest: the property with
// its address and responsible owner, the values proposed by both sides, the
// observation and the interested person's phone and e-mail.
//
// pTipoQuebra groups by kind of negotiation (0, rentals first), by handling
// user (1) or not at all (2); every new group starts a page. pTipoInteresse
// chooses the kinds: 0 sales, 1 rentals. Other groupings, and kinds naming
// neither, are refused before anything is queried.
//
// A proposal's property shows one responsible owner, the lowest code among
// the owners of that property in its own company.
#pragma once

#include <string>
#include <vector>

#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_open_negotiations {

// The main query: one row per open interest, or per proposal of one.
struct TMapperNegociacoesAndamento : host::MapperBase {
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField INTERESSE{this, "INTERESSE"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField NOMEPESSOA{this, "NOMEPESSOA"};
  host::MappedField TIPONEGOCIACAOCH{this, "TIPONEGOCIACAOCH"};
  host::MappedField CODIGOUSUARIO{this, "CODIGOUSUARIO"};
  host::MappedField NOMEUSUARIO{this, "NOMEUSUARIO"};
  host::MappedField VALORDE{this, "VALORDE"};
  host::MappedField VALORATE{this, "VALORATE"};
  host::MappedField QTDQUARTOSDE{this, "QTDQUARTOSDE"};
  host::MappedField QTDQUARTOSATE{this, "QTDQUARTOSATE"};
  host::MappedField QTDGARAGEMDE{this, "QTDGARAGEMDE"};
  host::MappedField QTDGARAGEMATE{this, "QTDGARAGEMATE"};
  host::MappedField AREADE{this, "AREADE"};
  host::MappedField AREAATE{this, "AREAATE"};
  host::MappedField VLRPROPOSTACOMPRALOC{this, "VLRPROPOSTACOMPRALOC"};
  host::MappedField VLRPROPOSTAPROPR{this, "VLRPROPOSTAPROPR"};
  host::MappedField OBSERVACAO{this, "OBSERVACAO"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField ENDERLOGRADIMOVEL{this, "ENDERLOGRADIMOVEL"};
  host::MappedField ENDERNUMEROIMOVEL{this, "ENDERNUMEROIMOVEL"};
  host::MappedField CIDADEESTADOIMOVEL{this, "CIDADEESTADOIMOVEL"};
  host::MappedField COMPLEMENTOENDER{this, "COMPLEMENTOENDER"};
  host::MappedField COMPLEMENTOIMOVEL{this, "COMPLEMENTOIMOVEL"};
  host::MappedField NEGOCIACAO{this, "NEGOCIACAO"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField CODIGOPESSOAFINPROP{this, "CODIGOPESSOAFINPROP"};
  host::MappedField NOMEPROPRIETARIO{this, "NOMEPROPRIETARIO"};
  host::MappedField TELEFONEINTERESSADO{this, "TELEFONEINTERESSADO"};
  host::MappedField EMAILINTERESSADO{this, "EMAILINTERESSADO"};
};

// The wanted property types of the listed interests.
struct TMapperTipoImovel : host::MapperBase {
  host::MappedField CODIGOINTERESSADO{this, "CODIGOINTERESSADO"};
  host::MappedField CODIGOTPIMOVEL{this, "CODIGOTPIMOVEL"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
};

class TRptOpenNegotiations : public host::TnrwBaseDll {
 public:
  explicit TRptOpenNegotiations(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

  // Prints the proposal of the current row.
  void ImprimirProposta();

 private:
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  void LerParametros();
  std::string ExpressaoQuebra() const;
  std::string ListaTiposInteresse() const;
  std::string Ordenacao() const;
  std::string JuncoesPropostas() const;
  std::string Condicoes() const;
  std::string MontarSQL() const;
  void AbrirConsultas();
  void PublicarCabecalho();
  void ImprimirCabecalhoGrupo();
  std::string DescricaoTipoInteresse();
  std::string DescricaoTiposImovel();
  void ImprimirInteresse();
  void SomarTotais();
  void ImprimirTotalGrupo();
  void ImprimirTotalGeral();
  void Publicar(const std::string& key, const std::string& text);

  host::TnClientDataSetPtr FCdsEmpresa;
  host::TnClientDataSetPtr FCdsTipoImovel;
  host::TnClientDataSetPtr FCdsNegociacoesAndamento;
  TMapperNegociacoesAndamento* FMapperNegociacoesAndamento = nullptr;  // owned by its data set
  TMapperTipoImovel* FMapperTipoImovel = nullptr;                      // owned by its data set
  int FParCodigoEscrit = 0;
  int FParTipoQuebra = 0;
  std::string FParCodigoPessoaFinPropIncl;
  std::string FParCodigoPessoaAngariador;
  std::string FParCodigoPessoaInteressada;
  std::string FParTipoInteresse;
  bool FParImprimirPropostas = false;
  double FTotalValorDe = 0;
  double FTotalValorAte = 0;
  double FTotalPeriodoValorDe = 0;
  double FTotalPeriodoValorAte = 0;
};

}  // namespace rpt_open_negotiations
