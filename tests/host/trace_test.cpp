/*
 * Checks that TraceWriter writes each event as one JSON line byte-identical to nlohmann
 * ordered_json's compact dump, with invalid UTF-8 replaced. It also checks that BackgroundSink,
 * which passes events to a writer on another thread, produces the same bytes as writing in line
 * and reports a failed write at Finish. Written captures a writer's output in memory, Dump builds
 * the reference line, and SendRun plays one long run into any sink.
 */
#include "host/render/trace.h"

#include "host/report/background_sink.h"

#include "host/runtime/datetime.h"
#include "host/runtime/exceptions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace host {
namespace {

using json = nlohmann::ordered_json;

// What the trace writer puts on its stream for the events `write` sends.
template <typename Write>
std::string Written(Write&& write) {
  // open_memstream grows `buffer` as text is written; the buffer belongs to the caller and is
  // freed below.
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  {
    // The writer is scoped so it is gone before the stream is closed, since it writes to `out`.
    TraceWriter writer(out);
    write(writer);
  }
  // Under POSIX, `buffer` and `size` are only up to date after fflush or fclose, so the text is
  // copied after closing.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// The dump is compact, leaves non-ASCII UTF-8 as is (no escaping), and replaces invalid bytes with
// U+FFFD. The newline is added because each event is one line, and ordered_json keeps keys in the
// order written.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// The trace's lines are written by hand; the JSON library is the reference
// they must match byte for byte, faulty texts included.
TEST(TraceWriter, LinesAreWhatTheJsonLibraryWrites) {
  // The texts cover empty, non-ASCII, quote and backslash, control characters, an embedded NUL and
  // several malformed UTF-8 sequences. The explicit lengths of 24 and 9 keep the NUL and the bytes
  // after it, which a C-string constructor would cut off.
  const std::vector<std::string> texts = {
      "",
      "José da Conceição Araújo — 10,5%",
      "aspas \" e barra \\ e /",
      std::string("controle \b\f\n\r\t \x01\x1f\x7f fim", 24),
      std::string("nulo\0meio", 9),
      "emoji 😀 e 中文",
      "\xC3",                  // cut short at the end
      "a\xC3(b",               // a lead byte without its continuation
      "\xC0\xAF overlong",     // overlong slash
      "\xED\xA0\x80 surrogate",
      "\xF4\x90\x80\x80 past the last code point",
      "\xFF\xFE latin1 \xE9",
      "ok \xE2\x82 then ok",
  };
  for (const std::string& text : texts) {
    // The trace shows the text ASCII-escaped so a failure message stays readable whatever bytes
    // the case holds.
    SCOPED_TRACE(json(text).dump(-1, ' ', true, json::error_handler_t::replace));
    EXPECT_EQ(Written([&](TraceWriter& w) { w.Value("pNome", text); }),
              Dump(json{{"event", "value"}, {"key", "pNome"}, {"text", text}}));
    EXPECT_EQ(Written([&](TraceWriter& w) { w.Message(text); }), Dump(json{{"event", "message"}, {"text", text}}));
  }

  Variant date = Variant::FromDate(EncodeDate(2024, 3, 31));
  // The parameters mix an integer, doubles, a bool, a UTF-8 string, a date and an empty Variant;
  // the expected array writes the date through AsString and the empty Variant as null.
  const std::vector<Variant> params = {Variant(int64_t{-42}), Variant(2.5), Variant(1e21), Variant(3.0),
                                       Variant(true), Variant(std::string("Jos\xC3\xA9\n")), date, Variant()};
  json expected_params = json::array({-42, 2.5, 1e21, 3.0, true, "José\n", date.AsString(), nullptr});
  EXPECT_EQ(Written([&](TraceWriter& w) { w.Sql("select \"x\" from t", params); }),
            Dump(json{{"event", "sql"}, {"text", "select \"x\" from t"}, {"params", expected_params}}));

  // The label's fields are passed as pointers to these locals. An empty change gives a label event
  // with only its name, and an empty parameter on Error is written as null.
  const std::string caption = "Proprietária:";
  const bool visible = false;
  const double left = 12.75;
  std::string expected = Dump(json{{"event", "page"}, {"number", 3}}) +
                         Dump(json{{"event", "section"}, {"number", 10}, {"page", 3}, {"by", "report"}}) +
                         Dump(json{{"event", "section"}, {"number", 1}, {"page", 3}, {"by", "host"}}) +
                         Dump(json{{"event", "progress"}, {"current", 7}, {"total", 70}}) +
                         Dump(json{{"event", "label"}, {"name", "lbl"}, {"caption", caption}, {"visible", false}, {"left", left}}) +
                         Dump(json{{"event", "label"}, {"name", "lbl"}}) +
                         Dump(json{{"event", "shape"}, {"name", "linha"}, {"visible", true}}) +
                         Dump(json{{"event", "image"}, {"name", "logo"}, {"png", "iVBO"}}) +
                         Dump(json{{"event", "form"}, {"param", "pExibirObs"}, {"message", "desabilitado"}}) +
                         Dump(json{{"event", "error"}, {"message", "Data inválida"}, {"param", "pDataFinal"}}) +
                         Dump(json{{"event", "error"}, {"message", "falhou"}, {"param", nullptr}}) +
                         "{\"event\":\"end\"}\n";
  EXPECT_EQ(Written([&](TraceWriter& w) {
              w.Page(3);
              w.Section(10, 3, EventSink::By::Report);
              w.Section(1, 3, EventSink::By::Host);
              w.Progress(7, 70);
              w.Label("lbl", {&caption, &visible, &left});
              w.Label("lbl", {});
              w.Shape("linha", true);
              w.Image("logo", std::string("\x89PN", 3));
              w.Form("pExibirObs", "desabilitado");
              w.Error("Data inválida", "pDataFinal");
              w.Error("falhou", "");
              w.End();
            }),
            expected);
}

// Every kind of event, values many times over (so that batches change
// hands mid-run), as the run sends them.
void SendRun(EventSink& sink) {
  const std::string caption = "Proprietária:";
  const bool visible = true;
  const double left = 3.5;
  sink.Sql("select 1 from RDB$DATABASE", {Variant(int64_t{1}), Variant(std::string("x"))});
  sink.Form("pExibirObs", "desabilitado");
  for (int row = 1; row <= 20000; ++row) {
    if (row % 500 == 1) sink.Page(row / 500 + 1);
    sink.Section(3, row / 500 + 1, EventSink::By::Report);
    sink.Value("pNome", "José da Conceição " + std::to_string(row));
    sink.Value("pValor", row % 7 ? std::to_string(row * 3) + ",50" : std::string());
    sink.Progress(row, 20000);
    if (row % 4000 == 0) {
      sink.Label("lbl", {&caption, &visible, &left});
      sink.Label("lbl", {});
      sink.Shape("linha", false);
      sink.Image("logo", std::string("\x89PN", 3));
      sink.Message("aviso " + std::to_string(row));
    }
  }
  sink.Error("falhou", "pDataFinal");
  sink.End();
}

// A trace written on a thread of its own is the trace written in line.
TEST(BackgroundSink, TraceIsTheOneWrittenInLine) {
  const std::string direct = Written([](TraceWriter& w) { SendRun(w); });
  const std::string behind = Written([](TraceWriter& w) {
    BackgroundSink background(&w);
    SendRun(background);
    background.Finish();
  });
  // 2u << 20 is 2 MiB; the run must be at least this large, so that many batches pass between the
  // threads.
  EXPECT_GT(direct.size(), 2u << 20);
  // EXPECT_TRUE on == keeps a failure from printing both multi-megabyte strings, giving only their
  // sizes.
  EXPECT_TRUE(behind == direct) << behind.size() << " bytes against " << direct.size();
}

// A trace that cannot be written fails the run when it finishes.
TEST(BackgroundSink, FailedWriteShowsAtFinish) {
  // Writes to /dev/full fail with "no space left", so the trace cannot be written and Finish must
  // throw HostError.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  {
    TraceWriter writer(full);
    BackgroundSink background(&writer);
    SendRun(background);
    EXPECT_THROW(background.Finish(), HostError);
  }
  std::fclose(full);
}

}  // namespace
}  // namespace host
