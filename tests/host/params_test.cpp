// The parameter form and the value store.
#include <gtest/gtest.h>

#include "host/report/params.h"
#include "host/report/report.h"
#include "host/runtime/exceptions.h"

namespace {

TEST(Params, LookupIgnoresCaseAndConvertsLeniently) {
  host::NullSink sink;
  host::TnrwReport report(&sink);
  host::TnpqPowerParam* p = report.GetParams();
  p->SetParamText("pCodigoEscrit", " 12 ");
  p->SetParamText("pDataFinal", "31/12/2026");
  p->SetParamText("pNada", "abc");
  EXPECT_EQ(p->Param("pcodigoescrit"), p->Param("pCodigoEscrit"));
  EXPECT_EQ(p->Param("PCODIGOESCRIT")->GetAsInteger(), 12);
  EXPECT_EQ(p->Param("pDataFinal")->GetAsDate(), host::EncodeDate(2026, 12, 31));
  EXPECT_EQ(p->Param("pNada")->GetAsInteger(), 0);
  EXPECT_EQ(p->Param("pNada")->GetAsDate(), 0);
  EXPECT_EQ(p->Param("pNuncaDado")->GetAsString(), "");
}

TEST(Params, ValuesKeepExactlyTheTextUnderShortKeys) {
  host::NullSink sink;
  host::TnrwReport report(&sink);
  host::TnpqPowerParam* p = report.GetParams();
  EXPECT_EQ(p->GetValues("pNuncaPublicado"), "");
  p->SetValues("pTexto", "  R$1.234,50\r\nsegunda linha  ");
  EXPECT_EQ(p->GetValues("pTexto"), "  R$1.234,50\r\nsegunda linha  ");
  p->SetValues("pTexto", "");
  EXPECT_EQ(p->GetValues("pTexto"), "");
  p->SetValues(std::string(128, 'k'), "cabe");
  EXPECT_EQ(p->GetValues(std::string(128, 'k')), "cabe");
  EXPECT_THROW(p->SetValues(std::string(129, 'k'), "não cabe"), host::HostError);
}

TEST(Params, EditorsSwitchAndClear) {
  host::NullSink sink;
  host::TnrwReport report(&sink);
  host::TnpqPowerParam* p = report.GetParams();
  p->SetParamText("pCodImovel", "7");
  host::TnFraControle* editor = p->EdFindFieldControl("pcodimovel");
  EXPECT_EQ(editor->GetAsInteger(), 7);
  EXPECT_TRUE(editor->Enabled());
  p->EdEnabledField("pCodImovel", false);
  p->EdRequiredField("pCodImovel");
  EXPECT_FALSE(editor->Enabled());
  EXPECT_TRUE(editor->Required());
  editor->Clear();
  EXPECT_EQ(p->Param("pCodImovel")->GetAsString(), "") << "clearing the editor clears the parameter";
}

}  // namespace
