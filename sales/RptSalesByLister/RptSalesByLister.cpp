/*
 * Prints, for one company and a range of sale dates, the active sales that pay a commission to a
 * listing agent, as a synthetic part, an analytic part or both, as pModelo chooses.
 * ImprimirInterno reads and checks the parameters, then runs the synthetic part before the
 * analytic one. Each part adds the optional filters to the shared from and where fragments, binds
 * the same three query parameters, and sorts its data set by agent name and code. It then walks
 * the rows, publishing values under keys R1 to R10 and printing a band after each set. The
 * synthetic part keeps per-agent totals in member fields and flushes them when the agent code
 * changes; the print hook picks the column header from whichever part's data set is held.
 */
#include "sales/RptSalesByLister/RptSalesByLister.h"

#include "common/SalesJoins.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_sales_by_lister {

using namespace host;

namespace {

const char* const kMensagemPeriodo = "Data inicial da venda não pode ser maior que a data final. Verifique!";
const char* const kMensagemModelo = "Modelo inválido: informe 1 (sintético), 2 (analítico) ou ambos. Verifique!";

// Grouped thousands and two decimals: per the tests 290000 prints as 290.000,00.
std::string Valor(double v) { return FormatFloat("#,##0.00", v); }
// Zero-pads to four digits: agent 51 becomes 0051, while 1600 stays 1600.
std::string Codigo(int v) { return FormatFloat("0000", v); }

// Turns an interval expression such as 52 or 50..51 into a condition on the column; callers append
// its text straight after other conditions without adding a connector.
std::string Filtro(const std::string& coluna, const std::string& expressao) {
  return FilterInterval({coluna}, expressao, {1});
}

// True when the part number falls in the pModelo expression; per the tests both 1;2 and a padded
// 1..2 cover parts 1 and 2.
bool NoModelo(int parte, const std::string& modelo) { return CheckInInclusion(Variant(parte), modelo, {1}); }

// The sales both parts list: active sales of the company in the period with a
// commission payable to a listing agent, and their properties. The agent's
// person row may be missing; the sale is still listed.
const char* const kVendasAngariadas =
    " from VENDA VE"
    " join VENDACOMISSAOPAGAR VP on VP.CODIGOESCRIT = VE.CODIGOESCRIT and VP.CODIGOVENDA = VE.CODIGOVENDA"
    " left join PessoaFinanceiro PE on PE.CODIGOPESSOAFIN = VP.CODIGOPESSOAFIN"
    " join VendaImovel VI on VI.CodigoEscrit = VE.CodigoEscrit and VI.CodigoVenda = VE.CodigoVenda ";

// Both parts use these conditions. Their three placeholders are bound by position from
// ParametrosConsulta, and the date range includes both ends. Commission rows without a person are
// dropped, so every listed row has an agent code.
const char* const kCondicoes =
    " where VE.CODIGOESCRIT = :pCodigoEscrit and VE.DATACANCELAMENTO is null"
    " and VE.DATAVENDA between :pDataInicial and :pDataFinal and VP.CODIGOPESSOAFIN is not null ";

}  // namespace

std::string TRptSalesByLister::Versao() { return "[versao: 1.1.88.0]"; }

// Bands 9 (synthetic agent line), 15 (analytic agent heading), 13 (sale row), 14 (property row)
// and 11 (the band closing each part).
std::vector<int> TRptSalesByLister::CriarListaSectionsParaZebrar() { return {9, 11, 15, 13, 14}; }

void TRptSalesByLister::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptSalesByLister::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptSalesByLister::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptSalesByLister::DepoisConfigurar(TObject*) {
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

// The headers of the part that is running; none before or after the parts.
void TRptSalesByLister::ImprimirCabecalhoColunas(TObject*, int section) {
  // Per the paging test, the band after each page header is 8 on synthetic pages and 12 on
  // analytic ones. Each data set is held only while its part runs, so the one held tells which
  // part owns the page; with neither held, nothing is added.
  if (section != 1) return;
  if (FCdsSintetico) {
    RepPrintSection(8);
  } else if (FCdsAnalitico) {
    RepPrintSection(12);
  }
}

// Bands 9, 13, 14 and 15 share keys R1 to R10, so each band must be printed right after its own
// values are published, before the next set overwrites them.
void TRptSalesByLister::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

void TRptSalesByLister::LerParametros() {
  // An unreadable date becomes 0 instead of failing, so only the order check below can refuse the
  // period; equal dates pass.
  FDataVendaIni = StrToDateTimeDef(RepParam("pDataVendaInicial"), 0);
  FDataVendaFim = StrToDateTimeDef(RepParam("pDataVendaFinal"), 0);
  if (!(FDataVendaFim >= FDataVendaIni)) throw Exception(kMensagemPeriodo);
  FCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FProprietario = Trim(RepParam("pProprietario"));
  FComprador = Trim(RepParam("pComprador"));
  FAngariador = Trim(RepParam("pAngariador"));
  FModelo = Trim(RepParam("pModelo"));
  // A model naming neither part would print nothing at all.
  if (!NoModelo(1, FModelo) && !NoModelo(2, FModelo)) {
    // Tied to pModelo so the host reports which parameter failed; it is thrown before any query
    // runs, as the refusal test checks.
    throw EnParam(Report->GetParams()->Param("pModelo"), kMensagemModelo);
  }
}

// Every fragment begins with and, because both parts append the result after kCondicoes; empty
// parameters add nothing.
std::string TRptSalesByLister::MontarFiltros() const {
  std::string filtros;
  if (!FAngariador.empty()) filtros += Filtro("VP.CODIGOPESSOAFIN", FAngariador);
  // Correlated on VI.CODIGOIMOVEL, so only rows whose property has a type 1 link to a matching
  // person remain: for owner 20, sale 1 stays with only property 102.
  if (!FProprietario.empty()) {
    filtros += std::string(" and (Select count(*) ") + "from IMOVELPESSOA IP " +
               "where IP.CODIGOESCRIT = VE.CODIGOESCRIT " + "and IP.CODIGOIMOVEL = VI.CODIGOIMOVEL " +
               "and IP.TIPOVINCULO = " + ValorParaSQL(Variant(1)) + Filtro("IP.CODIGOPESSOAFIN", FProprietario) +
               ") > 0 ";
  }
  // Correlated on the sale alone, so a matching buyer keeps every property of the sale: buyer 30
  // keeps sale 1 with 101 and 102.
  if (!FComprador.empty()) {
    filtros += std::string(" and (Select count(*) ") + "from VENDACOMPRADOR VC " +
               "where VC.CODIGOESCRIT = VE.CODIGOESCRIT " + "and VC.CODIGOVENDA = VE.CODIGOVENDA " +
               Filtro("VC.CODIGOPESSOAFIN", FComprador) + ") > 0";
  }
  return filtros;
}

Variant TRptSalesByLister::ParametrosConsulta() const {
  return Variant::Array({Variant(FCodigoEscrit), Variant::FromDate(FDataVendaIni), Variant::FromDate(FDataVendaFim)});
}

void TRptSalesByLister::ImprimirInterno() {
  LerParametros();
  // Without a data set of its own the host hands over nothing to check.
  if (HostDataSet() && HostDataSet()->IsEmpty()) return;
  Report->MsgConfigurar("Mensagem", 0);
  FListMsg.clear();
  // Synthetic first: the analytic part relies on this order when it prints its own header after
  // the synthetic closing band.
  ImprimirSintetico();
  ImprimirAnalitico();
  MostrarMensagens();
}

// One line per listing agent, in order of name and then code; the agent's
// sales are counted and summed once each.
void TRptSalesByLister::ImprimirSintetico() {
  if (!NoModelo(1, FModelo)) return;
  // Holds FCdsSintetico only for this part's scope, so the header hook stops choosing band 8 once
  // the analytic part begins.
  DestruirAoSair finalmente{FCdsSintetico};
  // Grouping by sale, agent, name and values folds the rows multiplied by installments and
  // properties: sale 1, with two installments to agent 50 and two properties, joins as four rows
  // but yields one.
  const std::string sql =
      std::string("select VP.CODIGOVENDA , VP.CODIGOPESSOAFIN , PE.NOME , VE.VALORTOTALVENDA , VE.VALORTOTALCOMISSAO ") +
      kVendasAngariadas + kCondicoes + MontarFiltros() +
      " group by VP.CODIGOVENDA, VP.CODIGOPESSOAFIN, PE.NOME, VE.VALORTOTALVENDA, VE.VALORTOTALCOMISSAO ";
  FCdsSintetico = ExecutarSQL(sql, ParametrosConsulta(), true, false, 10, "", nullptr, true);
  // No rows means no header, no agent line and no closing band.
  if (FCdsSintetico->IsEmpty()) return;
  // Sorting by name and then code keeps the two agents named Carlos (50 and 52) apart and each
  // agent's rows adjacent, which the code-change break below needs.
  FCdsSintetico->SetIndexFieldNames("NOME;CODIGOPESSOAFIN;CODIGOVENDA");
  FMapVendasAng = &FCdsSintetico->Mapper<TnMapVendasAng>();
  FTotalVenda = 0;
  FTotalComissao = 0;
  FQuantidade = 0;
  // 0 means no agent yet, so the first row does not flush an empty line; agent codes are taken to
  // be 1 or more.
  FOldCodigoPessoa = 0;
  for (FCdsSintetico->First(); !FCdsSintetico->Eof(); FCdsSintetico->Next()) {
    // With Ana (51) on sales 2, 4 and 5, the first Carlos row prints 0051, 0003, 290.000,00 and
    // 14.500,00.
    if (FOldCodigoPessoa >= 1 && FOldCodigoPessoa != FMapVendasAng->CODIGOPESSOAFIN.AsInteger()) ImprimirAngariador();
    SomarTotaisAngariador();
    FOldCodigoPessoa = FMapVendasAng->CODIGOPESSOAFIN.AsInteger();
    FOldNomePessoa = FMapVendasAng->NOME.AsString();
  }
  // No row follows the last agent to trigger its line, so it is flushed here; the empty check
  // above guarantees there is one.
  ImprimirAngariador();
  RepPrintSection(11);
}

void TRptSalesByLister::SomarTotaisAngariador() {
  FQuantidade += 1;
  FTotalVenda += FMapVendasAng->VALORTOTALVENDA.AsFloat();
  FTotalComissao += FMapVendasAng->VALORTOTALCOMISSAO.AsFloat();
}

// Reads the FOld fields because it runs when the cursor already stands on the next agent's row;
// zeroing the totals afterwards starts that agent from nothing.
void TRptSalesByLister::ImprimirAngariador() {
  Publicar("R1", Codigo(FOldCodigoPessoa));
  Publicar("R2", FOldNomePessoa);
  Publicar("R3", Codigo(FQuantidade));
  Publicar("R4", Valor(FTotalVenda));
  Publicar("R5", Valor(FTotalComissao));
  RepPrintSection(9);
  FTotalVenda = 0;
  FTotalComissao = 0;
  FQuantidade = 0;
}

// Per listing agent, each sale once with its properties below it.
void TRptSalesByLister::ImprimirAnalitico() {
  if (!NoModelo(2, FModelo)) return;
  DestruirAoSair finalmente{FCdsAnalitico};
  // distinct leaves one row per agent, sale and property even when installments repeat them. The
  // responsible-seller join keeps one seller per sale; in the tests that is the lowest code, 40
  // over 41.
  const std::string sql =
      std::string("select distinct VP.CODIGOPESSOAFIN , PE.NOME , VE.DATAVENDA , VE.CODIGOVENDA , VE.TIPOVENDA ,") +
      " MO.CODIGOMOEDA , MO.NOMEMOEDA , " + report_common::CotacaoMoedaVenda("VE") + " VALORCOTACAOMOEDA ," +
      " VE.VALORTOTALVENDA , VE.VALORTOTALCOMISSAO , PO.CODIGOPESSOAFIN CODIGOPROP , PE2.NOME NOMEPROP ,"
      " VI.CODIGOIMOVEL , TI.DSTPIMOVEL , EN.ENDERECO1 , IM.NRENDERECO , EN.COMPLEMENTO COMPLEND ,"
      " IM.COMPLEMENTO COMPLIMO , EN.ENDERECO2 " +
      kVendasAngariadas + report_common::JoinMoedaVenda("VE", "MO") +
      " join IMOVEL IM on IM.CODIGOESCRIT = VE.CODIGOESCRIT and IM.CODIGOIMOVEL = VI.CODIGOIMOVEL" +
      report_common::JoinVendedorResponsavel("PO", "VE.CODIGOESCRIT", "VE.CODIGOVENDA") +
      " left join PessoaFinanceiro PE2 on PE2.CODIGOPESSOAFIN = PO.CODIGOPESSOAFIN"
      " left join TPIMOVEL TI on TI.CODIGOTPIMOVEL = IM.CODIGOTPIMOVEL"
      " left join VENDERECO EN on EN.CODIGOENDERECO = IM.CODIGOENDERECO " +
      kCondicoes + MontarFiltros() +
      " order by PE.NOME, VP.CODIGOPESSOAFIN, VE.DATAVENDA, VE.TIPOVENDA, VE.CODIGOVENDA, VI.CODIGOIMOVEL";
  FCdsAnalitico = ExecutarSQL(sql, ParametrosConsulta(), true, false, 10, "", nullptr, true);
  if (FCdsAnalitico->IsEmpty()) return;
  // Names compare as in the synthetic part, so both list the agents alike.
  FCdsAnalitico->SetIndexFieldNames("NOME;CODIGOPESSOAFIN;DATAVENDA;TIPOVENDA;CODIGOVENDA;CODIGOIMOVEL");
  FMapVenda = &FCdsAnalitico->Mapper<TnMapperVenda>();
  // After the synthetic closing band the page is already under way, so no page-start hook fires
  // and the header is printed here. Run alone, this part gets band 12 from the hook on its first
  // page.
  if (NoModelo(1, FModelo)) RepPrintSection(12);
  int agente_ant = 0;
  int venda_ant = 0;
  for (FCdsAnalitico->First(); !FCdsAnalitico->Eof(); FCdsAnalitico->Next()) {
    const int agente = FMapVenda->CODIGOPESSOAFIN.AsInteger();
    const int venda = FMapVenda->CodigoVenda.AsInteger();
    if (agente != agente_ant) {
      Publicar("R1", Codigo(agente));
      Publicar("R2", FMapVenda->Nome.AsString());
      RepPrintSection(15);
    }
    // Checking the agent matters because one sale can have several agents: sale 2 ends Carlos 50's
    // rows and starts Carlos 52's with the same code, and still needs its row again.
    if (venda != venda_ant || agente != agente_ant) ImprimirVenda();
    ImprimirImovel();
    venda_ant = venda;
    agente_ant = agente;
  }
  RepPrintSection(11);
}

void TRptSalesByLister::ImprimirVenda() {
  TnMapperVenda& m = *FMapVenda;
  Publicar("R1", m.DataVenda.AsString());
  Publicar("R2", Codigo(m.CodigoVenda.AsInteger()));
  Publicar("R3", DescricaoTipoVenda(m.TipoVenda.AsInteger()));
  Publicar("R4", Codigo(m.CodigoProp.AsInteger()));
  Publicar("R5", m.NomeProp.AsString());
  Publicar("R6", Codigo(m.CodigoMoeda.AsInteger()));
  Publicar("R7", m.NomeMoeda.AsString());
  Publicar("R8", Valor(m.ValorTotalVenda.AsFloat()));
  Publicar("R9", Valor(m.ValorTotalComissao.AsFloat()));
  // Per the tests, sale 1 (100.000,00 in dollars) shows 20.000,00 here. A sale in reais, one
  // quoted 0 and one without a quotation leave it empty.
  Publicar("R10", report_common::ValorNaMoeda(m.CodigoMoeda.AsInteger(), m.ValorTotalVenda.AsFloat(),
                                              m.ValorCotacaoMoeda.IsNull(), m.ValorCotacaoMoeda.AsFloat()));
  RepPrintSection(13);
}

void TRptSalesByLister::ImprimirImovel() {
  TnMapperVenda& m = *FMapVenda;
  std::string endereco = m.DsTpImovel.AsString() + " - " + m.Endereco1.AsString() + ", " + m.NrEndereco.AsString();
  // Null complements are skipped so they add no stray spaces: property 102 reads Apartamento - Rua
  // das Flores, 200 Apto 11 - Centro - Curitiba/PR.
  if (!m.ComplEnd.IsNull()) (endereco += " ") += m.ComplEnd.AsString();
  if (!m.ComplImo.IsNull()) (endereco += " ") += m.ComplImo.AsString();
  endereco += " - " + m.Endereco2.AsString();
  Publicar("R1", Codigo(m.CodigoImovel.AsInteger()));
  Publicar("R2", endereco);
  RepPrintSection(14);
}

void TRptSalesByLister::MostrarMensagens() {
  for (const std::string& texto : FListMsg) Report->MsgMensagem(0, texto);
}

}  // namespace rpt_sales_by_lister

REGISTER_REPORT_CLASS(rpt_sales_by_lister::TRptSalesByLister);
