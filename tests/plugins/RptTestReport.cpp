// A plug-in of the test suite: a small report that exercises the frame and the
// host the way the real reports do. pModo picks what it does:
//   "linhas"   pQtd rows from the database, a group header every pGrupo rows,
//              a page end after each group when pQuebra is "1"
//   "erro"     a validation failure;  "enparam" a parameter error on pDataFinal
//   "objetos"  changes a label, a shape and an image of the layout
//   "cabe"     publishes the page-fit answers, then prints
//   "fimvazio" page ends before anything is printed and twice in a row
//   "nomeruim" asks for a label the layout lacks; "secaoruim" prints a section it lacks
//   "faltante" reads a column its query lacks;  "sqlruim" runs invalid SQL
//   "espera"   as "linhas", but once the query has run it creates the file
//              pMarca and waits a minute before printing (a run to stop)
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "frame/nrwBaseDllReg.h"
#include "host/data/services.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"

namespace test_report {

using namespace host;

std::atomic<int> g_alive{0};

struct TMapLinha : MapperBase {
  MappedField NUMERO{this, "NUMERO"};
  MappedField TEXTO{this, "TEXTO"};
  MappedField AUSENTE{this, "AUSENTE"};
};

class TRptTestReport : public TnrwBaseDll {
 public:
  explicit TRptTestReport(TnrwReport* report) : TnrwBaseDll(report) { ++g_alive; }
  ~TRptTestReport() override { --g_alive; }

  std::string Versao() override { return "[versao: 9.8.7.6]"; }
  std::vector<int> CriarListaSectionsParaZebrar() override { return {2}; }

  void DepoisConfigurar(TObject* parent) override {
    TnrwBaseDll::DepoisConfigurar(parent);
    Report->OnPrintSection = [this](TObject* sender, int section) { ImprimirCabecalhoColunas(sender, section); };
  }

  void DoParamChange(TObject*, TnpqParamItem* param) override {
    if (SameText(param->Name(), "pModo")) {
      bool linhas = Trim(Report->GetParams()->EdFindFieldControl("pModo")->GetAsString()) == "linhas";
      Report->GetParams()->EdEnabledField("pQtd", linhas);
      Report->GetParams()->EdRequiredField("pQtd", linhas);
    }
  }

  void ImprimirInterno() override {
    FModo = Trim(RepParam("pModo"));
    Report->GetParams()->SetValues("pInstancias", std::to_string(g_alive.load()));
    FCabecalho = StrToIntDef(RepParam("pCabecalho"), 3);
    if (FModo == "erro") throw Exception("Falha de teste. Verifique!");
    if (FModo == "enparam") throw EnParam(Report->GetParams()->Param("pDataFinal"), "Data final inválida, verifique!");
    if (FModo == "objetos") {
      Report->LabelByName("Rotulo1").SetCaption("Assinatura");
      Report->LabelByName("Rotulo1").SetLeft(Report->LabelByName("Rotulo1").Left() + 10);
      Report->ShapeByName("Linha1").SetVisible(false);
      Report->ImageByName("Logo").SetImage(std::string("\x89PNG", 4));
      RepPrintSection(2);
      return;
    }
    if (FModo == "secaoruim") {
      RepPrintSection(99);
      return;
    }
    if (FModo == "nomeruim") {
      Report->LabelByName("NaoExiste").SetCaption("x");
      return;
    }
    if (FModo == "fimvazio") {
      RepEndOfPage(true);
      RepPrintSection(2);
      RepEndOfPage(true);
      RepEndOfPage(true);
      RepPrintSection(2);
      return;
    }
    if (FModo == "cabe") {
      Report->GetParams()->SetValues("pCabe", Report->DelphiCanPrintSection(2) ? "sim" : "nao");
      RepPrintSection(2);
      Report->GetParams()->SetValues("pCabeLista", Report->DelphiCanPrintSection({2, 2, 2}) ? "sim" : "nao");
      return;
    }
    std::string sql =
        "with recursive n (numero) as (select 1 from rdb$database union all "
        "select numero + 1 from n where numero < :pQtd) "
        "select numero, 'linha ' || numero as texto from n";
    if (FModo == "sqlruim") sql = "select nada from tabela_que_nao_existe";
    FCds = ExecutarSQL(sql, Variant(StrToIntDef(RepParam("pQtd"), 3)));
    if (FModo == "espera") {
      std::FILE* marca = std::fopen(Trim(RepParam("pMarca")).c_str(), "w");
      if (marca) std::fclose(marca);
      for (int i = 0; i < 600; ++i) usleep(100000);
    }
    try {
      int grupo = std::max(1, StrToIntDef(RepParam("pGrupo"), 1000000));
      bool quebra = Trim(RepParam("pQuebra")) == "1";
      int total = FCds->RecordCount();
      FCds->First();
      while (!FCds->Eof()) {
        auto& m = FCds->Mapper<TMapLinha>();
        if (FModo == "faltante") (void)m.AUSENTE.AsString();
        int numero = m.NUMERO.AsInteger();
        if ((numero - 1) % grupo == 0) {
          if (numero > 1 && quebra) RepEndOfPage(true);
          Report->GetParams()->SetValues("pGrupo", "Grupo " + std::to_string((numero - 1) / grupo + 1));
          RepPrintSection(4);
        }
        Report->GetParams()->SetValues("pTexto", m.TEXTO.AsString());
        Report->GetParams()->SetValues("pNumero", FormatFloat("0000", numero));
        RepPrintSection(2);
        Report->CSLShowProgress(FCds->RecNo(), total);
        FCds->Next();
      }
      RepPrintSection(5);
    } catch (...) {
      DestruirSQL(FCds);
      throw;
    }
    DestruirSQL(FCds);
  }

 private:
  void ImprimirCabecalhoColunas(TObject*, int section) {
    if (section != 1 || FModo.empty()) return;
    RepPrintSection(FCabecalho);
  }

  std::string FModo;
  int FCabecalho = 3;
  TnClientDataSetPtr FCds;
};

}  // namespace test_report

REGISTER_REPORT_CLASS(test_report::TRptTestReport);
