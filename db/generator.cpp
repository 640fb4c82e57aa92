// The generator for scale: the demo database plus, in office 1, sales with
// their properties, owners, buyers, plans and installments (about 24 a sale),
// settlements of the installments already due. Everything
// comes from a pseudo-random sequence seeded by the caller, through prepared
// statements, committed every few thousand sales.
#include <random>

#include "db/database.h"
#include "host/data/connection.h"
#include "host/runtime/datetime.h"
#include "host/runtime/exceptions.h"

namespace db {

namespace {

using host::Variant;

// Holds 20 entries, matching the pick(0, 19) index bounds used for names; a change in size needs
// those bounds changed too.
const char* const kFirstNames[] = {"Ana", "Bruno", "Carla", "Diego", "Elaine", "Fábio", "Gabriela", "Heitor",
                                   "Íris", "João", "Larissa", "Márcio", "Natália", "Otávio", "Patrícia", "Rogério",
                                   "Sílvia", "Tiago", "Úrsula", "Vinícius"};
const char* const kSurnames[] = {"Almeida", "Barbosa", "Cardoso", "Duarte", "Esteves", "Ferreira", "Gonçalves",
                                 "Henriques", "Ibrahim", "Junqueira", "Lacerda", "Machado", "Nogueira", "Oliveira",
                                 "Pereira", "Queiroz", "Rodrigues", "Saldanha", "Teixeira", "Vasconcelos"};

// Codes of generated rows start here, clear of the demo's.
constexpr int kBase = 100000;

// Wraps a date so it binds as a date parameter, not as a number.
Variant Date(host::TDateTime d) { return Variant::FromDate(d); }

}  // namespace

// Adds whole sales, one at a time, until at least scale × 1000 installments exist. Each sale
// brings 1 down payment, 2 balloons and 18–24 regular installments, which is 21 to 27 in all.
void CreateScaledDatabase(const std::string& path, int scale, unsigned seed) {
  if (scale <= 0) throw host::HostError("banco de dados " + path + ": a escala deve ser positiva");
  // Starts from the demo database, which replaces any existing file at the path.
  CreateDemoDatabase(path);
  auto c = host::Connection::Open(path, host::Connection::Mode::ReadWrite);
  // The whole data set follows from the seed through this one engine. Any change in the order or
  // number of draws shifts every value after it.
  std::mt19937 rng(seed);
  // Both bounds are inclusive, so pick(1, 2) yields 1 or 2.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  // Each statement is prepared once and run for every sale.
  auto person = c->Prepare("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (?, ?, 1, ?)");
  auto property = c->Prepare(
      "insert into IMOVEL (CODIGOESCRIT, CODIGOIMOVEL, CODIGOTPIMOVEL, CODIGOENDERECO, NRENDERECO, COMPLEMENTO, "
      "DESCRESTRUTURA, CODIGOEMPREEND) values (1, ?, ?, ?, ?, ?, ?, ?)");
  auto owner = c->Prepare(
      "insert into IMOVELPESSOA (CODIGOESCRIT, CODIGOIMOVEL, CODIGOPESSOAFIN, TIPOVINCULO, RESPONSAVEL) values (1, ?, ?, 1, 1)");
  auto sale = c->Prepare(
      "insert into VENDA (CODIGOESCRIT, CODIGOVENDA, DATAVENDA, TIPOVENDA, TIPOOPERACAOIMOBILIARIO, NUMEROCONTRATO, "
      "VALORTOTALVENDA, VALORTOTALVENDARECALCULADO, VALORTOTALCOMISSAO, CONVERTERMOEDA, CODIGOMOEDA) "
      "values (1, ?, ?, 0, 1, ?, ?, ?, ?, 0, 0)");
  auto sold = c->Prepare("insert into VENDAIMOVEL (CODIGOESCRIT, CODIGOVENDA, CODIGOIMOVEL, VALORVENDA) values (1, ?, ?, ?)");
  auto buyer = c->Prepare(
      "insert into VENDACOMPRADOR (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, PARTICIPACAO, VALOR) values (1, ?, ?, 100, ?)");
  auto plan = c->Prepare(
      "insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN, QTDPARCELA, QTDREFORCO) "
      "values (1, ?, ?, ?, ?)");
  auto series = c->Prepare(
      "insert into VENDAPARCELARECEBERCABGERAR (CODIGOESCRIT, CODIGOVENDA, TIPOPARCELA, SEQPARCELA, QTDPARCELA, "
      "ENTRADAQTDPARCELAS, REFORCOQTDPARCELAS, PARCQTDPARCELAS, VALORPARCELAR, PRIMEIROVENCIMENTO, CODIGOMOEDAPARCELA) "
      "values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
  auto installment = c->Prepare(
      "insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, SEQPARCELA, TIPOPROCESSO, "
      "NUMEROPROCESSO, SITUACAO, DATAVENCIMENTO, VALOR) values (1, ?, ?, ?, ?, ?, ?, ?, ?)");
  auto settlement = c->Prepare(
      "insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, DATABAIXA, "
      "VALORBAIXA, VALORDESCONTO, VALORJURO, VALORMULTA, VALORACRESCIMOCONTRATUAL, VALORVARIACAOMOEDA) "
      "values (1, ?, ?, 1, ?, ?, 0, ?, ?, 0, 0)");

  const host::TDateTime first_day = host::EncodeDate(2025, 1, 1);
  // A fixed cut-off keeps the choice of settled installments independent of the day the generator
  // runs.
  const host::TDateTime today = host::EncodeDate(2026, 6, 30);  // settlements stop here
  // The cast comes before the multiplication, so the product is computed in long.
  const long installments_wanted = static_cast<long>(scale) * 1000;
  long installments = 0;
  int sale_code = kBase;
  int person_code = kBase;
  // The check happens only between sales, so the final count can pass the target by up to one
  // sale's installments. For scale 1 the loop stops at the first sale that takes the count to 1000
  // or more.
  while (installments < installments_wanted) {
    ++sale_code;
    // Each sale gets two new people; the first sale uses codes 100001 (buyer) and 100002 (owner).
    const int buyer_code = ++person_code;
    const int owner_code = ++person_code;
    for (int who : {buyer_code, owner_code}) {
      std::string name = std::string(kFirstNames[pick(0, 19)]) + " " + kSurnames[pick(0, 19)] + " " + kSurnames[pick(0, 19)];
      char cpf[16];
      // Four numbers in a CPF-shaped pattern: 14 characters plus the terminator fit in 16 bytes.
      std::snprintf(cpf, sizeof cpf, "%03d.%03d.%03d-%02d", pick(0, 999), pick(0, 999), pick(0, 999), pick(0, 99));
      person->Execute({Variant(who), Variant(name), Variant(std::string(cpf))});
    }
    // One property per sale, so the property shares the sale's code.
    const int property_code = sale_code;
    const int development = pick(1, 2);
    property->Execute({Variant(property_code), Variant(pick(1, 2)), Variant(pick(1, 8)), Variant(std::to_string(pick(10, 2000))),
                       Variant("Ap. " + std::to_string(pick(101, 1804))),
                       Variant("Bloco " + std::string(1, static_cast<char>('A' + pick(0, 3)))), Variant(development)});
    owner->Execute({Variant(property_code), Variant(owner_code)});

    const host::TDateTime sale_date = first_day + pick(0, 364);
    // Prices run from 250,000 to 1,200,000 in whole thousands; the commission is fixed at 6%.
    const double price = pick(250, 1200) * 1000.0;
    sale->Execute({Variant(sale_code), Date(sale_date), Variant("CT-" + std::to_string(sale_code)), Variant(price),
                   Variant(price), Variant(price * 0.06)});
    sold->Execute({Variant(sale_code), Variant(property_code), Variant(price)});
    buyer->Execute({Variant(sale_code), Variant(buyer_code), Variant(price)});

    // The plan: a down payment, two balloons and the regular installments.
    const int regular = pick(18, 24);
    // For a price of 500,000: down payment 100,000, each balloon 50,000, and 300,000 left for the
    // regular series.
    const double down = price * 0.2, balloon = price * 0.1, rest = price - down - 2 * balloon;
    plan->Execute({Variant(sale_code), Variant(buyer_code), Variant(regular), Variant(2)});
    struct Series {
      int type, count;
      double amount;
    };
    // The balloon series carries both balloons, so each of its 2 installments is one balloon.
    const Series plan_series[] = {{0, 1, down}, {1, 2, balloon * 2}, {2, regular, rest}};
    // Installment codes run 1, 2, 3… across all three series of a sale.
    int code = 0;
    for (int seq = 0; seq < 3; ++seq) {
      const Series& s = plan_series[seq];
      series->Execute({Variant(sale_code), Variant(s.type), Variant(seq + 1), Variant(s.count),
                       s.type == 0 ? Variant(1) : Variant::Null(), s.type == 1 ? Variant(s.count) : Variant::Null(),
                       s.type == 2 ? Variant(s.count) : Variant::Null(), Variant(s.amount), Date(sale_date + 30)});
      for (int n = 1; n <= s.count; ++n) {
        ++code;
        // The down payment falls due on the sale date, balloons every 180 days, and regular
        // installments every 30 days.
        const host::TDateTime due = sale_date + (s.type == 0 ? 0 : (s.type == 1 ? 180.0 * n : 30.0 * n));
        const double amount = s.amount / s.count;
        // Only installments due by the cut-off can be settled, with 8 chances in 10.
        const bool settled = due <= today && pick(0, 9) < 8;
        // 3 is fully settled, 2 is half paid and 1 is open. The second draw happens only for due
        // installments, because && short-circuits, so the number of draws depends on the dates.
        const int status = settled ? 3 : (due <= today && pick(0, 1) ? 2 : 1);
        installment->Execute({Variant(sale_code), Variant(code), Variant(seq + 1), Variant(s.type), Variant(n),
                              Variant(status), Date(due), Variant(amount)});
        if (status != 1) {
          // One installment in four is paid 1 to 40 days late.
          const int late = pick(0, 3) == 0 ? pick(1, 40) : 0;
          const double paid = status == 3 ? amount : amount / 2;
          // Interest is 1% per 30 days, pro rata, and the fine is 2%. For 10,000 paid 15 days late
          // that gives interest 50 and fine 200.
          settlement->Execute({Variant(sale_code), Variant(code), Date(due + late), Variant(paid),
                               Variant(late ? paid * 0.01 * late / 30 : 0.0), Variant(late ? paid * 0.02 : 0.0)});
        }
        ++installments;
      }
    }
    // Commits every 2000 sales to keep each transaction bounded.
    if ((sale_code - kBase) % 2000 == 0) c->Commit();
  }
  // Commits whatever the last partial batch left open.
  c->Commit();
}

}  // namespace db
