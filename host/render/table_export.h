// A spreadsheet of what a report printed (XLSX or CSV), made from the run's
// events as they come, not from the drawn page.
//
// Every band the layout marks for export becomes one row when the report prints
// it, with the values current at that moment: detail bands as plain rows, group
// headers, group totals and the grand total marked "grupo", "total" and "total
// geral" in the first column, so that a filter shows the rows alone. The
// columns are the value keys of the detail bands, left to right as the layout
// places them, headed by the column-head text printed above each one (the key
// itself when there is none, and the label's new caption when the report
// renames it before its first row); a value of another band lands in the
// column it is printed under.
//
// Cells are typed: "1.234,50" (and "R$1.234,50") is the number 1234.5 shown
// with thousands and two decimals, "31/12/2026" a date, anything else text, so
// codes keep their leading zeros. The XLSX is written in libxlsxwriter's
// constant-memory mode, the CSV (RFC 4180, ";" separators, UTF-8 with BOM,
// numbers with a decimal comma, as Brazilian spreadsheets open it) row by row:
// memory does not grow with the rows. A write that fails is a HostError naming
// the file.
#pragma once

#include <memory>
#include <string>

#include "host/layout/layout.h"
#include "host/report/events.h"

namespace host {

enum class TableFormat { Xlsx, Csv };

class TableExport : public NullSink {
 public:
  // Starts the file at path (written there; the caller renames it into place).
  TableExport(const Layout& layout, TableFormat format, const std::string& path);
  ~TableExport() override;

  void Value(const std::string& key, const std::string& text) override;
  void Section(int number, int page, By by) override;
  void Label(const std::string& name, const LabelChange& change) override;

  // Ends the file; HostError when it could not be written completely.
  void Finish();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// How a cell's text reads as data: the number of "1.234,50", or a date.
struct CellValue {
  enum class Type { Empty, Number, Date, Text } type = Type::Empty;
  double number = 0;  // Number
  int decimals = 0;   // Number: digits after the comma, as printed
  int year = 0, month = 0, day = 0;  // Date
};
CellValue ReadCell(const std::string& text);

}  // namespace host
