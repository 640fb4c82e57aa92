/*
 * Prints receipts for sale-installment settlements, one receipt per receipt number, from a single
 * main query whose rows are settlements. ImprimirInterno reads the parameters, then opens the main
 * query and the office-wide buyers dataset; if there are rows, it hands the walk to
 * report_common::PercorrerRecibos with callbacks that open a receipt, print each settlement and
 * close the receipt. The callbacks share the FCds cursor, read through Rel(), along with a
 * captured running total and FQtdeEventosReciboAtual. FDataPagamento is set by the receipt header
 * and read again when the receipt closes. The two look-ahead scans move the shared cursor and
 * restore it by bookmark, so the walk is not disturbed.
 */
#include "documents/RptInstallmentReceipt/RptInstallmentReceipt.h"

#include "common/AgencyReceipt.h"
#include "common/ReceiptWalk.h"
#include "frame/nrwBaseDllReg.h"
#include "host/runtime/convert.h"
#include "host/runtime/datetime.h"
#include "host/runtime/format.h"
#include "host/services/domain.h"
#include "host/services/inclusion.h"
#include "host/services/nutil.h"

namespace rpt_installment_receipt {

using namespace host;

namespace {

// Sections of the layout.
constexpr int kEmpresa = 16;
constexpr int kSeparador = 13;
constexpr int kPagador = 8;
constexpr int kEvento = 9;
constexpr int kTotal = 10;
constexpr int kAssinatura = 12;
constexpr int kLinhaEmBranco = 15;
constexpr int kObservacao = 17;
constexpr int kCabecalhoEventos = 18;
constexpr int kImovel = 20;
constexpr int kCompetencia = 21;
constexpr int kCompradores = 22;

// A receipt is filled with blank lines up to this many settlements.
constexpr int kLinhasRecibo = 10;
// Buyers are written in lines of at most this many characters.
constexpr int kLarguraCompradores = 76;
// The person group that holds the payer's accounting account.
constexpr uint8_t kGrupoContaContabil = 14;
// Installment kind of the down payment, the only one with an observation.
constexpr int kEntrada = 0;

// Grouped thousands and two decimals: 1234.5 prints as 1,234.50 where the separators are comma and
// point.
const char* const kFormatoValor = "#,##0.00";

// One row per property of a sale, with an address text joined from its parts. Each part is wrapped
// in COALESCE because concatenating a NULL in SQL makes the whole text NULL. AbrirImoveisVenda
// binds its parameters in order: office, then sale.
const char* const kSqlImoveisVenda =
    "  SELECT IMO.CODIGOIMOVEL   ,COALESCE(TI.DSTPIMOVEL, '') || ' ' ||     COALESCE(VE.DSTIPOLOGRADORO, '') || ' ' ||"
    "     COALESCE(VE.NOMELOGRADORO, '') || ', ' ||     COALESCE(IMO.NRENDERECO, '') || ' ' ||"
    "     COALESCE(VE.COMPLEMENTO, '') || ' ' ||     COALESCE(IMO.COMPLEMENTO, '') || ' - ' ||"
    "     COALESCE(VE.NOMEBAIRRO, '') || ' ' ||     COALESCE(VE.NOMEMUNICIPIO, '') || ' - ' ||"
    "     COALESCE(VE.SIGLAESTADO, '') AS DSIMOVEL   , IMO.DESCRESTRUTURA   FROM VENDAIMOVEL VI   JOIN IMOVEL IMO"
    "   ON VI.CODIGOESCRIT=IMO.CODIGOESCRIT   AND VI.CODIGOIMOVEL=IMO.CODIGOIMOVEL   LEFT JOIN TPIMOVEL TI"
    "   ON TI.CODIGOTPIMOVEL = IMO.CODIGOTPIMOVEL   LEFT JOIN VENDERECO VE   ON VE.CODIGOENDERECO = IMO.CODIGOENDERECO"
    "   LEFT JOIN IMOVELPESSOA IMP   ON IMP.CODIGOESCRIT = IMO.CODIGOESCRIT   AND IMP.CODIGOIMOVEL = IMO.CODIGOIMOVEL"
    "   AND IMP.TIPOVINCULO = 1 AND IMP.RESPONSAVEL = 1   WHERE IMO.CODIGOESCRIT=:pCODIGOESCRIT"
    "   AND VI.CODIGOVENDA=:pCODIGOVENDA";

// Fetches every buyer of every sale in the office once. ImprimirCompradores then narrows it to one
// sale with a range, instead of querying once per receipt.
const char* const kSqlCompradores =
    "SELECT VC.CODIGOESCRIT, VC.CODIGOVENDA, PF.CODIGOPESSOAFIN, PF.NOME FROM VENDACOMPRADOR VC "
    "JOIN PESSOAFINANCEIRO PF ON VC.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN WHERE CODIGOESCRIT = :pCodigoEscrit";

// Reads the rows of kSqlImoveisVenda by column name.
struct TMapImovelVenda : MapperBase {
  MappedField CODIGOIMOVEL{this, "CODIGOIMOVEL"};
  MappedField DSIMOVEL{this, "DSIMOVEL"};
  MappedField DESCRESTRUTURA{this, "DESCRESTRUTURA"};
};

struct TMapComprador : MapperBase {
  MappedField CodigoPessoaFin{this, "CodigoPessoaFin"};
  MappedField Nome{this, "Nome"};
};

}  // namespace

std::string TRptInstallmentReceipt::Versao() { return "[versao: 1.1.101.0]"; }

std::vector<int> TRptInstallmentReceipt::CriarListaSectionsParaZebrar() { return {}; }

void TRptInstallmentReceipt::DoParamChange(TObject*, TnpqParamItem*) {}
void TRptInstallmentReceipt::DoParamEnter(TObject*, TnpqParamItem*) {}
void TRptInstallmentReceipt::DoParamExit(TObject*, TnpqParamItem*) {}

void TRptInstallmentReceipt::DepoisConfigurar(TObject*) {
  // The receipt has no column headers; the handler stays empty on purpose.
  Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
}

void TRptInstallmentReceipt::ImprimirCabecalhoColunas(TObject*, int) {}

// ---- the run ----

void TRptInstallmentReceipt::ImprimirInterno() {
  // Rel() dereferences FMapperRel, which stays null until AbrirConsulta runs. The steps must
  // therefore keep this order. First() leaves the cursor on the row the company header is read
  // from.
  DestruirAoSair destruir{FCdsImoveisVenda, FCds, FCdsCompradores};
  LerParametros();
  AbrirConsulta();
  AbrirCompradores();
  // With no rows, nothing is printed, not even the company header.
  if (!FCds->IsEmpty()) {
    FCds->First();
    ImprimirRecibos();
  }
}

void TRptInstallmentReceipt::LerParametros() {
  // A missing or non-numeric value gives 0. For pCompet, 0 turns the month filter in MontarSQL
  // off. For pOrdenar, the fallback is payer order.
  FParCodigoEscrit = StrToIntDef(RepParam("pCodigoEscrit"), 0);
  FParCompet = StrToDateTimeDef(RepParam("pCompet"), 0);
  FParCodigoImovelIncl = Trim(RepParam("pCodigoImovel"));
  FParCodigoPessoaPagamentoIncl = Trim(RepParam("pCodigoPessoaPagamento"));
  FParNumeroReciboIncl = Trim(RepParam("pNumeroRecibo"));
  FParQtdeCopias = StrToIntDef(RepParam("pQtdeCopias"), 0);
  FParOrdenar = static_cast<TnOrdenacao>(StrToIntDef(RepParam("pOrdenar"), ordPessoaPagamento));
}

std::string TRptInstallmentReceipt::MontarSQL() {
  // The same literal is used both in the phone subquery and in the WHERE clause.
  const std::string escrit = ValorParaSQL(Variant(FParCodigoEscrit), TFieldType::ftInteger);

  std::string select =
      "SELECT E.CODIGOESCRIT ,E.LOGO LOGOEMPRESA ,PE.NOME NOMEEMPRESA ,PE.INSCFEDERAL INSCRFEDERALEMPRESA "
      ",PC.TELEFONE ,CASE WHEN PEE.CODIGOENDERECO IS NOT NULL THEN (COALESCE(EN.ENDERECO1, '')||', '|| "
      "COALESCE(PEE.NRENDERECO, '')||' '||    COALESCE(EN.COMPLEMENTO, '')||' '||COALESCE(PEE.COMPLEMENTO,'')||' - '||"
      "    COALESCE(EN.ENDERECO2, '')) ELSE '' END ENDERECO ,VC.CODIGOPESSOAFIN CODIGOPESSOAPAGAMENTO "
      ",PP.NOME NOMEPESSOAPAGAMENTO ,PP.INSCFEDERAL INSCRFEDERALPESSOAPAGAMENTO ,V.CODIGOVENDA ,V.NUMEROCONTRATO "
      ",RB.NUMERORECIBO ,VB.CODIGOPARCELA ,VB.CODIGOBAIXA ,VB.DATABAIXA ,VR.SITUACAO ,VR.TIPOPROCESSO "
      ",VR.NUMEROPROCESSO ,VR.DATAVENCIMENTO ,(VB.VALORBAIXA+VB.VALORJURO+VB.VALORMULTA+VB.VALORACRESCIMOCONTRATUAL"
      "-VB.VALORDESCONTO+VB.VALORVARIACAOMOEDA) VALORRECEBIDO ,VB.VALORBAIXA ,VB.VALORJURO  ,VB.VALORMULTA "
      ",VB.VALORACRESCIMOCONTRATUAL ,VB.VALORDESCONTO ,VB.VALORVARIACAOMOEDA ,EN.NOMEMUNICIPIO ,EN.SIGLAESTADO "
      ",GE.OBSERVPARCELA OBSERVENTRADA ,EP2.CodigoEmpreend ,EP2.NomeEmpre ,GR.ContaCtb "
      ",coalesce(GE.QTDPARCELA, 1) QTDPARCELA FROM RECIBORECEBPARCELABAIXA RB JOIN VENDAPARCELARECEBERBAIXA VB "
      "ON VB.CODIGOESCRIT=RB.CODIGOESCRIT AND VB.CODIGOVENDA=RB.CODIGOVENDA AND VB.CODIGOPARCELA=RB.CODIGOPARCELA "
      "AND VB.CODIGOBAIXA=RB.CODIGOBAIXA JOIN VENDAPARCELARECEBER VR ON VR.CODIGOESCRIT=VB.CODIGOESCRIT "
      "AND VR.CODIGOVENDA=VB.CODIGOVENDA AND VR.CODIGOPARCELA=VB.CODIGOPARCELA JOIN VENDAPARCELARECEBERCAB VC "
      "ON VC.CODIGOESCRIT=VR.CODIGOESCRIT AND VC.CODIGOVENDA=VR.CODIGOVENDA LEFT JOIN VENDAPARCELARECEBERCABGERAR GE "
      "ON GE.CODIGOESCRIT=VR.CODIGOESCRIT AND GE.CODIGOVENDA=VR.CODIGOVENDA AND GE.TIPOPARCELA = VR.TIPOPROCESSO "
      "AND GE.SEQPARCELA = VR.SEQPARCELA JOIN VENDA V ON V.CODIGOESCRIT=VR.CODIGOESCRIT "
      "AND V.CODIGOVENDA=VR.CODIGOVENDA JOIN PESSOAFINANCEIRO PP ON PP.CODIGOPESSOAFIN=VC.CODIGOPESSOAFIN "
      "JOIN ESCRITORIO E ON E.CODIGOESCRIT=RB.CODIGOESCRIT JOIN PESSOAFINANCEIRO PE "
      "ON PE.CODIGOPESSOAFIN=E.CODIGOESCRIT LEFT JOIN PESSOAENDERECO PEE ON PEE.CODIGOPESSOAFIN=PE.CODIGOPESSOAFIN "
      "AND PEE.PADRAO=1 LEFT JOIN VENDERECO EN ON EN.CODIGOENDERECO=PEE.CODIGOENDERECO LEFT JOIN "
      "(SELECT FIRST 1 PC.CODIGOPESSOAFIN, PC.VALOR TELEFONE FROM PESSOACONTATO PC WHERE PC.CODIGOPESSOAFIN = ";
  // FIRST 1 keeps at most one contact row per office. Without it, several phones would duplicate
  // every settlement row and inflate the totals. The subquery keys on the office code because PE
  // joins on PE.CODIGOPESSOAFIN = E.CODIGOESCRIT.
  select += escrit;
  select += " AND PC.TIPOCONTATO IN (";
  select += report_common::ListaTiposContato();
  // One development per sale (the lowest code): a sale whose properties lie in
  // several developments must not repeat its settlement rows.
  select +=
      ")) PC "
      "ON PC.CODIGOPESSOAFIN = PE.CODIGOPESSOAFIN "
      "left join (select VI2.CodigoEscrit "
      ", VI2.CodigoVenda "
      ", min(EP.CodigoEmpreend) CodigoEmpreend "
      "from VendaImovel VI2 "
      "join Imovel IM "
      "on IM.CodigoEscrit = VI2.CodigoEscrit "
      "and IM.CodigoImovel = VI2.CodigoImovel "
      "join Empreendimento EP "
      "on EP.CodigoEscrit = VI2.CodigoEscrit "
      "and EP.CodigoEmpreend = IM.CodigoEmpreend "
      "group by VI2.CodigoEscrit, VI2.CodigoVenda) EPV "
      "on EPV.CodigoEscrit = RB.CodigoEscrit "
      "and EPV.CodigoVenda = RB.CodigoVenda "
      "left join Empreendimento EP2 "
      "on EP2.CodigoEscrit = EPV.CodigoEscrit "
      "and EP2.CodigoEmpreend = EPV.CodigoEmpreend "
      "left join PessoaGrupo GR "
      "on GR.CodigoPessoaFin = VC.CODIGOPESSOAFIN "
      "and GR.TipoGrupoPessoa = ";
  // The payer's account from this group appears as "(CC ...)" in pPessoaPagamento.
  select += ValorParaSQL(Variant(kGrupoContaContabil), TFieldType::ftInteger);
  select += " ";

  std::string where = "WHERE RB.CODIGOESCRIT=" + escrit;
  // A row is kept when any installment of its receipt falls due in the month, so a receipt is
  // never split. For example, a date in February 2024 gives the range 01/02/2024 to 29/02/2024.
  if (FParCompet != 0) {
    CivilDate d = DecodeDate(FParCompet);
    TDateTime primeiro = EncodeDate(d.year, d.month, 1);
    TDateTime ultimo = EncodeDate(d.year, d.month, DaysInMonth(d.year, d.month));
    where +=
        "  AND EXISTS (SELECT 1 "
        "    FROM RECIBORECEBPARCELABAIXA RB2 "
        "    JOIN VENDAPARCELARECEBER VR2 "
        "    ON VR2.CODIGOESCRIT=RB2.CODIGOESCRIT "
        "    AND VR2.CODIGOVENDA=RB2.CODIGOVENDA "
        "    AND VR2.CODIGOPARCELA=RB2.CODIGOPARCELA "
        "    WHERE RB2.CODIGOESCRIT=RB.CODIGOESCRIT "
        "    AND RB2.NUMERORECIBO=RB.NUMERORECIBO "
        "    AND VR2.DATAVENCIMENTO BETWEEN ";
    where += ValorParaSQL(Variant::FromDate(DateOf(primeiro)), TFieldType::ftDate);
    where += " AND ";
    where += ValorParaSQL(Variant::FromDate(DateOf(ultimo)), TFieldType::ftDate);
    where += ") ";
  }
  // A text without any code (";") filters nothing, like an empty one.
  if (const std::string imovel = FilterInterval({"VI.CODIGOIMOVEL"}, FParCodigoImovelIncl, {itInteger}, false, 0);
      !imovel.empty()) {
    where +=
        " AND EXISTS (SELECT 1 FROM VENDAIMOVEL VI WHERE VI.CODIGOESCRIT=V.CODIGOESCRIT "
        "AND VI.CODIGOVENDA=V.CODIGOVENDA AND ";
    where += imovel;
    where += " ) ";
  }
  // Unlike the property filter, which sits inside an EXISTS so a sale with several properties is
  // not repeated, these two filters are appended exactly as FilterInterval returns them.
  if (!FParCodigoPessoaPagamentoIncl.empty())
    where += FilterInterval({"VC.CODIGOPESSOAFIN"}, FParCodigoPessoaPagamentoIncl, {itInteger}, true, 0);
  if (!FParNumeroReciboIncl.empty())
    where += FilterInterval({"RB.NUMERORECIBO"}, FParNumeroReciboIncl, {itInteger}, true, 0);

  // Both orders keep a receipt's rows adjacent, and the walk and the look-ahead scans depend on
  // that. Any pOrdenar value other than 0 sorts by payer first.
  std::string order = FParOrdenar == ordRecibo
                          ? " ORDER BY NUMERORECIBO, CODIGOVENDA, CODIGOPARCELA "
                          : " ORDER BY CODIGOPESSOAPAGAMENTO, NUMERORECIBO, CODIGOVENDA, CODIGOPARCELA";
  return select + where + order;
}

void TRptInstallmentReceipt::AbrirConsulta() {
  // FMapperRel points into this dataset and is what Rel() returns.
  FCds = ExecutarSQL(MontarSQL());
  FMapperRel = &FCds->Mapper<TnMapperRel>();
}

void TRptInstallmentReceipt::AbrirCompradores() {
  FCdsCompradores = ExecutarSQL(kSqlCompradores, Variant(FParCodigoEscrit));
  // SetRange in ImprimirCompradores needs this index on the sale code.
  FCdsCompradores->SetIndexFieldNames("CodigoVenda");
}

void TRptInstallmentReceipt::AbrirImoveisVenda() {
  // The first receipt opens the query. Later receipts rerun it for the current row's sale on the
  // same dataset.
  Variant params = Variant::Array({FParCodigoEscrit, Rel().CODIGOVENDA.AsInteger()});
  if (!FCdsImoveisVenda)
    FCdsImoveisVenda = ExecutarSQL(kSqlImoveisVenda, params);
  else
    RefreshSQL(FCdsImoveisVenda, params);
}

// The dataset stands on the first row of the first receipt.
void TRptInstallmentReceipt::ImprimirRecibos() {
  TnpqPowerParam* params = Report->GetParams();
  FNumeroReciboAtual.clear();
  FQtdeEventosReciboAtual = 0;
  // Captured by reference: abrir_recibo resets it, linha adds to it, and fechar_recibo prints it.
  double total = 0;

  // The company, once for the whole run.
  Report->ImageByName("logoEmpresa").SetImage(CarregarLogoEmpresa(Report, Rel().LOGOEMPRESA));
  params->SetValues("pEmpresaNome", Rel().NOMEEMPRESA.AsString());
  params->SetValues("pEmpresaInscricaoEstadual", Rel().INSCRFEDERALEMPRESA.AsString());
  params->SetValues("pEmpresaEndereco", Rel().ENDERECO.AsString());
  params->SetValues("pEmpresaTelefone", SetMascaraTelefone(1, Rel().TELEFONE.AsString()));

  // Every settlement is a block of its own: its component lines.
  report_common::TPassosRecibo passos;
  // The walk tells receipts apart by comparing this text from row to row.
  passos.chave_recibo = [this] { return Rel().NUMERORECIBO.AsString(); };
  passos.abrir_recibo = [&] {
    FNumeroReciboAtual = Rel().NUMERORECIBO.AsString();
    FQtdeEventosReciboAtual = 0;
    ImprimirCabecalhoRecibo();
    total = 0;
  };
  // VALORRECEBIDO is nominal + interest + fine + contractual increase − discount + currency
  // variation, for example 100 + 2 + 0 + 0 − 5 + 0 = 97. The total therefore matches the printed
  // lines, with the discount subtracted.
  passos.linha = [&] {
    ImprimirEventos();
    total += Rel().VALORRECEBIDO.AsFloat();
    ++FQtdeEventosReciboAtual;
  };
  passos.fechar_recibo = [&] {
    for (int linha = FQtdeEventosReciboAtual + 1; linha <= kLinhasRecibo; ++linha) RepPrintSection(kLinhaEmBranco);
    params->SetValues("pTotalEventos", FormatFloat(kFormatoValor, total));
    RepPrintSection(kTotal);
    RepPrintSection(kSeparador);
    RepPrintSection(kLinhaEmBranco);

    std::string empresa = Rel().NOMEEMPRESA.AsString();
    params->SetValues("pCidadeImobiliaria", Rel().NOMEMUNICIPIO.AsString());
    params->SetValues("pUFImobiliaria", Rel().SIGLAESTADO.AsString());
    // FDataPagamento was set by this receipt's header, shown here only as month and year.
    params->SetValues("pData", FormatDateTime("mm/yyyy", FDataPagamento));
    params->SetValues("pAssinatura", empresa);
    // Utf8Length counts characters, not bytes, so accented names get the right length. A
    // 13-character name gives 17 underscores.
    Report->LabelByName("Etiqueta14").SetCaption(std::string(Utf8Length(empresa) + 4, '_'));
    RepPrintSection(kAssinatura);
  };
  report_common::PercorrerRecibos(*FCds, *this, passos, FParQtdeCopias);
}

// Sections 16 to 18 of a receipt, from its first row.
void TRptInstallmentReceipt::ImprimirCabecalhoRecibo() {
  TnpqPowerParam* params = Report->GetParams();
  RepPrintSection(kEmpresa);
  RepPrintSection(kSeparador);
  // Must run before ImprimirImoveis, which iterates this dataset. It uses the sale of the
  // receipt's first row.
  AbrirImoveisVenda();

  // The code is padded to four digits, so 30 becomes "0030". The trimmed account from the group-14
  // join goes between " (CC " and ")".
  params->SetValues("pPessoaPagamento", FormatFloat("0000", Rel().CODIGOPESSOAPAGAMENTO.AsInteger()) + " " +
                                            Rel().NOMEPESSOAPAGAMENTO.AsString() +
                                            TemDados(" (CC ", Trim(Rel().ContaCtb.AsString()), ")"));
  params->SetValues("pInscrFederalPessoaPag", Rel().INSCRFEDERALPESSOAPAGAMENTO.AsString());
  params->SetValues("pNumeroReciboExibir", Rel().NUMERORECIBO.AsString());
  // Without a contract, the label is blanked as well, so no label prints without a value.
  if (Rel().NUMEROCONTRATO.IsNull()) {
    params->SetValues("pLabelNumeroContrato", "");
    params->SetValues("pNumeroContrato", "");
  } else {
    params->SetValues("pLabelNumeroContrato", "Nr. Contrato:");
    params->SetValues("pNumeroContrato", Rel().NUMEROCONTRATO.AsString());
  }
  if (Rel().CodigoEmpreend.IsNull())
    params->SetValues("pDescrEmpreendimento", "");
  else
    params->SetValues("pDescrEmpreendimento",
                      Rel().CodigoEmpreend.AsString() + TemDados(" ", Rel().NomeEmpre.AsString(), ""));
  RepPrintSection(kPagador);

  ImprimirCompradores();
  ImprimirImoveis();

  // Both scans start from the receipt's first row, where abrir_recibo is called. FDataPagamento
  // must be set here because fechar_recibo reads it later.
  FDataPagamento = DataPagamentoRecibo();
  params->SetValues("pCompetenciaExibir", CompetenciaRecibo());
  params->SetValues("pDataPagamento", FormatDateTime("dd/mm/yyyy", FDataPagamento));
  RepPrintSection(kCompetencia);
  RepPrintSection(kCabecalhoEventos);
}

void TRptInstallmentReceipt::ImprimirCompradores() {
  TnpqPowerParam* params = Report->GetParams();
  Variant venda(Rel().CODIGOVENDA.AsInteger());
  // Equal bounds select one sale's buyers. CancelRange at the end restores the whole set for the
  // next receipt.
  FCdsCompradores->SetRange({venda}, {venda});
  std::string compradores;
  for (FCdsCompradores->First(); !FCdsCompradores->Eof(); FCdsCompradores->Next()) {
    auto& c = FCdsCompradores->Mapper<TMapComprador>();
    Add(compradores, FormatFloat("0000", c.CodigoPessoaFin.AsInteger()) + " " + c.Nome.AsString(), ", ");
  }
  params->SetValues("pLabelCompradores", "Compradores:  ");
  // The joined list is broken at 76 characters and split on CRLF. The label goes on the first band
  // only and is blanked after each print.
  for (const std::string& linha : StrToStrArray(WordWrapString(compradores, kLarguraCompradores), "\r\n")) {
    params->SetValues("pCompradores", linha);
    RepPrintSection(kCompradores);
    params->SetValues("pLabelCompradores", "");
  }
  FCdsCompradores->CancelRange();
}

void TRptInstallmentReceipt::ImprimirImoveis() {
  TnpqPowerParam* params = Report->GetParams();
  for (FCdsImoveisVenda->First(); !FCdsImoveisVenda->Eof(); FCdsImoveisVenda->Next()) {
    auto& m = FCdsImoveisVenda->Mapper<TMapImovelVenda>();
    params->SetValues("pImovel", m.CODIGOIMOVEL.AsString());
    params->SetValues("pDescImovel", m.DSIMOVEL.AsString());
    // The parameter name, accent included, must match the layout's name exactly.
    params->SetValues("pLabelEstrutImóvel", "Estrutura:");
    params->SetValues("pEstrutImovel", m.DESCRESTRUTURA.AsString());
    RepPrintSection(kImovel);
  }
}

// The latest settlement date among this row and the following rows of the receipt.
TDateTime TRptInstallmentReceipt::DataPagamentoRecibo() {
  // The scan stops at Eof or at the first row of another receipt. The bookmark then puts the
  // cursor back, so the walk resumes where it was. For example, settlements on 05/03, 12/03 and
  // 08/03 give 12/03.
  TnClientDataSet::TBookmark aqui = FCds->GetBookmark();
  const std::string recibo = Rel().NUMERORECIBO.AsString();
  TDateTime ultima = 0;
  for (; !FCds->Eof() && Rel().NUMERORECIBO.AsString() == recibo; FCds->Next())
    if (Rel().DATABAIXA.AsDateTime() > ultima) ultima = Rel().DATABAIXA.AsDateTime();
  FCds->GotoBookmark(aqui);
  return ultima;
}

// The month of this row's due date, or "Diversos" when the receipt's
// installments fall due in more than one month.
std::string TRptInstallmentReceipt::CompetenciaRecibo() {
  // Compares "mm/yyyy" texts starting from the next row. Due dates 10/03/2024 and 25/03/2024 give
  // "03/2024", while 10/03 and 10/04 give "Diversos". The cursor is restored as in
  // DataPagamentoRecibo.
  TnClientDataSet::TBookmark aqui = FCds->GetBookmark();
  const std::string recibo = Rel().NUMERORECIBO.AsString();
  const std::string competencia = FormatDateTime("mm/yyyy", Rel().DATAVENCIMENTO.AsDateTime());
  std::string resultado = competencia;
  for (FCds->Next(); !FCds->Eof() && Rel().NUMERORECIBO.AsString() == recibo; FCds->Next()) {
    if (FormatDateTime("mm/yyyy", Rel().DATAVENCIMENTO.AsDateTime()) != competencia) {
      resultado = "Diversos";
      break;
    }
  }
  FCds->GotoBookmark(aqui);
  return resultado;
}

// "Parcela 03/24": kind, number in its series, installments of the series.
std::string TRptInstallmentReceipt::DescricaoParcela() {
  // NUMEROPROCESSO 3 with QTDPARCELA 24 gives "03/24". The query makes QTDPARCELA 1 when no
  // generation row matches. Values above 99 print in full.
  return DescricaoTipoProcessoParcela(Rel().TIPOPROCESSO.AsInteger()) + " " +
         FormatFloat("00", Rel().NUMEROPROCESSO.AsInteger()) + "/" + FormatFloat("00", Rel().QTDPARCELA.AsInteger());
}

// Sets both band parameters before printing, so each event line shows its own pair.
void TRptInstallmentReceipt::ImprimirEvento(const std::string& descricao, const std::string& valor) {
  Report->GetParams()->SetValues("pEvento", descricao);
  Report->GetParams()->SetValues("pValorEvento", valor);
  RepPrintSection(kEvento);
}

// One line per positive component of the current settlement.
void TRptInstallmentReceipt::ImprimirEventos() {
  const std::string descricao = DescricaoParcela();
  // Zero or negative components print nothing. The observation goes right after the nominal line,
  // and only when the nominal is positive. A settlement with no positive component prints no line,
  // but it still counts toward the padding in fechar_recibo.
  if (Rel().VALORBAIXA.AsFloat() > 0) {
    ImprimirEvento(descricao + " Nominal", FormatFloat(kFormatoValor, Rel().VALORBAIXA.AsFloat()));
    if (Rel().TIPOPROCESSO.AsInteger() == kEntrada && !Rel().OBSERVENTRADA.AsString().empty()) {
      Report->GetParams()->SetValues("pObservacao", "Obs.: " + Rel().OBSERVENTRADA.AsString());
      RepPrintSection(kObservacao);
    }
  }
  if (Rel().VALORMULTA.AsFloat() > 0)
    ImprimirEvento(descricao + " Multa", FormatFloat(kFormatoValor, Rel().VALORMULTA.AsFloat()));
  if (Rel().VALORJURO.AsFloat() > 0)
    ImprimirEvento(descricao + " Juros", FormatFloat(kFormatoValor, Rel().VALORJURO.AsFloat()));
  if (Rel().VALORACRESCIMOCONTRATUAL.AsFloat() > 0)
    ImprimirEvento(descricao + " Acréscimo contratual",
                   FormatFloat(kFormatoValor, Rel().VALORACRESCIMOCONTRATUAL.AsFloat()));
  if (Rel().VALORVARIACAOMOEDA.AsFloat() > 0)
    ImprimirEvento(descricao + " Variação Moeda", FormatFloat(kFormatoValor, Rel().VALORVARIACAOMOEDA.AsFloat()));
  // Printed with a leading minus to match its subtraction in VALORRECEBIDO.
  if (Rel().VALORDESCONTO.AsFloat() > 0)
    ImprimirEvento(descricao + " Desconto", "-" + FormatFloat(kFormatoValor, Rel().VALORDESCONTO.AsFloat()));
}

}  // namespace rpt_installment_receipt

REGISTER_REPORT_CLASS(rpt_installment_receipt::TRptInstallmentReceipt);
