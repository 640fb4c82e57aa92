/*
 * Shared pieces of the contract reports: parameter reading and publishing, the sales filter with
 * its values, fixed party queries, qualification texts, sale-date keys and party slots. A report
 * reads TParametrosContrato first and builds its sales query from MontarFiltroVendas. For each
 * sale, TPartesContrato::Publicar counts that sale's parties with Verificar, refuses a sale with
 * too many, and then fills the numbered slots from the party rows restricted to that sale.
 */
#include "common/SaleContract.h"

#include "host/report/base_dll.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"
#include "host/services/extenso.h"
#include "host/services/inclusion.h"

namespace report_common {

using namespace host;

// The left joins keep a property that has no type, registry document, area record or registry
// office. Ordering by sale and then property makes each sale's properties consecutive and in code
// order.
const char* const kSqlImoveisContrato =
    "    SELECT VI.CODIGOIMOVEL,            VI.CODIGOVENDA,            VI.CODIGOESCRIT,            VI.VALORVENDA,"
    "            TI.DSTPIMOVEL AS DSTIPOIMOVEL,            I.COMPLEMENTO,            ID.REGLIVRO as LIVRO,"
    "            ID.REGFOLHA as FOLHA,            ID.REGMATRICULA as MATRICULA,            IA.TOTALMCONSTRUIDO,"
    "            IA.TOTALMQUADRADO,            IA.TOTALMUTIL AS AREAUTIL,            PF.NOME AS NOMECARTORIO,"
    "            VE.NOMEMUNICIPIO,            VE.SIGLAESTADO       FROM VENDAIMOVEL VI"
    "       JOIN IMOVEL I ON (I.CODIGOIMOVEL = VI.CODIGOIMOVEL AND I.CODIGOESCRIT = VI.CODIGOESCRIT)"
    "  LEFT JOIN TPIMOVEL TI ON (TI.CODIGOTPIMOVEL = I.CODIGOTPIMOVEL)"
    "  LEFT JOIN IMOVELDOC ID ON (ID.CODIGOIMOVEL = VI.CODIGOIMOVEL AND ID.CODIGOESCRIT = VI.CODIGOESCRIT)"
    "  LEFT JOIN IMOVELAREA IA ON (IA.CODIGOIMOVEL = VI.CODIGOIMOVEL AND IA.CODIGOESCRIT = VI.CODIGOESCRIT)"
    "  LEFT JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = ID.REGNOMECARTORIO)"
    "  LEFT JOIN PESSOAENDERECO PE ON (PE.CODIGOPESSOAFIN = ID.REGNOMECARTORIO AND PE.PADRAO = 1)"
    "  LEFT JOIN VENDERECO VE ON (VE.CODIGOENDERECO = PE.CODIGOENDERECO)"
    "      WHERE VI.CODIGOESCRIT = :pCodigoEscrit"
    "   ORDER BY VI.CODIGOVENDA, VI.CODIGOIMOVEL";

// Nationality and profession are fetched only for TIPOINSCFEDERAL 1 and are null for other kinds.
// The inner join drops any seller whose person row is missing.
const char* const kSqlVendedoresContrato =
    "   SELECT VV.CODIGOESCRIT,           VV.CODIGOVENDA,           VV.CODIGOPESSOAFIN,           PF.NOME,"
    "           PF.TIPOINSCFEDERAL,           PF.INSCFEDERAL,           CASE             WHEN PF.TIPOINSCFEDERAL = 1 THEN"
    "               (SELECT DSNACIONALIDADE                  FROM NACIONALIDADE"
    "                  WHERE CODIGONACIONALIDADE = (SELECT CODIGONACIONALIDADE"
    "                                                 FROM PESSOAFISICA PFA"
    "                                                WHERE PFA.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN))"
    "           END AS DSNACIONALIDADE,           CASE             WHEN PF.TIPOINSCFEDERAL = 1 THEN"
    "               (SELECT DSPROFISSAO                  FROM PROFISSAO"
    "                  WHERE CODIGOPROFISSAO = (SELECT CODIGOPROFISSAO"
    "                                             FROM PESSOAFISICA PFA"
    "                                            WHERE PFA.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN))"
    "           END AS DSPROFISSAO,           VV.PARTICIPACAO,           VV.VALOR,           VE.DSTIPOLOGRADORO,"
    "           VE.NOMELOGRADORO,           VE.NOMEBAIRRO,           VE.CEP,           VE.NOMEMUNICIPIO,"
    "           VE.SIGLAESTADO      FROM VENDAVENDEDOR VV"
    "      JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = VV.CODIGOPESSOAFIN)"
    " LEFT JOIN PESSOAENDERECO PE ON (PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN AND PE.PADRAO = 1)"
    " LEFT JOIN VENDERECO VE ON (VE.CODIGOENDERECO = PE.CODIGOENDERECO)"
    "     WHERE VV.CODIGOESCRIT = :pCodigoEscrit  ORDER BY VV.CODIGOVENDA, VV.PARTICIPACAO, VV.CODIGOPESSOAFIN";

void TParametrosContrato::Ler(TnrwBaseDll& report) {
  *this = TParametrosContrato{};
  FCodigoVenda = Trim(report.RepParam("pCodigoVenda"));
  FCodigoEscrit = StrToIntDef(report.RepParam("pCodigoEscrit"), 0);
  // A default of 0 makes an empty or invalid date read as 0, which MontarFiltroVendas treats as no
  // bound.
  FDataInicial = StrToDateDef(report.RepParam("pDataInicial"), 0);
  FDataFinal = StrToDateDef(report.RepParam("pDataFinal"), 0);
  FCodigoProprietario = Trim(report.RepParam("pCodigoProprietario"));
  FCodigoComprador = Trim(report.RepParam("pCodigoComprador"));
  FCodigoImovel = Trim(report.RepParam("pCodigoImovel"));
  FTestemunha1 = Trim(report.RepParam("pTestemunha1"));
  FCPFTestemunha1 = Trim(report.RepParam("pCPFTestemunha1"));
  FTestemunha2 = Trim(report.RepParam("pTestemunha2"));
  FCPFTestemunha2 = Trim(report.RepParam("pCPFTestemunha2"));
  FQtdVias = StrToIntDef(report.RepParam("pQtdVias"), 0);

  TnpqPowerParam* params = report.Report->GetParams();
  std::string vias = "(";
  // The copy count is spelled out by ValorPorExtenso, then trimmed, lower-cased and wrapped in
  // parentheses.
  vias += LowerCase(Trim(ValorPorExtenso(FQtdVias, " ", " ")));
  vias += ')';
  params->SetValues("pDescricaoQtdVias", vias);
  params->SetValues("pTestemunha1", FTestemunha1);
  params->SetValues("pCPFTestemunha1", FCPFTestemunha1);
  params->SetValues("pTestemunha2", FTestemunha2);
  params->SetValues("pCPFTestemunha2", FCPFTestemunha2);
}

bool TParametrosContrato::ImprimeTestemunhas() const {
  return (!FTestemunha1.empty() && !FCPFTestemunha1.empty()) || (!FTestemunha2.empty() && !FCPFTestemunha2.empty());
}

TFiltroVendas MontarFiltroVendas(const TParametrosContrato& p) {
  const uint8_t kTipoVendaCompraEVenda = 0;
  std::string sql;
  // Each non-empty selection appends its own condition. Owners, buyers and properties are tested
  // through subqueries on the sale code, so a sale matches when any of its rows matches.
  if (!p.FCodigoVenda.empty()) sql += FilterInterval({"V.CODIGOVENDA"}, p.FCodigoVenda, {itInteger}, true, 0);
  if (!p.FCodigoProprietario.empty()) {
    // Owners are reached through the sale's properties: a sale matches when any of its properties
    // has a selected owner in IMOVELPESSOA of the same office.
    sql +=
        "   AND V.CODIGOVENDA IN (SELECT VI.CODIGOVENDA                            FROM VENDAIMOVEL VI"
        "                           WHERE VI.CODIGOESCRIT = :pCodigoEscrit"
        "                             AND VI.CODIGOIMOVEL IN (SELECT IP.CODIGOIMOVEL"
        "                                                       FROM IMOVELPESSOA IP"
        "                                                      WHERE IP.CODIGOESCRIT = :pCodigoEscrit ";
    sql += FilterInterval({"IP.CODIGOPESSOAFIN"}, p.FCodigoProprietario, {itInteger}, true, 0);
    sql += ")) ";
  }
  if (!p.FCodigoComprador.empty()) {
    sql +=
        "   AND V.CODIGOVENDA IN (SELECT VC.CODIGOVENDA                            FROM VENDACOMPRADOR VC"
        "                           WHERE VC.CODIGOESCRIT = :pCodigoEscrit ";
    sql += FilterInterval({"VC.CODIGOPESSOAFIN"}, p.FCodigoComprador, {itInteger}, true, 0);
    sql += ")";
  }
  if (!p.FCodigoImovel.empty()) {
    sql +=
        "   AND V.CODIGOVENDA IN (SELECT VI.CODIGOVENDA                            FROM VENDAIMOVEL VI"
        "                           WHERE VI.CODIGOESCRIT = :pCodigoEscrit ";
    sql += FilterInterval({"VI.CODIGOIMOVEL"}, p.FCodigoImovel, {itInteger}, true, 0);
    sql += ")";
  }
  // These two values bind :pCodigoEscrit and :pTipoVenda of the fixed query start. The subqueries
  // reuse :pCodigoEscrit and add no value of their own.
  std::vector<Variant> values{p.FCodigoEscrit, kTipoVendaCompraEVenda};
  // A window open on one side still applies the bound that was given.
  if (p.FDataInicial != 0) {
    sql += "   AND V.DATAVENDA >= :pDataInicial ";
    values.push_back(Variant::FromDate(p.FDataInicial));
  }
  // For example, when only a final date is given the values are {office, 0, final date} and only
  // the upper bound is added.
  if (p.FDataFinal != 0) {
    sql += "   AND V.DATAVENDA <= :pDataFinal ";
    values.push_back(Variant::FromDate(p.FDataFinal));
  }
  sql += " ORDER BY V.CODIGOVENDA";
  // The value list is wrapped into a single Variant holding all of them.
  return {sql, Variant(std::move(values))};
}

namespace {
// Every separator is written whatever the pieces hold, so an address always has the same six-piece
// shape.
std::string Endereco(const MappedField& tipo, const MappedField& logradouro, const MappedField& bairro,
                     const MappedField& cep, const MappedField& municipio, const MappedField& uf) {
  return tipo.AsString() + " " + logradouro.AsString() + ", " + bairro.AsString() + ", " + cep.AsString() + ", " +
         municipio.AsString() + ", " + uf.AsString();
}
}  // namespace

// Builds the property paragraph by plain concatenation. No piece is skipped, so the fixed wording
// stays even around empty values.
std::string DescricaoImovel(const TnMapperImovel& m) {
  return m.DsTipoImovel.AsString() + ", devidamente registrado ás folha(s) " + m.Folha.AsString() + ", do Livro " +
         m.Livro.AsString() + ", com  matrícula nº " + m.Matricula.AsString() + " do " + m.NomeCartorio.AsString() +
         " da Comarca de " + m.NomeMunicipio.AsString() + ", " + m.SiglaEstado.AsString() + ", com área total de " +
         m.TotalMQuadrado.AsString() + "m² e área construída de " + m.TotalMConstruido.AsString() +
         "m² e área útil de " + m.AreaUtil.AsString() + "m²";
}

std::string QualificacaoVendedor(const TnMapperVendedores& m) {
  const std::string endereco =
      Endereco(m.DsTipoLogradoro, m.NomeLogradoro, m.NomeBairro, m.CEP, m.NomeMunicipio, m.SiglaEstado);
  // The person kind picks the wording: an individual gets nationality, profession and residence,
  // and a company gets its CNPJ and seat.
  switch (m.TipoInscFederal.AsInteger()) {
    case kPessoaFisica:
      return m.Nome.AsString() + ", " + m.DsNacionalidade.AsString() + ", " + m.DsProfissao.AsString() +
             ", inscrito(a) no CPF/MF sob nº " + m.InscFederal.AsString() + ", residente e domiciliado na " + endereco;
    case kPessoaJuridica:
      return m.Nome.AsString() + ", inscrita no CNPJ/MF sob nº " + m.InscFederal.AsString() + ", situada na " +
             endereco;
    default:
      return "";
  }
}

void PublicarDataVenda(TnpqPowerParam* params, const MappedField& data_venda) {
  // The date is decoded once to supply the day, month and year, while pDataVenda keeps the field's
  // own text.
  const CivilDate d = DecodeDate(data_venda.AsDateTime());
  params->SetValues("pDataVenda", data_venda.AsString());
  params->SetValues("pDiaVenda", IntToStr(d.day));
  // Months run from 1 to 12 and the table is indexed from 0, so March (3) reads entry 2.
  params->SetValues("pMesVenda", kLongMonthNames[d.month - 1]);
  // The "0000" mask pads a year below 1000 to four digits.
  params->SetValues("pAnoVenda", FormatFloat("0000", d.year));
}

TPartesContrato::TPartesContrato(TnClientDataSet* partes, int limite, std::string tipo)
    : partes_(partes), limite_(limite), tipo_(std::move(tipo)) {
  // The index is set once so that a range on (office, sale) selects one sale's rows. A null data
  // set is accepted, and Verificar then reports 0.
  if (partes_) partes_->SetIndexFieldNames("CODIGOESCRIT;CODIGOVENDA");
}

void TPartesContrato::Restringir(int codigo_escrit, int codigo_venda) {
  // Both bounds are equal, so the range holds only that sale's parties.
  partes_->SetRange({codigo_escrit, codigo_venda}, {codigo_escrit, codigo_venda});
}

int TPartesContrato::Verificar(int codigo_escrit, int codigo_venda) {
  if (!partes_) return 0;
  Restringir(codigo_escrit, codigo_venda);
  const int quantidade = partes_->RecordCount();
  // The range is cancelled before the limit check can throw, so a refused sale leaves the whole
  // data set visible.
  partes_->CancelRange();
  if (quantidade > limite_)
    throw Exception("A venda " + IntToStr(codigo_venda) + " tem " + IntToStr(quantidade) + " " + tipo_ +
                    ", mas o contrato comporta no máximo " + IntToStr(limite_) + ". Verifique!");
  return quantidade;
}

void TPartesContrato::Publicar(TnpqPowerParam* params, int codigo_escrit, int codigo_venda,
                               const std::vector<TChaveSlot>& chaves) {
  const int quantidade = Verificar(codigo_escrit, codigo_venda);
  // Verificar cancels its own range, so the range is set again before the rows are read.
  Restringir(codigo_escrit, codigo_venda);
  // Every slot up to limite_ is written, filled or empty. For example, with limite 5, two parties
  // and a joined key prefix "pNome": pNome1 = "A; ", pNome2 = "B", and pNome3 to pNome5 are "".
  for (int i = 1; i <= limite_; ++i) {
    for (const TChaveSlot& chave : chaves) {
      std::string valor;
      if (i <= quantidade) {
        valor = chave.valor();
        if (chave.juntar && i < quantidade) valor += "; ";
      }
      params->SetValues(chave.prefixo + IntToStr(i), valor);
    }
    // The cursor advances only while parties remain, so each valor call reads the row of the party
    // for slot i.
    if (i <= quantidade) partes_->Next();
  }
  // The whole data set is restored for the next sale.
  partes_->CancelRange();
}

}  // namespace report_common
