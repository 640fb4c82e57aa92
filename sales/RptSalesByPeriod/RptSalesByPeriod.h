// RptSalesByPeriod: the property sales whose sale date lies in a period.
//
// Three forms, picked by pTipoRelatorio: "1" synthetic (per group, one line
// per run of sales of one sale type with count, sale values and commissions,
// a subtotal per block), "2" analytic (one row per sale with its properties,
// buyers, sellers and payment kinds, totals per group and overall), "3" the
// buyers listing (one row per sale, its buyers below it). A text that holds 2
// and is neither "1" nor "2" ("1;2") prints each synthetic block before the
// analytic part it sums up. pOrdenar groups by sale date (0), sale type (1),
// development (3) or not at all (2); pQuebraEmpresa 1 starts a page, with its
// own header, for every company.
//
// Counting rules the totals keep:
//   - a sale is counted once in the grand totals and once in each synthetic
//     block, however many properties it has (with the development grouping a
//     sale in two developments is shown, and counted, in both groups);
//   - with the company break every company change closes the group and ends
//     the page once; the synthetic block then sums one company;
//   - the sale value in its currency (R10) is left empty when the sale has no
//     quotation (null or 0).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/CompanyHeader.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_sales_by_period {

// Which sales to show (pExibirVenda).
enum TnTipoVendaExibir : std::uint8_t { veTodas = 0, veAtiva = 1, veCancelada = 2 };

// One line of a synthetic block: a run of sales of one sale type.
struct TLinhaSintetico {
  std::string TipoVenda;
  int Qtde = 0;
  double ValorVenda = 0;
  double ValorComissao = 0;
  int CodigoEscrit = 0;  // company of the last row counted into the line
};
using TLinhaSinteticoArray = std::vector<TLinhaSintetico>;

using TnStringArray = std::vector<std::string>;

// The sales query; the columns after DATACANCELAMENTO are absent from the
// buyers listing's query, save CODIGOESCRIT.
struct TMapperRel : host::MapperBase {
  host::MappedField QUEBRA{this, "QUEBRA"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField DATAVENDA{this, "DATAVENDA"};
  host::MappedField TIPOVENDA{this, "TIPOVENDA"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField ADESAORET{this, "ADESAORET"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField NRENDERECO{this, "NRENDERECO"};
  host::MappedField DESCRESTRUTURA{this, "DESCRESTRUTURA"};
  host::MappedField COMPLEMENTO{this, "COMPLEMENTO"};
  host::MappedField ENDERECO2{this, "ENDERECO2"};
  host::MappedField ENDERECO1{this, "ENDERECO1"};
  host::MappedField VALORTOTALVENDA{this, "VALORTOTALVENDA"};
  host::MappedField VALORTOTALCOMISSAO{this, "VALORTOTALCOMISSAO"};
  host::MappedField NOMEMOEDA{this, "NOMEMOEDA"};
  host::MappedField CODIGOMOEDA{this, "CODIGOMOEDA"};
  host::MappedField VALORCOTACAOMOEDA{this, "VALORCOTACAOMOEDA"};
  host::MappedField NOMEEMPRESA{this, "NOMEEMPRESA"};
  host::MappedField INSCRFEDERALEMPRESA{this, "INSCRFEDERALEMPRESA"};
  host::MappedField CODIGOPESSOAPROPRIETARIO{this, "CODIGOPESSOAPROPRIETARIO"};
  host::MappedField NOMEPESSOAPROPRIETARIO{this, "NOMEPESSOAPROPRIETARIO"};
  host::MappedField COMPLIMOVEL{this, "COMPLIMOVEL"};
  host::MappedField REGMATRICULA{this, "REGMATRICULA"};
  host::MappedField IPTUCODIGO{this, "IPTUCODIGO"};
  host::MappedField TIPOSPARCELA{this, "TIPOSPARCELA"};
  host::MappedField DATACANCELAMENTO{this, "DATACANCELAMENTO"};
  host::MappedField CODIGOESCRIT{this, "CODIGOESCRIT"};
};

// The persons query: buyers ("Compr.") and, but in the buyers listing, sellers ("Vend.").
struct TnMapperPes : host::MapperBase {
  host::MappedField CodigoVenda{this, "CODIGOVENDA"};
  host::MappedField CodigoPessoaFin{this, "CODIGOPESSOAFIN"};
  host::MappedField TipoPessoa{this, "TIPOPESSOA"};
  host::MappedField Nome{this, "NOME"};
  host::MappedField CodigoEscrit{this, "CODIGOESCRIT"};
};

class TRptSalesByPeriod : public host::TnrwBaseDll {
 public:
  explicit TRptSalesByPeriod(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;
  void DepoisConfigurar(host::TObject* parent) override;

 private:
  void ImprimirCabecalhoColunas(host::TObject* sender, int section);
  void LerParametros();
  std::string ExpressaoQuebra() const;
  std::string MontarSQL() const;
  void AbrirConsultas();
  void PublicarEmpresa(int codigo_escrit);
  void QuebrarPaginaEmpresa(int codigo_escrit);
  void ZerarTotais();
  void ImprimirAnaliticoSintetico();
  void ImprimirSintetico(bool blocos_data);
  TLinhaSinteticoArray MontarLinhasSintetico(bool parar_na_quebra, bool parar_na_empresa = true);
  static TLinhaSintetico SomarLinhasSintetico(const TLinhaSinteticoArray& linhas);
  void ImprimirTotalGeralSintetico();
  void ImprimirVenda();
  void ImprimirDetalhesImovel();
  std::string MontarEndereco();
  void ImprimirPessoasVenda(int codigo_escrit, int codigo_venda);
  void ImprimirFormasPagamento(const std::string& tipos);
  void SomarTotaisGrupo();
  void SomarTotaisGerais();
  void ImprimirTotalGrupo();
  void ImprimirTotalGeral();
  void ImprimirCompradores();
  void ImprimirDescricaoQuebra();
  void ImprimirTotalQuebraCompradores();
  void ImprimirTotalGeralCompradores();
  void PublicarTotaisCompradores(const std::string& rotulo, int quantidade, double venda, double comissao);
  void Publicar(const std::string& key, const std::string& text);
  void Secao(int section);
  TMapperRel& Venda() { return *FMapVenda; }

  int FTipoImprimindo = 0;
  int FTotalGeralQtde = 0;
  int FTotalQuebraQtde = 0;
  int FOrdenar = 0;
  int FOldCodigoEscritDataVenda = 0;
  host::TDateTime FParDataInicial = 0;
  host::TDateTime FParDataFinal = 0;
  TnTipoVendaExibir FParExibirVenda = veTodas;
  report_common::TnTipoQuebraRelatorio FQuebraEmpresa = 0;
  std::string FParCodigoEmpreend;
  std::string FParTipoRelatorio;
  std::string FParTipoOperacao;
  std::string FParCodigoImovelIncl;
  std::string FParCodigoPessoaProprietarioIncl;
  std::string FParCodigoPessoaCompradorIncl;
  std::string FParCodigoPessoaVendedorIncl;
  std::string FParCodigoPessoaAngariadorIncl;
  std::string FParCodigoEscrit;
  host::TnClientDataSetPtr FCdsPessoa;
  host::TnClientDataSetPtr FCdsVenda;
  TnMapperPes* FMapPessoa = nullptr;  // owned by FCdsPessoa
  TMapperRel* FMapVenda = nullptr;    // owned by FCdsVenda
  double FTotalQuebraVenda = 0;
  double FTotalQuebraComissao = 0;
  double FTotalGeralVenda = 0;
  double FTotalGeralComissao = 0;
  TnStringArray FVendasComMoedaSemCotacao;

  report_common::TCabecalhoEmpresa FCabecalhoEmpresa;
  int FCodigoEscritPagina = 0;                   // company whose header the current page shows
  std::set<std::pair<int, int>> FVendasContadas;  // (company, sale) already in the grand totals
};

}  // namespace rpt_sales_by_period
