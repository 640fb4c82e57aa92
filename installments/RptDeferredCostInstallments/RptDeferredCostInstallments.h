// RptDeferredCostInstallments: the deferred cost of the sales of one office
// over a period of settlement dates.
//
// A sale carries the deferred cost of its properties: the sale is debited
// with it, and each settlement of the buyer releases its share of it as a
// credit (the settlement times the sale's cost percentage, the percentage
// rounded to two decimals first, every amount and running balance rounded to
// the cent). Movements are grouped by customer (pTipoQuebra 0) or by
// development (1); each group opens with the balance carried from before the
// period and closes with its debit, credit and balance; the report ends with
// the same totals. Model 0 (analytic) prints every sale and settlement with
// its properties; model 1 (synthetic) one line per group.
//
// A sale whose properties lie in two developments belongs to each of them for
// its own properties' share: the share of the sale's value (by the value of
// each property within the sale, or by their number when the sale gives no
// values) and the deferred cost of those properties. Its settlements, and the
// opening sales and settlements, are shared the same way, so the sale is
// debited and credited once in all.
//
// What the layout receives:
//   column heads  8 (analytic), 24 (synthetic), under every page header
//   analytic      20 group title (pQuebra); 9 opening balance (R4…R9);
//                 13 a sale or settlement (R1…R9); 14 structure and property
//                 lines (R1); 15 group and report totals (pTotal, R1…R5)
//   synthetic     25 a group (pQuebraSintetico, R10…R13); 26 report totals
//                 (pTotal, R14…R16); pDescricao names the grouping
//   both          31 before the report totals
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_deferred_cost_installments {

// One sale of the office within one group: the properties of the sale that
// fall in the group, with their value and deferred cost, and those of the
// whole sale.
struct TMapperVendaQuebra : host::MapperBase {
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField DATAVENDA{this, "DATAVENDA"};
  host::MappedField VALORTOTALVENDA{this, "VALORTOTALVENDA"};
  host::MappedField VALORCUSTODIFERIDO{this, "VALORCUSTODIFERIDO"};
  host::MappedField VALORVENDAQUEBRA{this, "VALORVENDAQUEBRA"};
  host::MappedField IMOVEISQUEBRA{this, "IMOVEISQUEBRA"};
  host::MappedField VALORVENDAIMOVEIS{this, "VALORVENDAIMOVEIS"};
  host::MappedField IMOVEIS{this, "IMOVEIS"};
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField NOME{this, "NOME"};
};

// One settlement of an installment of the office.
struct TMapperBaixasParcelas : host::MapperBase {
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOPARCELA{this, "CODIGOPARCELA"};
  host::MappedField CODIGOBAIXA{this, "CODIGOBAIXA"};
  host::MappedField DATABAIXA{this, "DATABAIXA"};
  host::MappedField VALORBAIXA{this, "VALORBAIXA"};
  host::MappedField TIPOPROCESSO{this, "TIPOPROCESSO"};
  host::MappedField SEQPARCELA{this, "SEQPARCELA"};
  host::MappedField QTDPARCELA{this, "QTDPARCELA"};
  host::MappedField NUMEROPROCESSO{this, "NUMEROPROCESSO"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
};

// One property of a sale, with the group it falls in.
struct TMapperDadosImovel : host::MapperBase {
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CAMPOQUEBRA{this, "CAMPOQUEBRA"};
  host::MappedField DSIMOVEL{this, "DSIMOVEL"};
  host::MappedField DESCRESTRUTURA{this, "DESCRESTRUTURA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
};

class TRptDeferredCostInstallments : public host::TnrwBaseDll {
 public:
  explicit TRptDeferredCostInstallments(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  enum class TnModelo : unsigned char { moAnalitico = 0, moSintetico = 1 };
  enum class TnTipoQuebra : unsigned char { qePessoa = 0, qeEmpreend = 1 };

  // A sale within a group, as the movements and openings use it.
  struct TVendaQuebra {
    int codigoEscrit = 0, codigoVenda = 0, campoQuebra = 0;
    host::TDateTime dataVenda = 0;
    double parte = 1;            // the group's share of the sale
    double valorTotalVenda = 0;  // the group's share of the sale's value
    double valorCustoDiferido = 0;
    double percentualCusto = 0;  // rounded to two decimals
    std::string descricaoQuebra;
  };

  // A sale (debit) or a settlement (credit) of the period within a group.
  struct TMovimento {
    const TVendaQuebra* venda = nullptr;
    bool ehVenda = false;
    host::TDateTime data = 0;
    double base = 0;  // the group's share of the sale's value or of the settlement
    int codigoParcela = 0, codigoBaixa = 0;
    std::string descricaoParcela;
  };

  // What a group carries from before the period.
  struct TSaldoAnterior {
    double valorTotalVenda = 0, valorCustoDiferido = 0, valorBaixa = 0;
    bool temVendas = false;
  };

  void LerParametros();
  int LerEscolha(const std::string& nome, const std::string& mensagem);
  std::string CampoQuebra() const;
  std::string MontarFiltros(const std::string& colunaVenda, bool comPessoa) const;
  std::string MontarSQLVendas() const;
  std::string MontarSQLBaixas() const;
  std::string MontarSQLDadosImovel() const;
  void AbrirConsultas();
  void LerVendas();
  void LerBaixas();
  void PublicarCabecalho();
  void PercorrerMovimentos();
  void ImprimirTituloQuebra(const TMovimento& m);
  void ImprimirSaldoAnterior(const TMovimento& m);
  void ImprimirMovimento(const TMovimento& m);
  void ImprimirDadosImovel(const TMovimento& m);
  void ImprimirTotalQuebra();
  void ImprimirTotalGeral();
  void SomarValor(const TMovimento& m, double valor);
  static double ValorCustoMovimento(const TMovimento& m);
  std::string DescricaoTipoQuebra() const;

  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  void Publicar(const std::string& key, const std::string& text);
  bool Analitico() const { return FModeloDadoExibir == TnModelo::moAnalitico; }

  host::TnClientDataSetPtr FCdsVendas, FCdsBaixas, FCdsDadosImovel;
  host::TDateTime FDataInicial = 0, FDataFinal = 0;
  int FCodigoEscrit = 0;
  int FOldCampoQuebra = -1;
  TnModelo FModeloDadoExibir = TnModelo::moAnalitico;
  TnTipoQuebra FTipoQuebra = TnTipoQuebra::qePessoa;
  std::string FCodigoEmpreend, FCodigoPessoaFin, FCodigoVenda;
  double FTotalCreditoGeral = 0, FTotalDebitoGeral = 0;
  double FTotalCreditoQuebra = 0, FTotalDebitoQuebra = 0;
  double FSaldoQuebra = 0, FSaldoGeral = 0;

  // Sales by group, keyed by company and sale (several groups per sale).
  std::multimap<std::pair<int, int>, TVendaQuebra> FVendas;
  std::vector<TMovimento> FMovimentos;
  // Openings by company and group.
  std::map<std::pair<int, int>, TSaldoAnterior> FSaldosAnteriores;
};

}  // namespace rpt_deferred_cost_installments
