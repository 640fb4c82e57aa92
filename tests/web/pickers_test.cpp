// The pickers' fixed queries against the real schema and the demo data.
#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "web/pickers.h"

namespace {

// Checks the pickers against the demo database. Every listed table must give a non-empty list,
// with codes strictly rising and every name filled. Names outside the fixed list, whether in
// another case, carrying SQL or empty, must get neither a picker nor a read.
TEST(Pickers, EveryTableListsItsCodesOnceInOrderWithNames) {
  for (const std::string& table : web::PickerTables()) {
    SCOPED_TRACE(table);
    auto entries = web::ReadPicker(testing_support::DemoDatabase(), table);
    ASSERT_TRUE(entries.has_value());
    ASSERT_FALSE(entries->empty());
    // The comparison is strict, so a code that comes back twice from a query's joins fails here as
    // well as one out of order.
    for (size_t i = 1; i < entries->size(); ++i) EXPECT_LT((*entries)[i - 1].code, (*entries)[i].code);
    for (const auto& entry : *entries) EXPECT_FALSE(entry.name.empty()) << entry.code;
  }
}

TEST(Pickers, ATableWithoutAFixedQueryHasNone) {
  for (const char* table : {"VENDA", "escritorio", "ESCRITORIO; drop table VENDA", ""}) {
    EXPECT_FALSE(web::HasPicker(table)) << table;
    EXPECT_FALSE(web::ReadPicker(testing_support::DemoDatabase(), table).has_value()) << table;
  }
}

}  // namespace
