// RptReceivedByProperty: what an office received on the sold properties of
// each development, month by month over a period of at most twelve months.
//
// Per development (a page each): one line per property and sale with the
// property's share of everything received before the period (the previous
// balance), its share of each month's receipts, the total received up to the
// end of the period and that total as a percentage of the property's sale
// value; a total line; and a summary of the properties (or buyers) printed,
// two per line.
//
// Receipts are recorded per sale. A sale of several properties gives each
// property a share in proportion to its value within the sale, rounded to the
// cent; the rounding residue of a month (and of the previous balance) goes to
// the sale's last property (its highest code among the printed lines), so the
// shares of a month add up to the month's receipts exactly.
//
// What the layout receives:
//   page header   pNomeEscrit, pInscFedEscrit, pTituloColunaDetalhar,
//                 C1..C12 (month captions, on labels etqC1..etqC12),
//                 pDescrEmpreend, pMetroQuadrado, pMetroQuadradoUtil,
//                 pDescrQtdTipoImovel
//   8             a property line: pDescrColunaDetalhar, pValorVendaImovel,
//                 R14 previous balance, R1..R12 (labels etqR1..etqR12), R13
//                 total, R15 percentage
//   9             the development total: R14, R1..R12 (labels etqT1..etqT12), R13
//   10, 11        the summary's title (pTituloResumo) and its lines
//                 (pDescrResumoCol1, pDescrResumoCol2)
// The month columns are spread over the room left of the total column
// (label etqTituloTotalImovel) when the period is shorter than twelve months.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/data/mapper.h"
#include "host/data/services.h"
#include "host/report/base_dll.h"

namespace rpt_received_by_property {

// One development, sale, property, buyer and month of competence.
struct TnMapperRecebimento : host::MapperBase {
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField CODIGOVENDA{this, "CODIGOVENDA"};
  host::MappedField VALORTOTALVENDA{this, "VALORTOTALVENDA"};
  host::MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  host::MappedField DESCRIMOVEL{this, "DESCRIMOVEL"};
  host::MappedField VALORVENDAIMOVEL{this, "VALORVENDAIMOVEL"};
  host::MappedField CODIGOPESSOAFIN{this, "CODIGOPESSOAFIN"};
  host::MappedField NOMECOMPRADOR{this, "NOMECOMPRADOR"};
  host::MappedField COMPETENCIA{this, "COMPETENCIA"};
  host::MappedField SALDOANT{this, "SALDOANT"};
  host::MappedField SALDOCOMPET{this, "SALDOCOMPET"};
};

// One development and property type.
struct TnMapperEmpreendimento : host::MapperBase {
  host::MappedField CODIGOEMPREEND{this, "CODIGOEMPREEND"};
  host::MappedField NOMEEMPRE{this, "NOMEEMPRE"};
  host::MappedField TOTALMQUADRADO{this, "TOTALMQUADRADO"};
  host::MappedField TOTALMQUADRADOUTIL{this, "TOTALMQUADRADOUTIL"};
  host::MappedField CODIGOTPIMOVEL{this, "CODIGOTPIMOVEL"};
  host::MappedField DSTPIMOVEL{this, "DSTPIMOVEL"};
  host::MappedField QUANTIDADE{this, "QUANTIDADE"};
};

// One entry of the development's summary.
struct TnMapperImovelCliente : host::MapperBase {
  host::MappedField Codigo{this, "Codigo"};
  host::MappedField Descricao{this, "Descricao"};
};

// What the detail column and the summary show (pImprimirColuna).
enum class TnImprimirColuna : std::uint8_t { ipImovel = 0, ipCliente = 1 };

struct TRecordTotalCompetencia {
  int Competencia = 0;
  double ValorTotal = 0;
};

class TRptReceivedByProperty : public host::TnrwBaseDll {
 public:
  explicit TRptReceivedByProperty(host::TnrwReport* report) : host::TnrwBaseDll(report) {}

  std::string Versao() override;
  std::vector<int> CriarListaSectionsParaZebrar() override;
  void ImprimirInterno() override;
  void DoParamChange(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamEnter(host::TObject* sender, host::TnpqParamItem* param) override;
  void DoParamExit(host::TObject* sender, host::TnpqParamItem* param) override;

 private:
  // A property's line: the same development, sale and property.
  using TChaveLinha = std::tuple<int, int, int>;
  // A share: sale, property and the month of competence (its day number).
  using TChaveRateio = std::tuple<int, int, int>;

  void LerParametros();
  void AbrirConsultas();
  std::string MontarSQLRecebimento() const;
  std::string MontarSQLEmpreendimento() const;
  void CriarCdsImovelCliente();
  void CalcularRateios();
  double Percentual() const;
  double Rateio() const;

  void PublicarEmpresa();
  void PublicarMeses();
  void AjustarColunas();
  void PosicionarColunas();
  void PosicionarColuna(int coluna, int posicao);
  int Posicao(const std::string& etiqueta);
  void PublicarEmpreendimento();

  TChaveLinha ChaveLinha() const;
  int ImprimirLinhaImovel();
  std::string RegistrarColunaDetalhar();
  void AcumularTotalCompetencia(int mes, double valor);
  void ImprimirTotalEmpreendimento();
  void ImprimirResumo();
  void ZerarTotaisEmpreendimento();

  std::string TituloColunaDetalhar() const;
  std::string TituloResumo() const;
  // The first day of month i (1 to 12) of the period.
  host::TDateTime Mes(int i) const;
  void Publicar(const std::string& key, const std::string& text);
  TnMapperRecebimento& Recebimento() { return *FRecebimento; }

  int FCodigoEscrit = 0;
  int FOldCodigoEmpreend = -1;
  int FQtdMesesSelecao = 0;
  host::TDateTime FDataInicial = 0;
  host::TDateTime FDataFinal = 0;
  std::string FFiltroDados;
  std::string FFiltroEmpreend;
  std::string FCodigoTPImovel;
  std::string FCodigoImovel;
  std::string FCodigoEmpreend;
  TnImprimirColuna FImprimirColuna = TnImprimirColuna::ipImovel;
  TnMapperEmpreendimento* FEmpreendimento = nullptr;
  TnMapperRecebimento* FRecebimento = nullptr;
  host::TnClientDataSetPtr FCdsImovelCliente;
  host::TnClientDataSetPtr FCdsRecebimento;
  host::TnClientDataSetPtr FCdsEmpreendimento;
  double FPercentImovelVenda = 0;
  double FTotalCustoEmpreend = 0;
  double FTotalReceitaAcum = 0;
  std::map<std::string, TRecordTotalCompetencia> FLstTotaisCompetencia;
  // Each line's share of the receipts of its sale, worked out before the walk.
  std::map<TChaveRateio, double> FRateios;
  // Whether the current development has printed a line: it then closes with
  // its total and summary whatever they add up to.
  bool FEmpreendComLinhas = false;
  int FLinhasLidas = 0;
};

}  // namespace rpt_received_by_property
