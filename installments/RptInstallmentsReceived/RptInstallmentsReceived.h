// RptInstallmentsReceived: the settlements (baixas) of sale installments of
// one office in a settlement-date window.
//
// Per settlement: the sale, the property's responsible owner, the
// installment's kind, number and count, its status and due date, the
// settlement date and the amounts settled (principal, discount, interest plus
// fine, contractual addition, total received). Model "1" (analytic) prints a
// line per settlement with its development, structure and property lines and,
// optionally, the down-payment observation; model "2" (synthetic) a line per
// paying person with the sum received. Rows are grouped by paying person
// (pTipoQuebra 0) or by settlement date (1), with group and grand totals.
//
// A sale of several properties repeats each settlement once per property: the
// settlement is printed and counted once, its further rows add only their
// property lines. An installment settled twice counts its amount once in each
// total.
//
// What the layout receives:
//   column heads  8 (analytic, by person), 10 (analytic, by date),
//                 15 (synthetic), under every page header
//   group heads   13 (pCodigoPessoaExibir, pDescPessoa), 14 (pDataRecebimento)
//   analytic      9 / 11 the settlement (R1…R11, R13); 12 development,
//                 structure and property lines (R12); 17 observation (pObsEntrada)
//   synthetic     16 the person (pCodigoPessoaExibir, pDescPessoa, R11)
//   totals        18 group, 19 grand total (R7…R11, R13)
#pragma once

#include <compare>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_installments_received {

// One settlement of an installment, for one property of the sale.
struct TMapperBaixasParcelas : host::MapperBase {
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField DSIMOVEL{this, "DSIMOVEL"};
  host::MappedField CODIGOPROPRIETARIO{this, "CODIGOPROPRIETARIO"};
  host::MappedField NOMEPROPRIETARIO{this, "NOMEPROPRIETARIO"};
  host::MappedField CODIGOPARCELA{this, "CODIGOPARCELA"};
  host::MappedField QTDPARCELA{this, "QTDPARCELA"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField OBSERVENTRADA{this, "OBSERVENTRADA"};
  host::MappedField NOME{this, "NOME"};
  host::MappedField SITUACAO{this, "SITUACAO"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField TIPOPROCESSO{this, "TIPOPROCESSO"};
  host::MappedField VALOR{this, "VALOR"};
  host::MappedField VALORBAIXA{this, "VALORBAIXA"};
  host::MappedField DATABAIXA{this, "DATABAIXA"};
  host::MappedField VALORDESCONTO{this, "VALORDESCONTO"};
  host::MappedField VALORJURO{this, "VALORJURO"};
  host::MappedField VALORMULTA{this, "VALORMULTA"};
  host::MappedField VALORACRESCIMOCONTRATUAL{this, "VALORACRESCIMOCONTRATUAL"};
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField DESCRESTRUTURA{this, "DESCRESTRUTURA"};
};

// One settlement: company, sale, installment, settlement.
struct TChaveBaixa {
  int CODIGOESCRIT = 0, CODIGOVENDA = 0, CODIGOPARCELA = 0, CODIGOBAIXA = 0;
  auto operator<=>(const TChaveBaixa&) const = default;
};

struct TTotais {
  double valorParcela = 0, recebido = 0, desconto = 0, acrescimoContratual = 0, juroMulta = 0, totalRecebido = 0;
};

class TRptInstallmentsReceived : public host::TnrwBaseDll {
 public:
  explicit TRptInstallmentsReceived(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  // Form rules: pCodImovel only next to a paying person; pExibirObs only (and
  // then required) for the analytic model.
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  void LerParametros();
  std::string MontarSQL() const;
  void PublicarTitulo();
  void PublicarEmpresa();

  void ImprimirCabecalhoGrupo();
  void ImprimirLinha();
  void ImprimirRepeticao();
  void ImprimirImovel();
  void ImprimirObservacao();
  void FecharLinhaPessoa();
  void SomarTotaisGrupo();
  void ImprimirTotal(const TTotais& t, int secao);
  std::string DescricaoImovel();
  TChaveBaixa Chave();
  double JuroMulta();
  double TotalRecebido();

  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  void Publicar(const std::string& key, const std::string& text);
  TMapperBaixasParcelas& Linha() { return *FMapperBaixasParcelas; }
  bool Analitico() const { return FParModelo == "1"; }

  host::TnClientDataSetPtr FCdsBaixasParcelas;
  TMapperBaixasParcelas* FMapperBaixasParcelas = nullptr;
  host::TDateTime FParDataInicial = 0, FParDataFinal = 0;
  int FParCodigoEscrit = 0;
  int FParTipoQuebra = 0;
  std::string FParCodigoPessoa, FParCodigoImovel, FCodigoProprietario, FCodigoParcela;
  std::string FParModelo;
  std::string FValorCampoQuebraAnt;
  bool FExibirObs = false;
  TTotais FTotalGrupo, FTotalGeral;
  double FSomatorio = 0;
  // The identity of the previous row; "same settlement" compares all of it.
  TChaveBaixa FChaveAnterior;
  bool FHaAnterior = false;
  // Installments whose amount the group and the report have counted.
  std::set<std::tuple<int, int, int>> FParcelasGrupo, FParcelasGeral;
};

}  // namespace rpt_installments_received
