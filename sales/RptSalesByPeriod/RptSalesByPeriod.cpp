/*
 * Builds a sales-by-period report. It reads the user's parameters, runs one query for sale rows
 * and one for the buyers and sellers of each sale, then walks the sale rows in company, group and
 * sale order, printing report sections from values it publishes as named parameters. LerParametros
 * must run before MontarSQL and ExpressaoQuebra, which read its fields, and AbrirConsultas must
 * run before any printing, which reads the row under the sale cursor through Venda(). Report type
 * "3" takes the buyers listing path; the other types share a path that mixes synthetic blocks,
 * which count and sum sales by type, with analytic lines per sale, property and person. Group and
 * grand totals build up as sales print, and the page breaks when MudouEmpresa reports a change of
 * company.
 */
#include "sales/RptSalesByPeriod/RptSalesByPeriod.h"

#include "common/SalesJoins.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_sales_by_period {

using namespace host;
using report_common::MudouEmpresa;

namespace {

// Thrown by LerParametros when the final date is earlier than the initial one.
const char* const kMensagemPeriodo = "Data inicial do período de vendas não pode ser maior que a data final. Verifique!";

// Money text with thousands grouping and always two decimals; the 0 before the point keeps a
// leading digit, so 0.5 prints with a 0 before its 50 cents.
std::string Valor(double v) { return FormatFloat("#,##0.00", v); }
// Codes are padded to at least four digits: 7 prints as 0007, while 12345 keeps all five.
std::string Codigo(int v) { return FormatFloat("0000", v); }

// Turns a user inclusion expression for one column into an SQL condition; every caller appends the
// result right after an existing condition, so it is never the first term of a WHERE.
std::string Filtro(const std::string& coluna, const std::string& expressao) {
  return FilterInterval({coluna}, expressao, {1}, true, 0);
}

// The company is the person whose code is the company code (PE).
const std::string kFromComum =
    std::string(" FROM VENDA V ") +
    " JOIN VENDAIMOVEL VI "
    " ON VI.CODIGOESCRIT = V.CODIGOESCRIT "
    " AND VI.CODIGOVENDA = V.CODIGOVENDA "
    " JOIN IMOVEL I ON I.CODIGOESCRIT = V.CODIGOESCRIT "
    " AND I.CODIGOIMOVEL = VI.CODIGOIMOVEL "
    " LEFT JOIN EMPREENDIMENTO EP ON EP.CODIGOESCRIT = I.CODIGOESCRIT "
    " AND EP.CODIGOEMPREEND = I.CODIGOEMPREEND "
    " LEFT JOIN TPIMOVEL TI ON TI.CODIGOTPIMOVEL = I.CODIGOTPIMOVEL "
    " LEFT JOIN VENDERECO EN ON EN.CODIGOENDERECO = I.CODIGOENDERECO " +
    report_common::JoinProprietarioResponsavel("IP", "V.CODIGOESCRIT", "VI.CODIGOIMOVEL") +
    " left join PessoaFinanceiro PP ON PP.CODIGOPESSOAFIN = IP.CODIGOPESSOAFIN" +
    report_common::JoinMoedaVenda("V", "M") + " join PessoaFinanceiro PE ON PE.CODIGOPESSOAFIN = V.CODIGOESCRIT ";

}  // namespace

std::string TRptSalesByPeriod::Versao() { return "[versao: 1.1.88.0]"; }

// Sections 8, 12 and 19, which ImprimirCabecalhoColunas prints, are not in this list.
std::vector<int> TRptSalesByPeriod::CriarListaSectionsParaZebrar() { return {9, 10, 11, 13, 14, 16, 17, 15, 18, 20}; }

// No parameter change, enter or exit event needs handling in this report.
void TRptSalesByPeriod::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptSalesByPeriod::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptSalesByPeriod::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptSalesByPeriod::DepoisConfigurar(TObject*) {
  // Assigning the hook replaces any handler already set; from here on every printed section passes
  // through ImprimirCabecalhoColunas.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptSalesByPeriod::ImprimirCabecalhoColunas(TObject*, int section) {
  // Only section 1 triggers a header, and which one depends on the report type: type "2" prints 12
  // each time section 1 prints, and an unknown type prints none.
  if (section != 1) return;
  if (FParTipoRelatorio == "1") {
    Report->RepPrintSection(8);
  } else if (FParTipoRelatorio == "2") {
    Report->RepPrintSection(12);
  } else if (FParTipoRelatorio == "3") {
    Report->RepPrintSection(19);
  }
}

// Values stay until overwritten, so every caller publishes all the values a section uses before
// calling Secao, and blanks R1/R2 where a section must not show leftovers.
void TRptSalesByPeriod::Publicar(const std::string& key, const std::string& text) {
  Report->GetParams()->SetValues(key, text);
}

void TRptSalesByPeriod::Secao(int section) { Report->RepPrintSection(section); }

void TRptSalesByPeriod::LerParametros() {
  // Codes are trimmed so that an all-blank parameter counts as empty and adds no filter in
  // MontarSQL.
  FParCodigoEscrit = Trim(RepParam("pCodigoEscrit"));
  FParCodigoEmpreend = Trim(RepParam("pCodigoEmpreend"));
  // An unparseable date becomes 0; when both dates are unparseable they are equal and pass the
  // check below.
  FParDataInicial = StrToDateTimeDef(RepParam("pDataInicial"), 0);
  FParDataFinal = StrToDateTimeDef(RepParam("pDataFinal"), 0);
  // The period is checked as soon as the dates are read, so a reversed period throws before the
  // remaining parameters, the company header or any query; equal dates pass.
  if (!(FParDataFinal >= FParDataInicial)) throw Exception(kMensagemPeriodo);
  FParTipoRelatorio = Trim(RepParam("pTipoRelatorio"));
  FParTipoOperacao = Trim(RepParam("pTipoOperacaoImobiliario"));
  FParCodigoImovelIncl = Trim(RepParam("pCodigoImovel"));
  FParCodigoPessoaProprietarioIncl = Trim(RepParam("pCodigoPessoaProprietario"));
  FParCodigoPessoaCompradorIncl = Trim(RepParam("pCodigoPessoaComprador"));
  FParCodigoPessoaVendedorIncl = Trim(RepParam("pCodigoPessoaVendedor"));
  FParCodigoPessoaAngariadorIncl = Trim(RepParam("pCodigoPessoaAngariador"));
  // A non-numeric pOrdenar falls back to 0, which orders by sale date.
  FOrdenar = StrToIntDef(RepParam("pOrdenar"), 0);
  // Only the low byte of the number is kept before the cast, e.g. 257 becomes 1.
  FParExibirVenda = static_cast<TnTipoVendaExibir>(StrToIntDef(RepParam("pExibirVenda"), 0) & 0xFF);
  FQuebraEmpresa = report_common::LerTipoQuebraRelatorio(RepParam("pQuebraEmpresa"));
}

// Chooses the SQL expression whose value forms the QUEBRA column, the grouping key. Order 0 groups
// by sale date, 1 by sale type and 3 by development, with a null development as 0. Any other
// order, 2 included, puts every row in the constant group 1.
std::string TRptSalesByPeriod::ExpressaoQuebra() const {
  std::string expressao;
  switch (FOrdenar) {
    case 0: expressao = "V.DATAVENDA"; break;
    case 1: expressao = "V.TIPOVENDA"; break;
    case 3: expressao = "coalesce(I.CODIGOEMPREEND, 0)"; break;
    default: expressao = "1"; break;
  }
  // The buyers listing leaves out the per-property columns, so DISTINCT on the select list
  // collapses rows that differ only in property into one per sale and development.
  if (FParTipoRelatorio == "3") expressao = "distinct " + expressao;
  return expressao;
}

// The conditions shared by the sales and the persons query.
std::string TRptSalesByPeriod::MontarSQL() const {
  // Both ends of the period are inclusive, and the dates are passed through ValorParaSQL as date
  // values.
  std::string sql = " WHERE V.DATAVENDA >= " + ValorParaSQL(Variant::FromDate(FParDataInicial), TFieldType::ftDate) +
                    " AND V.DATAVENDA <= " + ValorParaSQL(Variant::FromDate(FParDataFinal), TFieldType::ftDate);
  if (!FParCodigoEscrit.empty()) sql += " " + Filtro("V.CODIGOESCRIT", FParCodigoEscrit);
  // Any other display choice adds no cancellation condition, so active and cancelled sales both
  // appear.
  if (FParExibirVenda == veAtiva) {
    sql += " and (V.DATACANCELAMENTO is null) ";
  } else if (FParExibirVenda == veCancelada) {
    sql += " and (V.DATACANCELAMENTO is not null) ";
  }
  if (!FParTipoOperacao.empty()) sql += " " + Filtro("V.TIPOOPERACAOIMOBILIARIO", FParTipoOperacao);
  if (!FParCodigoEmpreend.empty()) sql += " " + Filtro("I.CODIGOEMPREEND", FParCodigoEmpreend);
  if (!FParCodigoImovelIncl.empty()) sql += " " + Filtro("I.CODIGOIMOVEL", FParCodigoImovelIncl);
  // Any responsible owner of the property selects it; the line shows the one of lowest code.
  if (!FParCodigoPessoaProprietarioIncl.empty()) {
    // EXISTS tests without joining, so several matching owners do not multiply the sale rows.
    sql += std::string(" AND EXISTS (SELECT 1 ") + " FROM IMOVELPESSOA IPF " + " WHERE IPF.CODIGOESCRIT = V.CODIGOESCRIT " +
           " AND IPF.CODIGOIMOVEL = VI.CODIGOIMOVEL " + " AND IPF.RESPONSAVEL = 1 AND IPF.TIPOVINCULO = 1 " +
           Filtro("IPF.CODIGOPESSOAFIN", FParCodigoPessoaProprietarioIncl) + ")";
  }
  // Buyers, sellers and the angariador filter follow the same pattern: a filtered person must be
  // linked to the sale in the named table, and a match adds no rows.
  if (!FParCodigoPessoaCompradorIncl.empty()) {
    sql += std::string(" AND EXISTS (SELECT 1 ") + " FROM VENDACOMPRADOR VC " +
           " WHERE VC.CODIGOESCRIT = V.CODIGOESCRIT " + " AND VC.CODIGOVENDA = V.CODIGOVENDA " +
           Filtro("VC.CODIGOPESSOAFIN", FParCodigoPessoaCompradorIncl) + ")";
  }
  if (!FParCodigoPessoaVendedorIncl.empty()) {
    sql += std::string(" AND EXISTS (SELECT 1 ") + " FROM VENDAVENDEDOR VV2 " +
           " WHERE VV2.CODIGOESCRIT = V.CODIGOESCRIT " + " AND VV2.CODIGOVENDA = V.CODIGOVENDA " +
           Filtro("VV2.CODIGOPESSOAFIN", FParCodigoPessoaVendedorIncl) + ")";
  }
  if (!FParCodigoPessoaAngariadorIncl.empty()) {
    // The angariador filter matches people in the sale's VENDACOMISSAOPAGAR rows.
    sql += std::string(" AND EXISTS (SELECT 1 ") + " FROM VENDACOMISSAOPAGAR CP " +
           " WHERE CP.CODIGOESCRIT = V.CODIGOESCRIT " + " AND CP.CODIGOVENDA = V.CODIGOVENDA " +
           Filtro("CP.CODIGOPESSOAFIN", FParCodigoPessoaAngariadorIncl) + ")";
  }
  return sql;
}

void TRptSalesByPeriod::AbrirConsultas() {
  // The same conditions go into both queries, so the persons set holds people only of sales that
  // pass the filters applied to the sales set.
  const std::string condicoes = MontarSQL();
  const bool compradores = FParTipoRelatorio == "3";

  std::string sql = "SELECT " + ExpressaoQuebra() + " QUEBRA " + ", V.CODIGOVENDA " + " ,V.DATAVENDA " +
                    " ,V.TIPOVENDA " + " ,I.CODIGOEMPREEND " + " ,EP.NOMEEMPRE " + " ,V.VALORTOTALVENDA " +
                    " ,V.VALORTOTALCOMISSAO " + " ,PE.NOME NOMEEMPRESA " + " ,PE.INSCFEDERAL INSCRFEDERALEMPRESA " +
                    " , V.DATACANCELAMENTO ";
  // Property, address, currency, owner, document and payment-type columns are fetched only outside
  // the buyers listing; the buyers path reads none of them.
  if (!compradores) {
    sql +=
        " ,EP.ADESAORET  ,I.CODIGOIMOVEL  ,TI.DSTPIMOVEL  ,I.NRENDERECO  ,I.DESCRESTRUTURA  ,EN.COMPLEMENTO "
        " ,EN.ENDERECO2  ,EN.ENDERECO1  ,M.CODIGOMOEDA  ,M.NOMEMOEDA "
        " ," + report_common::CotacaoMoedaVenda("V") + " VALORCOTACAOMOEDA "
        " ,PP.CODIGOPESSOAFIN CODIGOPESSOAPROPRIETARIO  ,PP.NOME NOMEPESSOAPROPRIETARIO "
        " ,I.COMPLEMENTO as COMPLIMOVEL  ,DC.REGMATRICULA  ,DC.IPTUCODIGO "
        " ,(SELECT p.TIPOS FROM TIPOSPROCESSOVENDA (V.CODIGOESCRIT, V.CODIGOVENDA) p ) TIPOSPARCELA ";
  }
  // IMOVELDOC is joined only in this query and by a LEFT join, so sales without a document still
  // appear; the persons query does not need it.
  sql += std::string(", V.CODIGOESCRIT ") + kFromComum + "left join IMOVELDOC DC " +
         "on DC.CODIGOESCRIT = V.CODIGOESCRIT " + "and DC.CODIGOIMOVEL = VI.CODIGOIMOVEL " + condicoes;
  FCdsVenda = ExecutarSQL(sql, Variant(), true, false, -1, "", nullptr, true);
  FMapVenda = &FCdsVenda->Mapper<TMapperRel>();
  // The index sets the walk order that every printing loop relies on: company, then group, then
  // sale, so all rows of one sale within a group are adjacent.
  FCdsVenda->SetIndexFieldNames("CODIGOESCRIT;QUEBRA;CODIGOVENDA");

  // DISTINCT removes the repeats that the sale's several property and owner rows from kFromComum
  // would produce, leaving one row per person and role per sale.
  std::string pessoas = std::string("select distinct V.CODIGOVENDA , VP.CodigoPessoaFin, VP.TipoPessoa, PF.Nome, V.CODIGOESCRIT ") +
                        kFromComum + " join (select V2.CodigoEscrit " + ", V2.CodigoVenda " + ", VC2.CodigoPessoaFin " +
                        ", 'Compr.' TipoPessoa " + "from Venda V2 " + "join VENDACOMPRADOR VC2 " +
                        "on VC2.CODIGOESCRIT = V2.CODIGOESCRIT " + "and VC2.CODIGOVENDA = V2.CODIGOVENDA ";
  // Sellers are added through UNION ALL only outside the buyers listing, tagged 'Vend.' beside the
  // buyers' 'Compr.'.
  if (!compradores) {
    pessoas +=
        "union all select V3.CodigoEscrit , V3.CodigoVenda , VV.CodigoPessoaFin , 'Vend.' TipoPessoa from Venda V3 "
        "join VENDAVENDEDOR VV on VV.CODIGOESCRIT = V3.CODIGOESCRIT and VV.CODIGOVENDA = V3.CODIGOVENDA";
  }
  pessoas += std::string(") VP ") + "on VP.CodigoEscrit = V.CodigoEscrit " + "and VP.Codigovenda = V.CodigoVenda " +
             "join PESSOAFINANCEIRO PF " + "on PF.CODIGOPESSOAFIN = VP.CODIGOPESSOAFIN " + condicoes;
  FCdsPessoa = ExecutarSQL(pessoas, Variant(), true, false, -1, "", nullptr, true);
  FMapPessoa = &FCdsPessoa->Mapper<TnMapperPes>();
  // Indexing on company and sale first lets SetRange select one sale's people; within a sale,
  // 'Compr.' sorts before 'Vend.', then by person code.
  FCdsPessoa->SetIndexFieldNames("CODIGOESCRIT;CODIGOVENDA;TIPOPESSOA;CODIGOPESSOAFIN");
}

void TRptSalesByPeriod::ImprimirInterno() {
  // Per-run state is reset here rather than in ZerarTotais, including the set that keeps grand
  // totals from counting a sale twice.
  FOldCodigoEscritDataVenda = 0;
  FCodigoEscritPagina = 0;
  FVendasContadas.clear();
  // Parameters must be read first because the company header is configured with FParCodigoEscrit
  // and FQuebraEmpresa.
  LerParametros();
  FCabecalhoEmpresa.Configurar(Report->GetParams(), FParCodigoEscrit, FQuebraEmpresa,
                               {"pNomeEmpresa", "pInscrFederalEmpresa"});
  DestruirAoSair finalmente{FCdsVenda, FCdsPessoa};
  AbrirConsultas();
  // With no sale rows nothing is printed at all, neither the company header nor any totals.
  if (FCdsVenda->IsEmpty()) return;
  FCdsVenda->First();
  // The first row's company becomes the page company, so QuebrarPaginaEmpresa breaks only when a
  // later row differs from it.
  FCodigoEscritPagina = Venda().CODIGOESCRIT.AsInteger();
  PublicarEmpresa(FCodigoEscritPagina);
  ZerarTotais();
  if (FParTipoRelatorio == "3") {
    ImprimirCompradores();
  } else {
    ImprimirAnaliticoSintetico();
  }
}

void TRptSalesByPeriod::PublicarEmpresa(int codigo_escrit) {
  // The title reads Ativas or Canceladas for those filters and stays empty when both kinds are
  // shown.
  Publicar("pTitulo", FParExibirVenda == veAtiva ? "Ativas" : FParExibirVenda == veCancelada ? "Canceladas" : "");
  FCabecalhoEmpresa.Publicar(codigo_escrit);
}

// Every place that breaks for the company calls this: the page ends once per
// company, however many steps of the walk notice the change.
void TRptSalesByPeriod::QuebrarPaginaEmpresa(int codigo_escrit) {
  if (codigo_escrit == FCodigoEscritPagina) return;
  RepEndOfPage(true);
  PublicarEmpresa(codigo_escrit);
  FCodigoEscritPagina = codigo_escrit;
}

// Clears both the group and the grand accumulators; the set of counted sales is cleared separately
// in ImprimirInterno.
void TRptSalesByPeriod::ZerarTotais() {
  FTotalQuebraQtde = 0;
  FTotalQuebraVenda = 0;
  FTotalQuebraComissao = 0;
  FTotalGeralQtde = 0;
  FTotalGeralVenda = 0;
  FTotalGeralComissao = 0;
}

void TRptSalesByPeriod::ImprimirAnaliticoSintetico() {
  const bool analitico = CheckInInclusion(Variant(2), FParTipoRelatorio, {1});
  // With date ordering, a synthetic block prints for each date group. Otherwise the block is built
  // without stopping at group changes and prints again only when the company changes. Type "2"
  // starts with no block pending.
  const bool blocos_data = FOrdenar == 0;
  bool sintetico_pendente = FParTipoRelatorio != "2";
  bool primeira = true;
  std::string quebra_ant;
  std::string tipos_ant;
  int venda_ant = 0;
  int escrit_ant = 0;

  FVendasComMoedaSemCotacao.clear();
  // Set to 1 while a synthetic block prints and to 2 while analytic lines print.
  FTipoImprimindo = FParTipoRelatorio == "2" ? 2 : 1;
  FCdsVenda->First();
  while (!FCdsVenda->Eof()) {
    const std::string quebra = Venda().QUEBRA.AsString();
    const int escrit = Venda().CODIGOESCRIT.AsInteger();
    const int venda = Venda().CODIGOVENDA.AsInteger();
    // With the company break a group never spans two companies: its total
    // closes on the page of its own company.
    const bool mudou_empresa = MudouEmpresa(escrit_ant, escrit, FQuebraEmpresa);
    // A group starts on the first row, on a new QUEBRA value or on a change of company.
    const bool novo_grupo = primeira || quebra != quebra_ant || mudou_empresa;
    if (novo_grupo) {
      // Before a new group starts, the previous sale's people, its payment forms and the group
      // total are printed; type "1" skips this step.
      if (analitico && !primeira && FParTipoRelatorio != "1") {
        ImprimirPessoasVenda(escrit_ant, venda_ant);
        ImprimirFormasPagamento(tipos_ant);
        ImprimirTotalGrupo();
        // The page breaks only after the old group's total has printed, so that total stays on the
        // old company's page; the second call below is then a no-op.
        if (mudou_empresa) QuebrarPaginaEmpresa(escrit);
      }
      // Each company gets its own synthetic block.
      if (mudou_empresa && FParTipoRelatorio != "2") sintetico_pendente = true;
      if (sintetico_pendente) {
        if (mudou_empresa) QuebrarPaginaEmpresa(escrit);
        FTipoImprimindo = 1;
        ImprimirSintetico(blocos_data);
        // The block stays pending only with date blocks, so the next date group gets its own
        // block.
        sintetico_pendente = blocos_data;
        Secao(11);
        // Section 12 follows only when analytic lines come next.
        if (analitico) Secao(12);
      }
      if (analitico) FTipoImprimindo = 2;
    }
    if (analitico) {
      // Another row of the same sale in the same group is another property: only its details
      // print, and the sale line, totals and people are not repeated.
      if (!novo_grupo && escrit == escrit_ant && venda == venda_ant) {
        ImprimirDetalhesImovel();  // another property of the same sale
      } else {
        // Within a group, the previous sale's people and payment forms print here, just before the
        // next sale's line; at a group change the closing step above handles them.
        if (!novo_grupo) {
          ImprimirPessoasVenda(escrit_ant, venda_ant);
          ImprimirFormasPagamento(tipos_ant);
        }
        ImprimirVenda();
      }
    }
    quebra_ant = quebra;
    venda_ant = venda;
    // Kept from the current row because the payment forms print only after the cursor has moved on
    // to the next sale.
    tipos_ant = Venda().TIPOSPARCELA.AsString();
    escrit_ant = escrit;
    primeira = false;
    FCdsVenda->Next();
  }

  // The whole-set synthetic total prints only for type "1" with date ordering, after all the date
  // blocks.
  if (FParTipoRelatorio == "1" && FOrdenar == 0) ImprimirTotalGeralSintetico();
  if (analitico) {
    ImprimirPessoasVenda(escrit_ant, venda_ant);
    ImprimirFormasPagamento(tipos_ant);
    ImprimirTotalGrupo();
    // The grand total prints for every order; only the section 11 before it is skipped for order
    // 2.
    if (FOrdenar != 2) {
      Secao(11);
      ImprimirTotalGeral();
    }
  }
  if (analitico && FOrdenar == 2) ImprimirTotalGeral();
}

// Prints one synthetic block: a date heading first in date-block mode, then one line per run of a
// sale type, then a sum line.
void TRptSalesByPeriod::ImprimirSintetico(bool blocos_data) {
  const TLinhaSinteticoArray linhas = MontarLinhasSintetico(blocos_data);
  if (blocos_data && FOrdenar == 0) {
    const int escrit = Venda().CODIGOESCRIT.AsInteger();
    // FOldCodigoEscritDataVenda holds the company of the last synthetic line printed across calls,
    // so a block for a new company breaks the page before its heading.
    if (MudouEmpresa(FOldCodigoEscritDataVenda, escrit, FQuebraEmpresa)) QuebrarPaginaEmpresa(escrit);
    Publicar("pDescrQuebra", "Data Venda: " + FormatDateTime("dd/mm/yyyy", Venda().DATAVENDA.AsDateTime()));
    Secao(15);
    FOldCodigoEscritDataVenda = escrit;
  }
  for (const TLinhaSintetico& linha : linhas) {
    // When the scan is not stopped at the company, lines can change company in the middle of a
    // block, so each line checks again.
    if (MudouEmpresa(FOldCodigoEscritDataVenda, linha.CodigoEscrit, FQuebraEmpresa)) {
      QuebrarPaginaEmpresa(linha.CodigoEscrit);
    }
    Publicar("R1", linha.TipoVenda);
    Publicar("R2", IntToStr(linha.Qtde));
    Publicar("R3", Valor(linha.ValorVenda));
    Publicar("R4", Valor(linha.ValorComissao));
    Secao(9);
    FOldCodigoEscritDataVenda = linha.CodigoEscrit;
  }
  // The sum adds only this block's lines, so with date blocks it is the total for that date.
  const TLinhaSintetico soma = SomarLinhasSintetico(linhas);
  Publicar("R2", IntToStr(soma.Qtde));
  Publicar("R3", Valor(soma.ValorVenda));
  Publicar("R4", Valor(soma.ValorComissao));
  Secao(10);
}

// Scans ahead from the current row (to the end of its group when asked, and,
// when asked, never past its company with the company break) and comes back
// to it.
TLinhaSinteticoArray TRptSalesByPeriod::MontarLinhasSintetico(bool parar_na_quebra, bool parar_na_empresa) {
  TLinhaSinteticoArray linhas;
  const int registro = FCdsVenda->RecNo();
  const std::string quebra = Venda().QUEBRA.AsString();
  const int escrit_inicio = Venda().CODIGOESCRIT.AsInteger();
  std::set<std::pair<int, int>> contadas;  // a sale is counted once, however many rows it has
  int escrit_ant = 0;
  // Starting at -1 makes the first counted row of any other type open a line.
  int tipo_ant = -1;
  while (!FCdsVenda->Eof() && (!parar_na_quebra || Venda().QUEBRA.AsString() == quebra) &&
         !(parar_na_empresa && FQuebraEmpresa == 1 && Venda().CODIGOESCRIT.AsInteger() != escrit_inicio)) {
    const int escrit = Venda().CODIGOESCRIT.AsInteger();
    const int venda = Venda().CODIGOVENDA.AsInteger();
    if (contadas.insert({escrit, venda}).second) {
      const int tipo = Venda().TIPOVENDA.AsInteger();
      // Rows come in company, group and sale order, not in type order, so sale types A, A, B, A
      // give three lines: A with 2, B with 1 and A with 1. A company change also opens a line,
      // even for the same type.
      if (tipo != tipo_ant || (escrit != escrit_ant && escrit_ant > 0)) {
        TLinhaSintetico linha;
        linha.TipoVenda = DescricaoTipoVenda(tipo);
        linhas.push_back(linha);
        tipo_ant = tipo;
      }
      linhas.back().Qtde += 1;
      linhas.back().ValorVenda += Venda().VALORTOTALVENDA.AsFloat();
      linhas.back().ValorComissao += Venda().VALORTOTALCOMISSAO.AsFloat();
    }
    // Updated even for a repeated row of a counted sale, so each line carries the company of the
    // last row it scanned.
    linhas.back().CodigoEscrit = escrit;
    escrit_ant = escrit;
    FCdsVenda->Next();
  }
  // Restoring the record number leaves the caller's cursor where it was.
  FCdsVenda->SetRecNo(registro);
  return linhas;
}

// An empty list gives zero quantity and zero values.
TLinhaSintetico TRptSalesByPeriod::SomarLinhasSintetico(const TLinhaSinteticoArray& linhas) {
  TLinhaSintetico soma;
  for (const TLinhaSintetico& linha : linhas) {
    soma.Qtde += linha.Qtde;
    soma.ValorVenda += linha.ValorVenda;
    soma.ValorComissao += linha.ValorComissao;
  }
  return soma;
}

void TRptSalesByPeriod::ImprimirTotalGeralSintetico() {
  // Rewinds and scans the whole set without stops, so this total covers every company, with each
  // sale counted once; the cursor ends on the first row.
  FCdsVenda->First();
  const TLinhaSintetico soma = SomarLinhasSintetico(MontarLinhasSintetico(false, false));
  Publicar("R1", "Total Geral:");
  Publicar("R2", IntToStr(soma.Qtde));
  Publicar("R3", Valor(soma.ValorVenda));
  Publicar("R4", Valor(soma.ValorComissao));
  Secao(18);
}

void TRptSalesByPeriod::ImprimirVenda() {
  TMapperRel& m = Venda();
  Publicar("R1", FormatDateTime("dd/mm/yyyy", m.DATAVENDA.AsDateTime()));
  Publicar("R2", Codigo(m.CODIGOVENDA.AsInteger()));
  Publicar("R3", DescricaoTipoVenda(m.TIPOVENDA.AsInteger()));
  Publicar("R4", Codigo(m.CODIGOPESSOAPROPRIETARIO.AsInteger()));
  Publicar("R5", m.NOMEPESSOAPROPRIETARIO.AsString());
  Publicar("R6", m.CODIGOMOEDA.AsString());
  Publicar("R7", m.NOMEMOEDA.AsString());
  Publicar("R8", Valor(m.VALORTOTALVENDA.AsFloat()));
  Publicar("R9", Valor(m.VALORTOTALCOMISSAO.AsFloat()));
  const std::string em_moeda = report_common::ValorNaMoeda(m.CODIGOMOEDA.AsInteger(), m.VALORTOTALVENDA.AsFloat(),
                                                           m.VALORCOTACAOMOEDA.IsNull(), m.VALORCOTACAOMOEDA.AsFloat());
  // A sale with a currency code above 0 but no value in that currency is recorded in
  // FVendasComMoedaSemCotacao.
  if (m.CODIGOMOEDA.AsInteger() > 0 && em_moeda.empty()) FVendasComMoedaSemCotacao.push_back(m.CODIGOVENDA.AsString());
  Publicar("R10", em_moeda);
  // A cancellation date later than 0 marks the sale as cancelled.
  Publicar("R11", m.DATACANCELAMENTO.AsDateTime() > 0 ? "Cancelada" : "Ativa");
  Secao(13);
  ImprimirDetalhesImovel();
  // Group totals count the sale once in each group where it prints, and grand totals count it once
  // per run.
  SomarTotaisGrupo();
  SomarTotaisGerais();
}

void TRptSalesByPeriod::ImprimirDetalhesImovel() {
  TMapperRel& m = Venda();
  // Each detail line goes out through section 14, with a label in R1 and text in R2.
  auto linha = [this](const std::string& rotulo, const std::string& texto) {
    Publicar("R1", rotulo);
    Publicar("R2", texto);
    Secao(14);
  };
  // The development, structure and complement lines print only when present; the line with the
  // property code and address always prints.
  if (!m.CODIGOEMPREEND.IsNull()) linha("Empreendimento -", m.CODIGOEMPREEND.AsString() + " " + m.NOMEEMPRE.AsString());
  if (m.DESCRESTRUTURA.AsString() != "") linha("Estrutura -", m.DESCRESTRUTURA.AsString());
  if (Trim(m.COMPLIMOVEL.AsString()) != "") linha("Complemento -", m.COMPLIMOVEL.AsString());
  linha(Codigo(m.CODIGOIMOVEL.AsInteger()), MontarEndereco());

  // R1 and R2 are blanked so that the registry line carries no leftover address text in R2.
  Publicar("R1", "");
  Publicar("R2", "");
  std::string texto;
  if (Trim(m.IPTUCODIGO.AsString()) != "") texto = "Cod Prefeitura - " + m.IPTUCODIGO.AsString();
  if (Trim(m.REGMATRICULA.AsString()) != "") texto = TemDados("", texto, " | ") + "Matrícula - " + m.REGMATRICULA.AsString();
  if (!texto.empty()) {
    Publicar("R1", texto);
    Secao(14);
  }
}

std::string TRptSalesByPeriod::MontarEndereco() {
  TMapperRel& m = Venda();
  std::string endereco;
  // Non-null parts are joined in this order, each followed by a space.
  for (MappedField* campo : {&m.DSTPIMOVEL, &m.ENDERECO1, &m.NRENDERECO, &m.COMPLEMENTO, &m.ENDERECO2}) {
    if (!campo->IsNull()) endereco += campo->AsString() + " ";
  }
  // Cut to 105 characters, then trimmed; " / S" follows when ADESAORET is 1 and " / N" otherwise,
  // so "APTO RUA A 10 " becomes "APTO RUA A 10 / N".
  endereco = Trim(Copy(endereco, 1, 105));
  const bool ret = !m.ADESAORET.IsNull() && m.ADESAORET.AsInteger() == 1;
  return endereco + " / " + (ret ? "S" : "N");
}

void TRptSalesByPeriod::ImprimirPessoasVenda(int codigo_escrit, int codigo_venda) {
  // A range on the first two index fields limits the people to this one sale; each prints as, for
  // example, "Compr. 15 - " with the name in R2.
  FCdsPessoa->SetRange({Variant(codigo_escrit), Variant(codigo_venda)}, {Variant(codigo_escrit), Variant(codigo_venda)});
  for (FCdsPessoa->First(); !FCdsPessoa->Eof(); FCdsPessoa->Next()) {
    Publicar("R1", FMapPessoa->TipoPessoa.AsString() + " " + FMapPessoa->CodigoPessoaFin.AsString() + " - ");
    Publicar("R2", FMapPessoa->Nome.AsString());
    Secao(14);
  }
}

void TRptSalesByPeriod::ImprimirFormasPagamento(const std::string& tipos) {
  // A blank list prints nothing and leaves R1/R2 untouched.
  if (Trim(tipos).empty()) return;
  std::string formas;
  Publicar("R1", "");
  Publicar("R2", "");
  for (const std::string& item : StrToStrArray(tipos, ";")) {
    Add(formas, DescricaoTipoProcessoParcela(StrToIntDef(item, 0)), " \\ ", false);
  }
  if (!formas.empty()) {
    Publicar("R1", "Formas de Pagamento - ");
    Publicar("R2", formas);
    Secao(14);
  }
}

// Adds the current row's values; it runs once for each sale printed in a group.
void TRptSalesByPeriod::SomarTotaisGrupo() {
  FTotalQuebraQtde += 1;
  FTotalQuebraVenda += Venda().VALORTOTALVENDA.AsFloat();
  FTotalQuebraComissao += Venda().VALORTOTALCOMISSAO.AsFloat();
}

// A sale shown in two groups (two developments) enters the grand totals once.
void TRptSalesByPeriod::SomarTotaisGerais() {
  if (!FVendasContadas.insert({Venda().CODIGOESCRIT.AsInteger(), Venda().CODIGOVENDA.AsInteger()}).second) return;
  FTotalGeralQtde += 1;
  FTotalGeralVenda += Venda().VALORTOTALVENDA.AsFloat();
  FTotalGeralComissao += Venda().VALORTOTALCOMISSAO.AsFloat();
}

// The group accumulators are reset after printing, so each group total covers only its own sales.
void TRptSalesByPeriod::ImprimirTotalGrupo() {
  Publicar("R1", IntToStr(FTotalQuebraQtde));
  Publicar("R2", Valor(FTotalQuebraVenda));
  Publicar("R3", Valor(FTotalQuebraComissao));
  Secao(16);
  FTotalQuebraQtde = 0;
  FTotalQuebraVenda = 0;
  FTotalQuebraComissao = 0;
}

// Grand totals are never reset here; they cover the whole run.
void TRptSalesByPeriod::ImprimirTotalGeral() {
  Publicar("R1", IntToStr(FTotalGeralQtde));
  Publicar("R2", Valor(FTotalGeralVenda));
  Publicar("R3", Valor(FTotalGeralComissao));
  Secao(17);
}

void TRptSalesByPeriod::ImprimirCompradores() {
  std::string quebra_ant;
  int escrit_ant = 0;
  int venda_ant = 0;
  bool primeira = true;
  for (FCdsVenda->First(); !FCdsVenda->Eof(); FCdsVenda->Next()) {
    const int escrit = FCdsVenda->FieldByName("CODIGOESCRIT").AsInteger();
    const int venda = Venda().CODIGOVENDA.AsInteger();
    const std::string quebra = Venda().QUEBRA.AsString();
    const bool mudou_empresa = MudouEmpresa(escrit_ant, escrit, FQuebraEmpresa);
    const bool novo_grupo = primeira || quebra != quebra_ant || mudou_empresa;
    // The query yields a row per development of the sale: list it once per group.
    if (!novo_grupo && escrit == escrit_ant && venda == venda_ant) continue;
    // The previous group's total prints before the page break, so it lands on the old company's
    // page; on the first row all totals are zero and nothing prints.
    if (novo_grupo) ImprimirTotalQuebraCompradores();
    if (mudou_empresa) QuebrarPaginaEmpresa(escrit);
    if (novo_grupo) ImprimirDescricaoQuebra();

    Publicar("R1", FormatDateTime("DD/MM/YYYY", Venda().DATAVENDA.AsDateTime()));
    Publicar("R2", Codigo(venda));
    Publicar("R3", "");
    Publicar("R4", Valor(Venda().VALORTOTALVENDA.AsFloat()));
    Publicar("R5", Valor(Venda().VALORTOTALCOMISSAO.AsFloat()));
    Publicar("R6", Venda().DATACANCELAMENTO.AsDateTime() > 0 ? "Cancelada" : "Ativa");
    FCdsPessoa->SetRange({Variant(escrit), Variant(venda)}, {Variant(escrit), Variant(venda)});
    // The range is cancelled on both normal and failed exit, so later lookups see every person
    // again.
    try {
      FCdsPessoa->First();
      // The first buyer shares the sale's line; each further buyer prints on its own line with the
      // other columns blanked.
      if (!FCdsPessoa->IsEmpty()) {
        Publicar("R3", FMapPessoa->CodigoPessoaFin.AsString() + " - " + FMapPessoa->Nome.AsString());
        FCdsPessoa->Next();
      }
      RepPrintSection(20);
      for (; !FCdsPessoa->Eof(); FCdsPessoa->Next()) {
        for (const char* key : {"R1", "R2", "R4", "R5", "R6"}) Publicar(key, "");
        Publicar("R3", FMapPessoa->CodigoPessoaFin.AsString() + " - " + FMapPessoa->Nome.AsString());
        RepPrintSection(20);
      }
    } catch (...) {
      FCdsPessoa->CancelRange();
      throw;
    }
    FCdsPessoa->CancelRange();
    SomarTotaisGrupo();
    SomarTotaisGerais();

    quebra_ant = quebra;
    escrit_ant = escrit;
    venda_ant = venda;
    primeira = false;
  }
  ImprimirTotalQuebraCompradores();
  ImprimirTotalGeralCompradores();
}

// Heading text exists only for orders 0, 1 and 3; any other order, whose rows all share the
// constant group, prints no heading.
void TRptSalesByPeriod::ImprimirDescricaoQuebra() {
  std::string texto;
  switch (FOrdenar) {
    case 0: texto = "Data Venda: " + FormatDateTime("dd/mm/yyyy", Venda().DATAVENDA.AsDateTime()); break;
    case 1: texto = "Tipo Venda: " + DescricaoTipoVenda(Venda().TIPOVENDA.AsInteger()); break;
    case 3: texto = "Empreendimento: " + Venda().CODIGOEMPREEND.AsString() + " - " + Venda().NOMEEMPRE.AsString(); break;
    default: break;
  }
  if (texto.empty()) return;
  Publicar("pDescrQuebra", texto);
  Secao(15);
}

void TRptSalesByPeriod::ImprimirTotalQuebraCompradores() {
  // All-zero totals mean no sale since the last reset, as at the first group; a group of
  // zero-value sales still prints because its count is positive.
  if (FTotalQuebraQtde == 0 && FTotalQuebraVenda == 0 && FTotalQuebraComissao == 0) return;
  // Order 2 neither prints nor resets the group accumulators.
  if (FOrdenar == 2) return;
  PublicarTotaisCompradores("Totais:", FTotalQuebraQtde, FTotalQuebraVenda, FTotalQuebraComissao);
  Secao(11);
  FTotalQuebraQtde = 0;
  FTotalQuebraVenda = 0;
  FTotalQuebraComissao = 0;
}

void TRptSalesByPeriod::ImprimirTotalGeralCompradores() {
  // Skipped when no sale was listed.
  if (FTotalGeralQtde == 0 && FTotalGeralVenda == 0 && FTotalGeralComissao == 0) return;
  PublicarTotaisCompradores("Total Geral:", FTotalGeralQtde, FTotalGeralVenda, FTotalGeralComissao);
}

// The buyers listing's total line (18): a group's or the grand total.
void TRptSalesByPeriod::PublicarTotaisCompradores(const std::string& rotulo, int quantidade, double venda,
                                                  double comissao) {
  Publicar("R2", "");
  Publicar("R5", "Quantidade: " + ValorParaSQL(Variant(quantidade), TFieldType::ftInteger));
  Publicar("R1", rotulo);
  Publicar("R3", Valor(venda));
  Publicar("R4", Valor(comissao));
  Secao(18);
}

}  // namespace rpt_sales_by_period

REGISTER_REPORT_CLASS(rpt_sales_by_period::TRptSalesByPeriod);
