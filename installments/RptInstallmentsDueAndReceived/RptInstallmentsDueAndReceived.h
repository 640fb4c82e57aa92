// RptInstallmentsDueAndReceived: installments of property sales with their
// settlements (baixas), in three kinds (pTipoRel):
//   0  due: installments open or partly paid (status 1, 2) due in the due-date
//      window, with the balance and, optionally, an estimate of late interest,
//      fine and currency variation up to today;
//   1  received: settlements of installments (status 2, 3) in the receipt window;
//   2  due and received: installments (status 1, 2, 3) due in the due window or
//      settled in the receipt window, with every settlement and the balance.
// Model "1" (analytic) prints a line per installment or settlement with its
// person, development, observation, structure and property lines; model "2"
// (synthetic) one line per installment (kinds 0) or settlement (kinds 1, 2).
// Rows are grouped by paying person (pTipoQuebra 0), date (1: due date, the
// settlement date for kind 1) or development (2); a company is a level above
// the group, and pQuebraEmpresa 1 gives each company its own pages.
//
// Amounts are counted by identity, never by row: a sale of several properties
// repeats every installment and settlement once per property, and a sale whose
// properties lie in two developments shows its installments in both groups.
// A group counts an installment (amount, balance, other currency) and a
// settlement (principal, discount, charges, variation) once; the grand total
// counts each once in the whole report. Balances come from all the settlements
// of an installment, those outside the receipt window included: the balance
// after a settlement is the amount less it and every settlement before it
// (by settlement code), and an installment's balance is the amount less all.
//
// In kind 2 an installment is listed when it has no settlement, when a
// balance remains after its first listed settlement, or when that settlement
// falls in the receipt window (both dates included); otherwise it prints
// nothing at all, in both models.
//
// What the layout receives:
//   column heads  8 / 32 (kind 0, without / with charges), 12 (kind 1),
//                 16 (kind 2); synthetic 21, 24, 27; under every page header
//   group head    20 (pQuebra)
//   analytic      9 / 33, 13, 17 the line (R1…R16); 10 person and development
//                 lines (R12); 10, 14, 18 structure and property lines (R12);
//                 30 observation (pObsEntrada)
//   synthetic     22, 25, 28 (R1 person, R2, R3 amounts)
//   totals        11 / 34, 15, 19 (twice: amounts, then percentages) analytic;
//                 23, 26, 29 synthetic; pTotal "Totais:" or "Total Geral:";
//                 31 before the grand total
#pragma once

#include <compare>
#include <set>
#include <string>
#include <vector>

#include "common/CompanyHeader.h"
#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"
#include "host/services/domain.h"

namespace rpt_installments_due_and_received {

// One row of the main query: an installment (kind 0: with the sum of its
// settlements) or one settlement of it, for one property of the sale.
struct TMapperBaixasParcelas : host::MapperBase {
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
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
  host::MappedField NUMEROPROCESSO{this, "NUMEROPROCESSO"};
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
  host::MappedField SEQNEGOCIACAO{this, "SEQNEGOCIACAO"};
  host::MappedField TIPOACRESCIMO{this, "TIPOACRESCIMO"};
  host::MappedField JUROSACRESCIMO{this, "JUROSACRESCIMO"};
  host::MappedField MULTAACRESCIMO{this, "MULTAACRESCIMO"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField CODIGOMOEDAPARC{this, "CODIGOMOEDAPARC"};
  host::MappedField VALORCOTACAOMOEDAPARC{this, "VALORCOTACAOMOEDAPARC"};
  host::MappedField VALORCOTACAOMOEDAGERACAO{this, "VALORCOTACAOMOEDAGERACAO"};
  host::MappedField VALORULTIMACOTACAOMOEDA{this, "VALORULTIMACOTACAOMOEDA"};
  host::MappedField TIPOPARCELAMENTO{this, "TIPOPARCELAMENTO"};
  host::MappedField VALORVARIACAOMOEDA{this, "VALORVARIACAOMOEDA"};
  host::MappedField NUMERODECIMAL{this, "NUMERODECIMAL"};
  // Settled before this settlement (by settlement code), and settled in all.
  host::MappedField VALORBAIXAANTERIOR{this, "VALORBAIXAANTERIOR"};
  host::MappedField VALORBAIXATOTAL{this, "VALORBAIXATOTAL"};
};

// One installment: company, sale, installment (two offices reuse sale codes).
struct TChaveRelat {
  int CODIGOESCRIT = 0;
  int CODIGOVENDA = 0;
  int CODIGOPARCELA = 0;
  auto operator<=>(const TChaveRelat&) const = default;
};

// One settlement of an installment.
struct TChaveBaixa {
  TChaveRelat parcela;
  int CODIGOBAIXA = 0;
  auto operator<=>(const TChaveBaixa&) const = default;
};

// The group and the grand totals share one shape.
struct TTotais {
  double valorParcela = 0;
  double recebido = 0;
  double desconto = 0;
  double acrescimoContratual = 0;
  double juroMulta = 0;
  double totalRecebido = 0;
  double totalAReceber = 0;
  double valorOutraMoeda = 0;
  double variacaoMoeda = 0;
  double juroCalculado = 0;
  double multaCalculada = 0;
  double saldoCalculado = 0;
};

class TRptInstallmentsDueAndReceived : public host::TnrwBaseDll {
 public:
  explicit TRptInstallmentsDueAndReceived(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  // Form rules: the receipt window for kinds 1 and 2, the due window for 0
  // and 2; pCodImovel only next to a paying person; pExibirObs for the
  // analytic model; pExibirJuroMulta for the analytic model of kind 0.
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  // The rows of one installment within one group: its settlements in order,
  // each with the rows of its properties.
  struct TParcela {
    std::vector<std::vector<int>> baixas;  // record numbers
  };

  void LerParametros();
  int LerInteiroObrigatorio(const std::string& nome, int maximo, const std::string& mensagem);
  void ValidarParametros();
  void HabilitarJuroMulta(int modelo, int tipo);
  std::string MontarSQL() const;
  std::string JuncaoBaixas() const;
  std::string CondicaoDatas() const;
  std::string CampoQuebra() const;
  std::string MontarOrdenacao() const;
  void AbrirConsulta();
  void LerTaxasPadrao();
  void PublicarTitulo();

  // The walk.
  TParcela LerParcela();
  void VerificarQuebraEmpresa();
  void VerificarQuebraGrupo();
  bool ParcelaImpressa(const TParcela& parcela);
  void ImprimirParcela(const TParcela& parcela);
  void AbrirGrupo();
  void ImprimirCabecalhoGrupo();
  void ImprimirLinhaAnalitica(const TParcela& parcela);
  void ImprimirLinhaSintetica(const TParcela& parcela);
  void PublicarColunasComuns();
  void PublicarBaixa();
  void EstimarAtraso();
  void ImprimirLinhasFinais(const std::vector<int>& imoveis);
  void ImprimirObservacao();
  void ImprimirEstruturaImovel();
  std::string DescricaoImovel();
  std::string DescricaoPessoa();
  std::string DescricaoEmpreendimento(const std::string& prefixo);
  std::string CalcularValorOutraMoeda();
  double ValorOutraMoeda();
  double SaldoAposBaixa();
  double SaldoParcela();
  double TotalRecebidoBaixa();

  // Totals.
  void ContarParcela();
  void ContarBaixa();
  void ImprimirTotalGrupo();
  void ImprimirTotalGeral();
  void PublicarTotais(const TTotais& t, bool geral);
  void ImprimirPercentuais(const TTotais& t, bool geral);

  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  void Publicar(const std::string& key, const std::string& text);
  TMapperBaixasParcelas& Linha() { return *FMapperBaixasParcelas; }
  TChaveRelat ChaveParcela();
  bool Analitico() const { return FParModelo == "1"; }

  host::TnClientDataSetPtr FCdsBaixasParcelas;
  TMapperBaixasParcelas* FMapperBaixasParcelas = nullptr;
  host::TDateTime FParDataInicialRec = 0, FParDataFinalRec = 0;
  host::TDateTime FParDataInicialVenc = 0, FParDataFinalVenc = 0;
  int FParTipoRel = 0;
  int FParTipoQuebra = 0;
  int FOldCodigoEscrit = 0;
  int FRegistro = 0, FTotalRegistro = 0;
  std::string FCodigoEmpreend;
  std::string FParCodigoPessoa;
  std::string FParCodigoImovel;
  std::string FParModelo;
  std::string FValorCampoQuebraAnt;
  std::string FCodigoProprietario;
  std::string FCodigoParcela;
  std::string FParCodigoEscrit;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  bool FExibirJuroMulta = false;
  bool FExibirObs = false;
  double FTaxaPadraoJuro = 0, FTaxapadraoMulta = 0;
  host::TnVenVariacaoMoeda FCalcularVariacaoMoeda;
  report_common::TCabecalhoEmpresa FCabecalhoEmpresa;

  TTotais FTotalGrupo, FTotalGeral;
  // Whether the current group has printed its header (and so closes with its
  // total), and whether anything was printed at all.
  bool FGrupoAberto = false;
  bool FImprimiuLinhas = false;
  // Whether FValorCampoQuebraAnt holds the key of the current company's group.
  bool FChaveDefinida = false;
  // The estimate of the current installment (kind 0 with charges), else zeros.
  struct TAtraso {
    double juro = 0, multa = 0, variacao = 0, saldo = 0;
  } FAtraso;
  // What the current group and the whole report have counted.
  std::set<TChaveRelat> FParcelasGrupo, FParcelasGeral;
  std::set<TChaveBaixa> FBaixasGrupo, FBaixasGeral;
};

}  // namespace rpt_installments_due_and_received
