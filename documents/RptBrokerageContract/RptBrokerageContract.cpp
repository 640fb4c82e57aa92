/*
 * Prints the brokerage contract of each selected sale by publishing its values into the report's
 * parameters and then printing the layout's fixed sections. ImprimirInterno needs this order: read
 * the parameters, open and publish the agency, open the sales and their related datasets, check
 * every sale's parts, then loop over the sales. The related datasets hold the whole company's rows
 * once, and each publish step narrows them to the current sale. FPartes ties the properties,
 * sellers and transfer installments to their slot limits and publishes them by index.
 */
#include "documents/RptBrokerageContract/RptBrokerageContract.h"

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/format.h"

namespace rpt_brokerage_contract {

using namespace host;
using report_common::TChaveSlot;
using report_common::TPartesContrato;

namespace {

// Sections of the layout: the body of the contract, then the witnesses.
constexpr int kPrimeiraSecao = 8;
// Sections 8 through 21 print once per contract, in order.
constexpr int kUltimaSecao = 21;
constexpr int kTestemunhas = 22;

// Slot counts for properties and sellers; a sale with more is rejected by VerificarPartes.
constexpr int kSlotsImoveis = 4;
constexpr int kSlotsVendedores = 5;
// Lines the contract has for the installments passed on to the sellers.
constexpr int kMaxParcelasRepasse = 60;

// The agency with its default address, its legal representative before the
// federal revenue and its CRECI; an agency without an address still prints.
const char* const kSqlImobiliaria =
    "SELECT PF.CODIGOPESSOAFIN,        PF.NOME,        PF.INSCFEDERAL,        VE.ENDERECO1 AS ENDERECO,"
    "        VE.NOMEBAIRRO,        VE.CEP,        VE.NOMEMUNICIPIO,        VE.SIGLAESTADO,"
    "        E.CODIGORESPPESSOAJURRFB,        (SELECT NOME           FROM PESSOAFINANCEIRO"
    "          WHERE CODIGOPESSOAFIN = E.CODIGORESPPESSOAJURRFB) AS REPRESENTANTE,        E.CRECI"
    "   FROM PESSOAFINANCEIRO PF"
    "   LEFT JOIN PESSOAENDERECO PE ON (PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN AND PE.PADRAO = 1)"
    "   LEFT JOIN VENDERECO VE ON (VE.CODIGOENDERECO = PE.CODIGOENDERECO)"
    "   LEFT JOIN ESCRITORIO E ON (E.CODIGOESCRIT = PF.CODIGOPESSOAFIN)  WHERE PF.CODIGOPESSOAFIN = :pCodigoEscrit ";

// The sale filter from MontarFiltroVendas is appended after this text, which is why it ends with a
// space.
const char* const kSqlVendasInicio =
    "   SELECT V.CODIGOESCRIT,           V.CODIGOVENDA,           V.NUMEROCONTRATO,           V.DATAVENDA,"
    "           V.VALORTOTALVENDA      FROM VENDA V     WHERE V.CODIGOESCRIT = :pCodigoEscrit"
    "       AND V.DATACANCELAMENTO IS NULL       AND V.TIPOVENDA = :pTipoVenda ";

// One line per installment passed on to the sellers: the shares of its owners
// summed; an installment cancelled or renegotiated (its own status or the
// buyer installment's) is no longer owed and is left out.
const char* const kSqlParcelasRepasse =
    "SELECT VPR.CODIGOESCRIT,        VPR.CODIGOVENDA,        VPR.CODIGOPARCELA,"
    "        SUM(VPR.VALORREPASSE) AS VALORREPASSE,        MIN(VPR.DATAVENCIMENTO) AS DATAVENCIMENTO"
    "   FROM VENDAPARCELAREPASSE VPR"
    "   LEFT JOIN VENDAPARCELARECEBER VR ON (VR.CODIGOESCRIT = VPR.CODIGOESCRIT AND VR.CODIGOVENDA = VPR.CODIGOVENDA"
    "        AND VR.CODIGOPARCELA = VPR.CODIGOPARCELA)"
    "  WHERE VPR.CODIGOESCRIT = :pCodigoEscrit"
    "    AND COALESCE(VPR.SITUACAODOC, 0) NOT IN (4, 5)"
    "    AND COALESCE(VR.SITUACAO, 0) NOT IN (4, 5)"
    "  GROUP BY VPR.CODIGOESCRIT, VPR.CODIGOVENDA, VPR.CODIGOPARCELA"
    "  ORDER BY VPR.CODIGOVENDA, VPR.CODIGOPARCELA";

}  // namespace

// Version text reported by the report.
std::string TRptBrokerageContract::Versao() { return "[versao: 1.0.0.0]"; }

void TRptBrokerageContract::DoParamChange(TObject* sender, TnpqParamItem* param) {
  // Parameter events go straight to the base report.
  TnrwBaseDll::DoParamChange(sender, param);
}
void TRptBrokerageContract::DoParamEnter(TObject* sender, TnpqParamItem* param) {
  TnrwBaseDll::DoParamEnter(sender, param);
}
void TRptBrokerageContract::DoParamExit(TObject* sender, TnpqParamItem* param) {
  TnrwBaseDll::DoParamExit(sender, param);
}

void TRptBrokerageContract::ImprimirInterno() {
  // Frees the five datasets when the method leaves, including the early return when there are no
  // sales.
  DestruirAoSair destruir{FCdsImobiliaria, FCdsVendas, FCdsVendedores, FCdsImoveis, FCdsParcelasRepasse};
  // Parameters come first because every query below binds FCodigoEscrit.
  FPar.Ler(*this);
  AbrirImobiliaria();
  PublicarImobiliaria();
  AbrirVendas();
  // With no sales the agency values are still published, but no section prints.
  if (FCdsVendas->IsEmpty()) return;

  // Every sale is checked before the first page prints, so a sale that does not fit stops the run
  // before any output.
  VerificarPartes();

  // Only the progress display uses this total.
  const int total = FCdsVendas->RecordCount();
  int n = 0;
  for (FCdsVendas->First(); !FCdsVendas->Eof(); FCdsVendas->Next()) {
    ++n;
    report_common::PublicarDataVenda(Report->GetParams(), FMapperVendas->DataVenda);
    PublicarImoveis();
    PublicarVendedores();
    PublicarParcelasRepasse();
    for (int secao = kPrimeiraSecao; secao <= kUltimaSecao; ++secao) Report->RepPrintSection(secao);
    if (FPar.ImprimeTestemunhas()) Report->RepPrintSection(kTestemunhas);
    // Closes the page so the next contract starts on a page of its own.
    RepEndOfPage(true);
    RepShowProgress(n, total);
  }
}

void TRptBrokerageContract::AbrirImobiliaria() {
  // Binds the office code as the query's single parameter.
  FCdsImobiliaria = ExecutarSQL(kSqlImobiliaria, Variant::Array({FPar.FCodigoEscrit}));
  FMapperImobiliaria = &FCdsImobiliaria->Mapper<TnMapperImobiliaria>();
}

void TRptBrokerageContract::PublicarImobiliaria() {
  TnpqPowerParam* params = Report->GetParams();
  FCdsImobiliaria->SetIndexFieldNames("CODIGOPESSOAFIN");
  // Ranges the agency dataset on the office code so the mapper reads that person's row.
  FCdsImobiliaria->SetRange({FPar.FCodigoEscrit}, {FPar.FCodigoEscrit});
  const TnMapperImobiliaria& m = *FMapperImobiliaria;
  params->SetValues("pNomeEscritorio", m.Nome.AsString());
  params->SetValues("pInscFederalEscritorio", m.InscFederal.AsString());
  // An agency without an address still prints, with the missing parts left empty between the
  // commas.
  params->SetValues("pEnderecoEscritorio", m.Endereco.AsString() + ", " + m.NomeBairro.AsString() + ", " +
                                               m.CEP.AsString() + ", " + m.NomeMunicipio.AsString() + ", " +
                                               m.SiglaEstado.AsString());
  params->SetValues("pRepresentanteEscritorio", m.Representante.AsString());
  params->SetValues("pCRECIEscritorio", m.Creci.AsString());
  // The contract's jurisdiction is the agency's own municipality and state.
  params->SetValues("pComarcaEscritorio", m.NomeMunicipio.AsString());
  params->SetValues("pSiglaComarca", m.SiglaEstado.AsString());
}

void TRptBrokerageContract::AbrirVendas() {
  report_common::TFiltroVendas filtro = report_common::MontarFiltroVendas(FPar);
  FCdsVendas = ExecutarSQL(kSqlVendasInicio + filtro.sql, filtro.params);
  FMapperVendas = &FCdsVendas->Mapper<TnMapperVenda>();
  // The related queries are skipped when no sale matched.
  if (FCdsVendas->IsEmpty()) return;

  const Variant escrit = Variant::Array({FPar.FCodigoEscrit});
  // Each related query loads the whole office's rows at once; the publish steps then range them by
  // sale.
  FCdsImoveis = ExecutarSQL(report_common::kSqlImoveisContrato, escrit);
  FCdsVendedores = ExecutarSQL(report_common::kSqlVendedoresContrato, escrit);
  FCdsParcelasRepasse = ExecutarSQL(kSqlParcelasRepasse, escrit);
  FMapperImovel = &FCdsImoveis->Mapper<report_common::TnMapperImovel>();
  FMapperVendedores = &FCdsVendedores->Mapper<report_common::TnMapperVendedores>();
  FMapperParcelaRepasse = &FCdsParcelasRepasse->Mapper<TnMapperParcelaRepasse>();

  FPartes.clear();
  // The order sets the FPartes indexes: 0 for properties and 1 for sellers, as PublicarImoveis and
  // PublicarVendedores use them.
  FPartes.emplace_back(FCdsImoveis.get(), kSlotsImoveis, "imóveis");
  FPartes.emplace_back(FCdsVendedores.get(), kSlotsVendedores, "vendedores");
  // The installments have no slots but a list of as many lines; the same
  // check refuses a sale whose list would be cut short.
  FPartes.emplace_back(FCdsParcelasRepasse.get(), kMaxParcelasRepasse, "parcelas de repasse");
}

void TRptBrokerageContract::VerificarPartes() {
  // Moves the sales cursor to the end; ImprimirInterno's loop calls First again before printing.
  for (FCdsVendas->First(); !FCdsVendas->Eof(); FCdsVendas->Next())
    for (TPartesContrato& partes : FPartes)
      partes.Verificar(FMapperVendas->CodigoEscrit.AsInteger(), FMapperVendas->CodigoVenda.AsInteger());
}

void TRptBrokerageContract::PublicarImoveis() {
  const auto& imovel = *FMapperImovel;
  // The lambda reads the mapper at whatever row Publicar makes current, so each slot gets its own
  // property.
  FPartes[0].Publicar(Report->GetParams(), FMapperVendas->CodigoEscrit.AsInteger(),
                      FMapperVendas->CodigoVenda.AsInteger(),
                      {{"pDadosImovel", [&] { return report_common::DescricaoImovel(imovel); }, true}});
}

void TRptBrokerageContract::PublicarVendedores() {
  const auto& vendedor = *FMapperVendedores;
  FPartes[1].Publicar(Report->GetParams(), FMapperVendas->CodigoEscrit.AsInteger(),
                      FMapperVendas->CodigoVenda.AsInteger(),
                      {{"pDadosVendedor", [&] { return report_common::QualificacaoVendedor(vendedor); }, true},
                       {"pAssVendedor", [&] { return vendedor.Nome.AsString(); }, false},
                       {"pCPFVendedor", [&] { return vendedor.InscFederal.AsString(); }, false}});
}

void TRptBrokerageContract::PublicarParcelasRepasse() {
  const int escrit = FMapperVendas->CodigoEscrit.AsInteger();
  const int venda = FMapperVendas->CodigoVenda.AsInteger();
  const TnMapperParcelaRepasse& p = *FMapperParcelaRepasse;
  // Narrows the installments to the current sale, whose rows come ordered by installment code.
  FCdsParcelasRepasse->SetRange({escrit, venda}, {escrit, venda});
  std::string texto;
  for (FCdsParcelasRepasse->First(); !FCdsParcelasRepasse->Eof(); FCdsParcelasRepasse->Next())
    texto += "Parcela " + p.CodigoParcela.AsString() + " - " + FormatFloat("R$ #,##0.00", p.ValorRepasse.AsFloat()) +
             " com vencimento em " + p.DataVencimento.DisplayText() + "\r\n";
  // Lifts the range so the next sale can set its own.
  FCdsParcelasRepasse->CancelRange();
  Report->GetParams()->SetValues("pDadosParcelaRepasse", texto);
}

}  // namespace rpt_brokerage_contract

// Registers the class so the host can create the report.
REGISTER_REPORT_CLASS(rpt_brokerage_contract::TRptBrokerageContract);
