/*
 * Tests that EventLog records paper events, drops the events that never reach paper, and replays
 * the rest in order to a visitor. The Transcript visitor turns each replayed event into one text
 * line, so a whole replay can be checked with a single vector comparison. The tests also check the
 * page count, which the first section starts and each page event raises, and the picture table,
 * where identical image bytes share one index. A value is replayed only when its text differs from
 * the last one kept for that key.
 */
#include "host/report/event_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Writes what the log hands back as one line per event.
class Transcript : public EventLog::Visitor {
 public:
  void OnValue(std::string_view key, std::string_view text) override { Add("value " + S(key) + "=" + S(text)); }
  void OnPage(int number) override { Add("page " + std::to_string(number)); }
  void OnSection(int number) override { Add("section " + std::to_string(number)); }
  // Each pointer is written only when it is non-null, so a label event that set nothing prints
  // just its name.
  void OnLabel(std::string_view name, const std::string_view* caption, const bool* visible,
               const double* left) override {
    std::string line = "label " + S(name);
    if (caption) (line += " caption=") += S(*caption);
    if (visible) line += *visible ? " visible" : " hidden";
    if (left) (line += " left=") += std::to_string(*left);
    Add(line);
  }
  void OnShape(std::string_view name, bool visible) override { Add("shape " + S(name) + (visible ? " on" : " off")); }
  void OnImage(std::string_view name, size_t picture) override { Add("image " + S(name) + " #" + std::to_string(picture)); }

  std::vector<std::string> lines;

 private:
  static std::string S(std::string_view text) { return std::string(text); }
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

TEST(EventLog, ReplaysThePaperEventsInOrderAndCountsPages) {
  EventLog log;
  // binary holds six bytes including a NUL, built with an explicit length so the string does not
  // stop at that byte.
  const std::string empty, caption = "Proprietária:", binary("\x89PNG\0\x01", 6);
  const bool hidden = false;
  const double left = 12.5;
  // The SQL, message and progress events below are absent from the expected transcript; only paper
  // events are replayed.
  log.Sql("select 1", {});
  log.Section(1, 1, EventSink::By::Host);  // before any page: opens the first
  log.Value("pNome", "José da Conceição");
  log.Value("pVazio", empty);
  log.Label("lblDono", {&caption, &hidden, &left});
  log.Label("lblOutro", {});
  log.Message("não vai ao papel");
  log.Page(2);
  log.Shape("linha", false);
  // logo and rodape pass the same bytes and both replay as picture #0, while selo's different
  // bytes get #1, so pictures() ends up with two entries.
  log.Image("logo", binary);
  log.Image("selo", "outra");
  log.Image("rodape", binary);
  log.Progress(1, 2);
  log.End();
  log.Page(3);  // after the end: ignored
  log.Value("pNome", "depois");

  Transcript transcript;
  log.Replay(transcript);
  EXPECT_EQ(transcript.lines, (std::vector<std::string>{
                                  "section 1", "value pNome=José da Conceição", "value pVazio=",
                                  "label lblDono caption=Proprietária: hidden left=12.500000", "label lblOutro",
                                  "page 2", "shape linha off", "image logo #0", "image selo #1", "image rodape #0"}));
  // Two pages: the one the first section opened and the one Page(2) started; the Page(3) after End
  // adds nothing.
  EXPECT_EQ(log.pages(), 2);
  ASSERT_EQ(log.pictures().size(), 2u);
  EXPECT_EQ(log.pictures()[0], binary);
}

// A value republished unchanged is not kept again; any change is, and the
// replay gives each section the texts current when it printed.
TEST(EventLog, KeepsAValueOnlyWhenItsTextChanges) {
  EventLog log;
  // Five rounds publish the same company name each time and a status that changes in rounds 3 and
  // 4, so the name is kept once and the status three times.
  for (const char* situacao : {"Em aberto", "Em aberto", "Parcial", "Em aberto", "Em aberto"}) {
    log.Value("pNomeEmpresa", "Imobiliária Aurora");
    log.Value("pSituacao", situacao);
    log.Section(10, 1, EventSink::By::Report);
  }
  Transcript transcript;
  log.Replay(transcript);
  EXPECT_EQ(transcript.lines,
            (std::vector<std::string>{"value pNomeEmpresa=Imobiliária Aurora", "value pSituacao=Em aberto", "section 10",
                                      "section 10", "value pSituacao=Parcial", "section 10",
                                      "value pSituacao=Em aberto", "section 10", "section 10"}));
}

TEST(EventLog, ALogWithoutSectionsHasNoPages) {
  EventLog log;
  log.Value("pNome", "x");
  log.End();
  // Values alone start no page, so the count stays at 0.
  EXPECT_EQ(log.pages(), 0);
}

}  // namespace
}  // namespace host
