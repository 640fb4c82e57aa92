/*
 * Prints one purchase-and-sale contract for each sale that passes the report's filters, filling
 * the layout's parameters and then printing its sections. ImprimirInterno sets the order: it reads
 * the parameters, opens the agency row and publishes the county once, then opens the sales and,
 * only if there are any, the property, seller, buyer and guarantor data sets for the whole office.
 * Every sale's party counts are checked against the layout's slots before anything prints. Then,
 * for each sale, it publishes the sale and its parties, prints the sections and ends the page. The
 * mapper pointers read whatever row their data set is on, so each publish step depends on where
 * the cursors stand.
 */
#include "documents/RptPurchaseSaleContract/RptPurchaseSaleContract.h"

#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/nutil.h"

namespace rpt_purchase_sale_contract {

using namespace host;
using report_common::TChaveSlot;
using report_common::TPartesContrato;

namespace {

// Sections of the layout.
constexpr int kPartes = 8;
// Section numbers passed to RepPrintSection; they must match the layout, and ImprimirInterno
// prints them in ascending order for each sale.
constexpr int kObjetoEPreco = 9;
constexpr int kClausulas = 10;
constexpr int kFiadores = 11;
constexpr int kTestemunhas = 12;

// Slots of the layout per kind of party.
constexpr int kSlotsImoveis = 4;
// Slot counts per kind of party, handed to TPartesContrato in AbrirVendas; the layout has
// parameters numbered 1 up to each count (for example pNomeComprador1 to pNomeComprador10).
constexpr int kSlotsVendedores = 5;
constexpr int kSlotsCompradores = 10;
constexpr int kSlotsFiadores = 5;

// Marital status "married" (ESTADOCIVIL).
constexpr int kCasado = 1;

// Used for every money value; the tests expect 500000 to print as "R$ 500.000,00".
const char* const kFormatoValor = "R$ #,##0.00";

// The agency is the office's own person; its county is that of its default
// address, and the agency still has a name when it has no address.
const char* const kSqlImobiliaria =
    "SELECT PF.CODIGOPESSOAFIN,        PF.NOME,        PF.APELIDO,        VE.NOMEMUNICIPIO,        E.NOMEESTADO,"
    "        VE.SIGLAESTADO   FROM PESSOAFINANCEIRO PF"
    "   LEFT JOIN PESSOAENDERECO PE ON (PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN AND PE.PADRAO = 1)"
    "   LEFT JOIN VENDERECO VE ON (VE.CODIGOENDERECO = PE.CODIGOENDERECO)"
    "   LEFT JOIN ESTADO E ON (E.SIGLAESTADO = VE.SIGLAESTADO)  WHERE PF.CODIGOPESSOAFIN = :pCodigoEscrit ";

// The opening of the sales query; AbrirVendas appends the three plan joins (ENT, REF, PAR), the
// WHERE clause and the filter. QTDPARCELA is coalesced to 0, so a sale with no plan publishes "0"
// installments while its other plan columns stay null.
const char* const kSqlVendasInicio =
    "   SELECT V.CODIGOESCRIT,           V.CODIGOVENDA,           V.NUMEROCONTRATO,           V.DATAVENDA,"
    "           V.VALORTOTALVENDA,           ENT.VALORPARCELAR VALORENTRADA,"
    "           ENT.PRIMEIROVENCIMENTO DATAENTRADA,           REF.VALORPARCELAR VALORREFORCO,"
    "           REF.QTDPARCELA QTDREFORCO,           REF.PRIMEIROVENCIMENTO AS DATAPRIMEIROREFORCO,"
    "           PAR.VALORPARCELAR VALORPARCELAMENTO,           COALESCE(PAR.QTDPARCELA, 0) as QTDPARCELA,"
    "           PAR.PRIMEIROVENCIMENTO AS DATAPRIMEIRAPARCELA      FROM VENDA V ";

// The spouse is one related person (the one of lowest code among the buyer's
// relations of type 0): name, CPF, nationality, profession and the regime all
// come from that one relation.
const char* const kSqlCompradores =
    "  SELECT VC.CODIGOESCRIT,          VC.CODIGOVENDA,          VC.CODIGOPESSOAFIN,          PF.NOME,"
    "          PF.TIPOINSCFEDERAL,          PF.INSCFEDERAL,          VE.DSTIPOLOGRADORO,          VE.NOMELOGRADORO,"
    "          VE.NOMEBAIRRO,          VE.CEP,          VE.NOMEMUNICIPIO,          VE.SIGLAESTADO,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN PRO.DSPROFISSAO END AS DSPROFISSAO,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN NAC.DSNACIONALIDADE END AS DSNACIONALIDADE,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN PFI.ESTADOCIVIL END AS ESTADOCIVIL,"
    "          CASE            WHEN PF.TIPOINSCFEDERAL = 1 then"
    "              (CASE                        WHEN PFI.ESTADOCIVIL = 0 THEN                          'Solteiro(a)'"
    "                        WHEN PFI.ESTADOCIVIL = 1 THEN                          'Casado(a)'"
    "                        WHEN PFI.ESTADOCIVIL = 2 THEN"
    "                          'Divorciado(a)\\Separado(a) Judicialmente'"
    "                        WHEN PFI.ESTADOCIVIL = 3 THEN                          'Viúvo(a)'"
    "                        WHEN PFI.ESTADOCIVIL = 4 THEN                          'União Estável'"
    "                        WHEN PFI.ESTADOCIVIL = 5 THEN                          'Outros'"
    "                      END)          END AS DSESTADOCIVIL,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN PR.CODIGOREGIMEUNIAO END AS CODIGOREGIMEUNIAO,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN PFC.NOME END AS NOMECONJUGE,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN PFC.INSCFEDERAL END AS INSCFEDERALCONJUGE,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN PROC.DSPROFISSAO END AS DSPROFISSAOCONJUGE,"
    "          CASE WHEN PF.TIPOINSCFEDERAL = 1 THEN NACC.DSNACIONALIDADE END AS DSNACIONALIDADECONJUGE,"
    "          VC.PARTICIPACAO,          VC.VALOR     FROM VENDACOMPRADOR VC"
    "     JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN)"
    "     LEFT JOIN PESSOAENDERECO PE ON (PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN AND PE.PADRAO = 1)"
    "     LEFT JOIN VENDERECO VE ON (VE.CODIGOENDERECO = PE.CODIGOENDERECO)"
    "     LEFT JOIN PESSOAFISICA PFI ON (PFI.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN)"
    "     LEFT JOIN PROFISSAO PRO ON (PRO.CODIGOPROFISSAO = PFI.CODIGOPROFISSAO)"
    "     LEFT JOIN NACIONALIDADE NAC ON (NAC.CODIGONACIONALIDADE = PFI.CODIGONACIONALIDADE)"
    "     LEFT JOIN PESSOARELACAO PR ON (PR.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN AND PR.TIPORELACIONAMENTO = 0"
    "           AND PR.CODIGOPESSOARELACIONADA = (SELECT MIN(PR2.CODIGOPESSOARELACIONADA) FROM PESSOARELACAO PR2"
    "                                              WHERE PR2.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN"
    "                                                AND PR2.TIPORELACIONAMENTO = 0))"
    "     LEFT JOIN PESSOAFINANCEIRO PFC ON (PFC.CODIGOPESSOAFIN = PR.CODIGOPESSOARELACIONADA)"
    "     LEFT JOIN PESSOAFISICA PFIC ON (PFIC.CODIGOPESSOAFIN = PR.CODIGOPESSOARELACIONADA)"
    "     LEFT JOIN PROFISSAO PROC ON (PROC.CODIGOPROFISSAO = PFIC.CODIGOPROFISSAO)"
    "     LEFT JOIN NACIONALIDADE NACC ON (NACC.CODIGONACIONALIDADE = PFIC.CODIGONACIONALIDADE)"
    "         WHERE VC.CODIGOESCRIT = :pCodigoEscrit"
    "      ORDER BY VC.CODIGOVENDA, VC.PARTICIPACAO DESC, VC.CODIGOPESSOAFIN ";

// Guarantors of every sale of the office, ordered by sale and then by person code, which decides
// which guarantor fills slot 1.
const char* const kSqlFiadores =
    "SELECT VF.CODIGOESCRIT,        VF.CODIGOVENDA,        PF.NOME,        PF.INSCFEDERAL   FROM VENDAFIADOR VF"
    "   JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = VF.CODIGOPESSOAFIN)    AND VF.CODIGOESCRIT = :pCodigoEscrit "
    "  ORDER BY VF.CODIGOVENDA, VF.CODIGOPESSOAFIN";

// One join of the payment plan: the series of one kind of the original plan.
std::string MontarJoinParcelamento(const std::string& alias, uint8_t tipo) {
  // LEFT JOIN keeps a sale that has no series of this kind, leaving its columns null.
  // SEQNEGOCIACAO IS NULL keeps only the plan as first generated, so a renegotiated series with
  // the same TIPOPARCELA is not read. In the tests a second installment series with SEQNEGOCIACAO
  // 1 and value 999 is ignored, and 12500 is used.
  return "LEFT JOIN VENDAPARCELARECEBERCABGERAR " + alias + " " + "ON " + alias + ".CODIGOESCRIT = V.CODIGOESCRIT " +
         "AND " + alias + ".CODIGOVENDA = V.CODIGOVENDA " + "AND " + alias + ".SEQNEGOCIACAO IS NULL " + "AND " +
         alias + ".TIPOPARCELA = " + ValorParaSQL(Variant(tipo), TFieldType::ftSmallint) + " ";
}

// Street type, street, district, postal code, county and state joined with ", ", with no house
// number. For example: "Rua XV de Novembro, Centro, 80020-310, Curitiba, PR".
std::string Endereco(const TnMapperCompradores& m) {
  return m.DsTipoLogradoro.AsString() + " " + m.NomeLogradoro.AsString() + ", " + m.NomeBairro.AsString() + ", " +
         m.CEP.AsString() + ", " + m.NomeMunicipio.AsString() + ", " + m.SiglaEstado.AsString();
}

}  // namespace

// The marital status, regime, profession, nationality and spouse columns are filled by
// kSqlCompradores only when TIPOINSCFEDERAL = 1. For any other kind of person they are null here.
std::string QualificacaoComprador(const TnMapperCompradores& m) {
  switch (m.TipoInscFederal.AsInteger()) {
    case report_common::kPessoaFisica:
      // Only a recorded status equal to kCasado takes the joint form naming the spouse. A null
      // status, or any other status, falls through to the single-person form.
      if (!m.EstadoCivil.IsNull() && m.EstadoCivil.AsInteger() == kCasado) {
        // A regime that was not recorded is left out, never read as code 0.
        const std::string regime =
            m.CodigoRegimeUniao.IsNull() ? "" : DescricaoRegimeUniao(m.CodigoRegimeUniao.AsInteger());
        // Every spouse piece comes from the one relation that the query picked. When that relation
        // has no regime, the regime is empty, and the tests expect "pelo regime de , ele(a)".
        return m.Nome.AsString() + " e " + m.NomeConjuge.AsString() + " casados entre si pelo regime de " + regime +
               ", ele(a) " + m.DsNacionalidade.AsString() + ", " + m.DsProfissao.AsString() +
               " e inscrito(a) no CPF/MF sob nº " + m.InscFederal.AsString() + " e ele(a) " +
               m.DsNacionalidadeConjuge.AsString() + ", " + m.DsProfissaoConjuge.AsString() +
               ", inscrito(a) no CPF/MF sob nº " + m.InscFederalConjuge.AsString() +
               ", residentes e domiciliados na " + Endereco(m);
      }
      // The status text is the label built by the query's CASE, for example "Ana Fontes,
      // Solteiro(a), brasileiro(a), professor(a) …".
      return m.Nome.AsString() + ", " + m.DsEstadoCivil.AsString() + ", " + m.DsNacionalidade.AsString() + ", " +
             m.DsProfissao.AsString() + " e inscrito(a) no CPF/MF sob nº " + m.InscFederal.AsString() +
             ", residente e domiciliado na " + Endereco(m);
    case report_common::kPessoaJuridica:
      return m.Nome.AsString() + ", pessoa jurídica de direito privado inscrita no CNPJ/MF sob nº " +
             m.InscFederal.AsString() + ", situada na " + Endereco(m);
    // Any other TipoInscFederal, including null, gives an empty qualification.
    default:
      return "";
  }
}

std::string TRptPurchaseSaleContract::Versao() { return "[versao: 1.0.0.0]"; }

// The parameter events do nothing; all parameter handling happens in FPar.Ler.
void TRptPurchaseSaleContract::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptPurchaseSaleContract::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptPurchaseSaleContract::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptPurchaseSaleContract::ImprimirInterno() {
  DestruirAoSair destruir{FCdsImobiliaria, FCdsVendas, FCdsImoveis, FCdsVendedores, FCdsCompradores, FCdsFiadores};
  // Parameters are read first, because every query binds pCodigoEscrit and the sales filter is
  // built from FPar.
  FPar.Ler(*this);
  // AbrirImobiliaria must run before PublicarComarca, which reads FMapperImobiliaria.
  AbrirImobiliaria();
  PublicarComarca();
  AbrirVendas();
  // With no sale, the run returns before VerificarPartes and the loop. AbrirVendas returns on the
  // same check without opening the party data sets, so nothing prints and there are zero pages.
  if (FCdsVendas->IsEmpty()) return;

  // A sale with more parties than the contract has room for stops the run
  // before the first contract.
  VerificarPartes();

  // The total and the counter n feed RepShowProgress only.
  const int total = FCdsVendas->RecordCount();
  int n = 0;
  // First() is needed because VerificarPartes leaves the sales cursor at Eof.
  for (FCdsVendas->First(); !FCdsVendas->Eof(); FCdsVendas->Next()) {
    ++n;
    PublicarVenda();
    PublicarPartes();
    Report->RepPrintSection(kPartes);
    Report->RepPrintSection(kObjetoEPreco);
    Report->RepPrintSection(kClausulas);
    // The range is narrowed to this sale's key only to find whether it has guarantors; section 11
    // prints only then. CancelRange right after restores the full data set for the next sale.
    FCdsFiadores->SetRange({FMapperVenda->CodigoEscrit.AsInteger(), FMapperVenda->CodigoVenda.AsInteger()},
                           {FMapperVenda->CodigoEscrit.AsInteger(), FMapperVenda->CodigoVenda.AsInteger()});
    const bool tem_fiadores = !FCdsFiadores->IsEmpty();
    FCdsFiadores->CancelRange();
    if (tem_fiadores) Report->RepPrintSection(kFiadores);
    // The tests show the witnesses section printing only when one witness has both a name and a
    // CPF.
    if (FPar.ImprimeTestemunhas()) Report->RepPrintSection(kTestemunhas);
    // Each contract is a document of its own: the next starts a new page.
    RepEndOfPage(true);
    RepShowProgress(n, total);
  }
}

// Left joins keep the agency row even when it has no default address; the county values are then
// empty.
void TRptPurchaseSaleContract::AbrirImobiliaria() {
  FCdsImobiliaria = ExecutarSQL(kSqlImobiliaria, Variant::Array({FPar.FCodigoEscrit}));
  FMapperImobiliaria = &FCdsImobiliaria->Mapper<TnMapperImobiliaria>();
}

// The county is published once for the whole run, not per sale. It comes from the agency's default
// address (PADRAO = 1).
void TRptPurchaseSaleContract::PublicarComarca() {
  TnpqPowerParam* params = Report->GetParams();
  FCdsImobiliaria->SetIndexFieldNames("CODIGOPESSOAFIN");
  FCdsImobiliaria->SetRange({FPar.FCodigoEscrit}, {FPar.FCodigoEscrit});
  params->SetValues("pComarca", FMapperImobiliaria->NomeMunicipio.AsString());
  params->SetValues("pEstadoComarca", FMapperImobiliaria->NomeEstado.AsString());
  params->SetValues("pSiglaEstadoComarca", FMapperImobiliaria->SiglaEstado.AsString());
}

void TRptPurchaseSaleContract::AbrirVendas() {
  std::string sql = kSqlVendasInicio;
  sql += MontarJoinParcelamento("ENT", 0);
  sql += MontarJoinParcelamento("REF", 1);
  sql += MontarJoinParcelamento("PAR", 2);
  // Only sales of this office that are not cancelled and match :pTipoVenda are taken. The tests
  // show a sale of type 1 and a cancelled sale left out.
  sql +=
      "    WHERE V.CODIGOESCRIT = :pCodigoEscrit "
      "      AND V.DATACANCELAMENTO IS NULL "
      "      AND V.TIPOVENDA = :pTipoVenda ";
  report_common::TFiltroVendas filtro = report_common::MontarFiltroVendas(FPar);
  FCdsVendas = ExecutarSQL(sql + filtro.sql, filtro.params);
  FMapperVenda = &FCdsVendas->Mapper<TnMapperVenda>();
  // Returning here leaves the party data sets and FPartes untouched; ImprimirInterno returns on
  // the same check before using them.
  if (FCdsVendas->IsEmpty()) return;

  // Parties of every sale of the office are loaded once. Each sale's rows are then selected by
  // office and sale code.
  const Variant escrit = Variant::Array({FPar.FCodigoEscrit});
  FCdsImoveis = ExecutarSQL(report_common::kSqlImoveisContrato, escrit);
  FCdsVendedores = ExecutarSQL(report_common::kSqlVendedoresContrato, escrit);
  FCdsCompradores = ExecutarSQL(kSqlCompradores, escrit);
  FCdsFiadores = ExecutarSQL(kSqlFiadores, escrit);
  FMapperImovel = &FCdsImoveis->Mapper<report_common::TnMapperImovel>();
  FMapperVendedores = &FCdsVendedores->Mapper<report_common::TnMapperVendedores>();
  FMapperCompradores = &FCdsCompradores->Mapper<TnMapperCompradores>();
  FMapperFiadores = &FCdsFiadores->Mapper<TnMapperFiadores>();

  // The order is fixed: 0 properties, 1 sellers, 2 buyers, 3 guarantors. PublicarPartes indexes
  // FPartes by these positions.
  FPartes.clear();
  FPartes.emplace_back(FCdsImoveis.get(), kSlotsImoveis, "imóveis");
  FPartes.emplace_back(FCdsVendedores.get(), kSlotsVendedores, "vendedores");
  FPartes.emplace_back(FCdsCompradores.get(), kSlotsCompradores, "compradores");
  FPartes.emplace_back(FCdsFiadores.get(), kSlotsFiadores, "fiadores");
}

void TRptPurchaseSaleContract::VerificarPartes() {
  // Every sale is checked before the first one prints. The tests show a sale over a limit ending
  // the run with exit code 1, its message, and no section printed.
  for (FCdsVendas->First(); !FCdsVendas->Eof(); FCdsVendas->Next())
    for (TPartesContrato& partes : FPartes)
      partes.Verificar(FMapperVenda->CodigoEscrit.AsInteger(), FMapperVenda->CodigoVenda.AsInteger());
}

// Every parameter is set for every sale, so a sale without a plan overwrites the previous sale's
// values. Null dates come out empty and null amounts as "R$ 0,00".
void TRptPurchaseSaleContract::PublicarVenda() {
  TnpqPowerParam* params = Report->GetParams();
  const TnMapperVenda& v = *FMapperVenda;
  params->SetValues("pDataVenda", v.DataVenda.AsString());
  params->SetValues("pValorTotalVenda", FormatFloat(kFormatoValor, v.ValorTotalVenda.AsFloat()));
  params->SetValues("pValorEntrada", FormatFloat(kFormatoValor, v.ValorEntrada.AsFloat()));
  params->SetValues("pDataEntrada", v.DataEntrada.AsString());
  params->SetValues("pValorReforco", FormatFloat(kFormatoValor, v.ValorReforco.AsFloat()));
  params->SetValues("pQtdParcelaReforco", v.QtdReforco.AsString());
  params->SetValues("pPrimeiroVencimentoReforco", v.DataPrimeiroReforco.AsString());
  params->SetValues("pQtdParcela", v.QtdParcela.AsString());
  params->SetValues("pValorParcelamento", FormatFloat(kFormatoValor, v.ValorParcelamento.AsFloat()));
  params->SetValues("pPrimeiroVencimentoParcela", v.DataPrimeiraParcela.AsString());
  report_common::PublicarDataVenda(params, v.DataVenda);
}

// Each lambda holds a reference to its mapper and reads it only when called, so it returns the
// value of whatever row the data set is on at that moment. The flag is true for names,
// qualifications and properties, which the tests show joined with "; " between filled slots. It is
// false for signatures and CPFs, which stand alone.
void TRptPurchaseSaleContract::PublicarPartes() {
  TnpqPowerParam* params = Report->GetParams();
  const int escrit = FMapperVenda->CodigoEscrit.AsInteger();
  const int venda = FMapperVenda->CodigoVenda.AsInteger();
  const auto& imovel = *FMapperImovel;
  const auto& vendedor = *FMapperVendedores;
  const auto& comprador = *FMapperCompradores;
  const auto& fiador = *FMapperFiadores;

  FPartes[0].Publicar(params, escrit, venda,
                      {{"pDadosImovel", [&] { return report_common::DescricaoImovel(imovel); }, true}});
  FPartes[1].Publicar(params, escrit, venda,
                      {{"pNomeVendedor", [&] { return vendedor.Nome.AsString(); }, true},
                       {"pDadosVendedor", [&] { return report_common::QualificacaoVendedor(vendedor); }, true},
                       {"pAssVendedor", [&] { return vendedor.Nome.AsString(); }, false},
                       {"pCPFVendedor", [&] { return vendedor.InscFederal.AsString(); }, false}});
  FPartes[2].Publicar(params, escrit, venda,
                      {{"pNomeComprador", [&] { return comprador.Nome.AsString(); }, true},
                       {"pDadosComprador", [&] { return QualificacaoComprador(comprador); }, true},
                       {"pAssComprador", [&] { return comprador.Nome.AsString(); }, false},
                       {"pCPFComprador", [&] { return comprador.InscFederal.AsString(); }, false}});
  FPartes[3].Publicar(params, escrit, venda,
                      {{"pAssFiador", [&] { return fiador.Nome.AsString(); }, false},
                       {"pCPFFiador", [&] { return fiador.InscFederal.AsString(); }, false}});
}

}  // namespace rpt_purchase_sale_contract

// Registers the class so the host can run the report by the name "RptPurchaseSaleContract".
REGISTER_REPORT_CLASS(rpt_purchase_sale_contract::TRptPurchaseSaleContract);
