// RptInstallmentsDue: installments receivable of one office in a due-date
// window.
//
// Per installment still open or partly paid: the sale, the paying person, the
// property and its responsible owner, kind, number and count, status, due date,
// amount and the balance still to receive (amount less everything settled).
// Model "1" (analytic) prints every installment with its detail lines; model
// "2" (synthetic) prints one line per paying person with the sum of balances.
// Rows are grouped by paying person (pOrdenar 0) or by due date (1); any other
// grouping keeps the query order, prints no group headers and one total.
//
// What the layout receives:
//   page header   pNomeEmpresa, pInscrFederal, pTituloRelatorio
//   column heads  8 (analytic, by person), 11 (analytic, by due date),
//                 15 (synthetic), printed under every page header
//   group heads   9 (person: pCodigoPessoaPag, pNomePessoaPag),
//                 12 (due date: pDataVencimento)
//   analytic      10 / 13 installment line, once per installment;
//                 20 development, 21 structure, 14 property and owner, once
//                 per row (a sale of two properties gives two rows);
//                 17 down-payment observation (pObsEntrada)
//   synthetic     16 person line (pValorReceber = the person's balance)
//   totals        18 group, 19 grand total (pTotalParcela, pTotalReceber)
//
// An installment that comes on several rows (several properties of the sale,
// several responsible owners) is counted once in every total. Totals add the
// amounts in reais even when a converted sale shows its line in its currency.
#pragma once

#include <string>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_installments_due {

// One installment row of the main query (a row per installment and property
// and responsible owner).
struct TMapParRec : host::MapperBase {
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField CODIGOPROPRIETARIO{this, "CODIGOPROPRIETARIO"};
  host::MappedField NOMEPROPRIETARIO{this, "NOMEPROPRIETARIO"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField DSIMOVEL{this, "DSIMOVEL"};
  host::MappedField CODIGOPARCELA{this, "CODIGOPARCELA"};
  host::MappedField QTDREFORCO{this, "QTDREFORCO"};
  host::MappedField QTDPARCELA{this, "QTDPARCELA"};
  host::MappedField ENTRADAQTDPARCELAS{this, "ENTRADAQTDPARCELAS"};
  host::MappedField REFORCOQTDPARCELAS{this, "REFORCOQTDPARCELAS"};
  host::MappedField PARCQTDPARCELAS{this, "PARCQTDPARCELAS"};
  host::MappedField CHAVEQTDPARCELAS{this, "CHAVEQTDPARCELAS"};
  host::MappedField FINANCQTDPARCELAS{this, "FINANCQTDPARCELAS"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField OBSERVENTRADA{this, "OBSERVENTRADA"};
  host::MappedField NOME{this, "NOME"};
  host::MappedField SITUACAO{this, "SITUACAO"};
  host::MappedField DATAVENCIMENTO{this, "DATAVENCIMENTO"};
  host::MappedField TIPOPROCESSO{this, "TIPOPROCESSO"};
  host::MappedField NUMEROPROCESSO{this, "NUMEROPROCESSO"};
  host::MappedField VALOR{this, "VALOR"};
  host::MappedField VALORRECEBER{this, "VALORRECEBER"};
  host::MappedField CONVERTERMOEDA{this, "CONVERTERMOEDA"};
  host::MappedField VALORCOTACAO{this, "VALORCOTACAO"};
  host::MappedField NOMEMOEDACOTACAO{this, "NOMEMOEDACOTACAO"};
  host::MappedField NOMESINGULARCOTACAO{this, "NOMESINGULARCOTACAO"};
  host::MappedField NOMEPLURALCOTACAO{this, "NOMEPLURALCOTACAO"};
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField DESCRESTRUTURA{this, "DESCRESTRUTURA"};
};

// The office as a person.
struct TMapEmpresa : host::MapperBase {
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField NOME{this, "NOME"};
  host::MappedField INSCFEDERAL{this, "INSCFEDERAL"};
};

class TRptInstallmentsDue : public host::TnrwBaseDll {
 public:
  explicit TRptInstallmentsDue(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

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
  std::string MontarSQLEmpresa() const;
  std::string MontarSQL() const;
  static std::string JuncaoGeracao(const std::string& alias, int tipo);
  std::string MontarFiltros() const;
  void PublicarTitulo();
  void PublicarEmpresa();
  void DefinirOrdenacao();

  // The walk, one row at a time.
  bool NovaParcela();
  std::string ChaveGrupo();
  void PublicarValoresLinha();
  std::string QuantidadeParcelas();
  void VerificarQuebraGrupo();
  void GuardarCabecalhoGrupo();
  void ImprimirDetalhe();
  void ImprimirLinhaPessoa();
  void ImprimirObservacao();
  void SomarTotaisGrupo();
  void ImprimirTotalGrupo();
  void PublicarTotais(double parcela, double receber);
  void ImprimirTotalGeral();

  void ImprimirCabecalhoColunas(host::TObject* sender, int section);

  void Publicar(const std::string& key, const std::string& text);
  TMapParRec& Parcela() { return FCdsParcelaReceber->Mapper<TMapParRec>(); }
  bool Analitico() const { return FModelo == "1"; }
  bool Sintetico() const { return FModelo == "2"; }

  double FTotalParcela = 0;
  double FTotalReceber = 0;
  double FTotalGeralParcela = 0;
  double FTotalGeralReceber = 0;
  double FSomatorio = 0;
  int FOldCodigoParcela = 0;
  int FOldCodigoVenda = 0;
  int FCodigoEscrit = 0;
  int FOrdenar = 0;
  int FOldCodigoPessoaFin = 0;
  host::TDateTime FDataInicial = 0;
  host::TDateTime FDataFinal = 0;
  std::string FCodigoEmpreend;
  std::string FCabecalhoGrupo;
  std::string FPessoaPagamento;
  std::string FCodigoImovel;
  std::string FModelo;
  bool FExibirObs = false;
  host::TnClientDataSetPtr FCdsEmpresa;
  host::TnClientDataSetPtr FCdsParcelaReceber;
  // Whether the current group has had a row since it opened: a group closes
  // with its total whatever its amounts add up to (0 included).
  bool FGrupoComLinhas = false;
};

}  // namespace rpt_installments_due
