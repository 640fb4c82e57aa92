// RptSalesByLister: the sales of one company in a period of sale dates that
// earned a commission to a listing agent (the person of a commission payable),
// cancelled sales left out; restricted by listing agent, by responsible owner
// of a property and by buyer.
//
// pModelo chooses the parts, in this order: 1 the synthetic part (one line per
// listing agent: number of sales, their total value and total commission), 2
// the analytic part (per listing agent each sale with its responsible seller,
// currency and values, followed by its properties). Both parts list the same
// sales: a sale counts once per listing agent, however many commission
// installments and properties it has.
//
// Agents sort by name and then by code, so two agents of one name stay two
// lines. A sale with several responsible sellers shows the lowest code. The
// sale value in its currency is empty when the sale has no usable quotation.
#pragma once

#include <string>
#include <vector>

#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_sales_by_lister {

// The synthetic query: one row per listing agent and sale, with the sale's values.
struct TnMapVendasAng : host::MapperBase {
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField NOME{this, "NOME"};
  host::MappedField VALORTOTALVENDA{this, "VALORTOTALVENDA"};
  host::MappedField VALORTOTALCOMISSAO{this, "VALORTOTALCOMISSAO"};
};

// The analytic query: one row per listing agent, sale and property.
struct TnMapperVenda : host::MapperBase {
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField Nome{this, "NOME"};
  host::MappedField DataVenda{this, "DATAVENDA"};
  host::MappedField CodigoVenda{this, "CODIGOVENDA"};
  host::MappedField TipoVenda{this, "TIPOVENDA"};
  host::MappedField CodigoMoeda{this, "CODIGOMOEDA"};
  host::MappedField NomeMoeda{this, "NOMEMOEDA"};
  host::MappedField ValorCotacaoMoeda{this, "VALORCOTACAOMOEDA"};
  host::MappedField ValorTotalVenda{this, "VALORTOTALVENDA"};
  host::MappedField ValorTotalComissao{this, "VALORTOTALCOMISSAO"};
  host::MappedField CodigoProp{this, "CODIGOPROP"};
  host::MappedField NomeProp{this, "NOMEPROP"};
  host::MappedField CodigoImovel{this, "CODIGOIMOVEL"};
  host::MappedField DsTpImovel{this, "DSTPIMOVEL"};
  host::MappedField Endereco1{this, "ENDERECO1"};
  host::MappedField NrEndereco{this, "NRENDERECO"};
  host::MappedField ComplEnd{this, "COMPLEND"};
  host::MappedField ComplImo{this, "COMPLIMO"};
  host::MappedField Endereco2{this, "ENDERECO2"};
};

class TRptSalesByLister : public host::TnrwBaseDll {
 public:
  explicit TRptSalesByLister(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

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
  std::string MontarFiltros() const;
  host::Variant ParametrosConsulta() const;
  void ImprimirSintetico();
  void SomarTotaisAngariador();
  void ImprimirAngariador();
  void ImprimirAnalitico();
  void ImprimirVenda();
  void ImprimirImovel();
  void MostrarMensagens();
  void Publicar(const std::string& key, const std::string& text);

  std::vector<std::string> FListMsg;  // messages shown at the end of the run
  double FTotalVenda = 0;
  double FTotalComissao = 0;
  int FQuantidade = 0;  // sales of the current listing agent
  host::TDateTime FDataVendaIni = 0;
  host::TDateTime FDataVendaFim = 0;
  std::string FOldNomePessoa;
  std::string FProprietario;
  std::string FComprador;
  std::string FAngariador;
  std::string FModelo;
  int FOldCodigoPessoa = 0;
  int FCodigoEscrit = 0;
  TnMapVendasAng* FMapVendasAng = nullptr;  // owned by FCdsSintetico
  TnMapperVenda* FMapVenda = nullptr;       // owned by FCdsAnalitico
  host::TnClientDataSetPtr FCdsAnalitico;   // set only while the analytic part runs
  host::TnClientDataSetPtr FCdsSintetico;   // set only while the synthetic part runs
};

}  // namespace rpt_sales_by_lister
