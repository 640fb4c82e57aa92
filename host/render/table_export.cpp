#include "host/render/table_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/runtime/convert.h"
#include "host/runtime/datetime.h"
#include "host/runtime/exceptions.h"

namespace host {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "1.234,50", "-0,10", "R$1.234,50", "R$ -5,00": digits grouped by dots in
// threes (or not grouped at all), a decimal comma and at least one decimal.
bool ReadAmount(const std::string& raw, CellValue& cell) {
  std::string text = Trim(raw);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  if (text.compare(i, 2, "R$") == 0) {
    i += 2;
    while (i < text.size() && text[i] == ' ') ++i;
    if (!negative && i < text.size() && text[i] == '-') negative = true, ++i;
  }
  std::string digits;
  size_t group = 0, groups = 0;
  bool dotted = false;
  for (; i < text.size() && text[i] != ','; ++i) {
    if (IsDigit(text[i])) {
      digits += text[i];
      ++group;
    } else if (text[i] == '.') {
      if (group == 0 || (groups == 0 && group > 3) || (groups > 0 && group != 3)) return false;
      dotted = true;
      ++groups;
      group = 0;
    } else {
      return false;
    }
  }
  if (digits.empty() || (dotted && group != 3)) return false;
  if (i >= text.size() || text[i] != ',') return false;
  ++i;
  std::string decimals;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    decimals += text[i];
  }
  if (decimals.empty() || digits.size() > 15) return false;
  cell.type = CellValue::Type::Number;
  cell.number = std::stod(digits + "." + decimals) * (negative ? -1 : 1);
  cell.decimals = static_cast<int>(decimals.size());
  return true;
}

bool ReadDate(const std::string& raw, CellValue& cell) {
  std::string text = Trim(raw);
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!IsDigit(text[i])) return false;
  TDateTime date;
  if (!TryStrToDate(text, date)) return false;
  cell.type = CellValue::Type::Date;
  cell.day = std::stoi(text.substr(0, 2));
  cell.month = std::stoi(text.substr(3, 2));
  cell.year = std::stoi(text.substr(6, 4));
  return true;
}

double Overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

const char* Marker(BandRole role) {
  switch (role) {
    case BandRole::Group: return "grupo";
    case BandRole::Total: return "total";
    case BandRole::GrandTotal: return "total geral";
    default: return "";
  }
}

// Where each exported band's values go: one cell per column, several values
// under one column joined by a blank.
struct BandPlan {
  BandRole role = BandRole::None;
  std::vector<std::pair<std::string, size_t>> cells;  // value key, column
};

struct Column {
  std::string key;
  std::string caption;
  std::string label;  // the folded name of the label the caption comes from
  double left = 0, right = 0;
  Align align = Align::Left;
  double aligned_edge = 0;  // where its texts line up: the left edge, the right one or the middle
};

double AlignedEdge(const LayoutItem& item) {
  switch (item.align) {
    case Align::Right: return item.x + item.width;
    case Align::Center: return item.x + item.width / 2;
    default: return item.x;
  }
}

}  // namespace

CellValue ReadCell(const std::string& text) {
  CellValue cell;
  if (Trim(text).empty()) return cell;
  if (ReadAmount(text, cell) || ReadDate(text, cell)) return cell;
  cell.type = CellValue::Type::Text;
  return cell;
}

class TableExport::Impl {
 public:
  Impl(const Layout& layout, TableFormat format, const std::string& path) : format_(format), path_(path) {
    Plan(layout);
    if (format_ == TableFormat::Xlsx) {
      lxw_workbook_options options{};
      options.constant_memory = LXW_TRUE;
      std::string tmp = std::filesystem::temp_directory_path().string();
      options.tmpdir = tmp.data();
      workbook_ = workbook_new_opt(path_.c_str(), &options);
      if (!workbook_) throw HostError("não foi possível criar a planilha " + path_);
      sheet_ = workbook_add_worksheet(workbook_, "Relatório");
      bold_ = workbook_add_format(workbook_);
      format_set_bold(bold_);
      date_ = workbook_add_format(workbook_);
      format_set_num_format(date_, "dd/mm/yyyy");
      worksheet_freeze_panes(sheet_, 1, 0);
    } else {
      csv_ = std::fopen(path_.c_str(), "wb");
      if (!csv_) throw HostError("não foi possível criar o arquivo " + path_);
      Put("\xEF\xBB\xBF");  // the BOM by which spreadsheets know UTF-8
    }
  }

  ~Impl() {
    if (workbook_) workbook_close(workbook_);  // only after a failure: Finish closed it otherwise
    if (csv_) std::fclose(csv_);
  }

  void Value(const std::string& key, const std::string& text) {
    if (wanted_.count(key)) values_[key] = text;
  }

  // A report that renames a column head (a month, say) does so before its rows.
  void Label(const std::string& name, const LabelChange& change) {
    if (header_written_ || !change.caption) return;
    std::string folded = FoldName(name);
    for (Column& column : columns_)
      if (column.label == folded) column.caption = *change.caption;
  }

  void Section(int number, By by) {
    if (by != By::Report) return;
    auto plan = plans_.find(number);
    if (plan == plans_.end()) return;
    WriteHeader();
    std::vector<std::string> row(columns_.size() + 1);
    row[0] = Marker(plan->second.role);
    for (const auto& [key, column] : plan->second.cells) {
      auto value = values_.find(key);
      if (value == values_.end() || value->second.empty()) continue;
      std::string& cell = row[column + 1];
      cell += (cell.empty() ? "" : " ") + value->second;
    }
    WriteRow(row, false);
  }

  void Finish() {
    WriteHeader();
    if (format_ == TableFormat::Xlsx) {
      for (size_t c = 0; c < widths_.size(); ++c)
        worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths_[c], nullptr);
      lxw_error error = workbook_close(workbook_);
      workbook_ = nullptr;
      if (error != LXW_NO_ERROR)
        throw HostError("não foi possível gravar a planilha " + path_ + ": " + lxw_strerror(error));
    } else {
      bool ok = !failed_ && std::fflush(csv_) == 0;
      ok = std::fclose(csv_) == 0 && ok;
      csv_ = nullptr;
      if (!ok) throw HostError("não foi possível gravar o arquivo " + path_);
    }
  }

 private:
  void Plan(const Layout& layout) {
    bool marked = std::any_of(layout.Sections().begin(), layout.Sections().end(),
                              [](const auto& s) { return s.second.role != BandRole::None; });
    auto role_of = [&](const Band& band) {
      if (marked) return band.role;
      bool has_values = std::any_of(band.items.begin(), band.items.end(),
                                    [](const LayoutItem& i) { return i.kind == ItemKind::Value; });
      return band.number != 1 && has_values ? BandRole::Detail : BandRole::None;
    };

    // Columns: the detail values, left to right; one key under two captions
    // (a generic key that means other things in other detail bands) is two.
    struct Placed {
      const LayoutItem* item;
      std::string caption, label;
    };
    std::vector<Placed> details;
    for (const auto& [number, band] : layout.Sections()) {
      if (role_of(band) != BandRole::Detail) continue;
      const Band* heads = HeadsOf(layout, number, role_of);
      for (const LayoutItem& item : band.items) {
        if (item.kind != ItemKind::Value) continue;
        Placed placed{&item, item.key, ""};
        CaptionOf(item, band, heads, placed.caption, placed.label);
        details.push_back(std::move(placed));
      }
    }
    std::stable_sort(details.begin(), details.end(), [](const Placed& a, const Placed& b) { return a.item->x < b.item->x; });
    std::map<std::pair<std::string, std::string>, size_t> column_of;
    for (const Placed& p : details) {
      auto id = std::make_pair(p.item->key, p.caption);
      if (column_of.count(id)) continue;
      column_of[id] = columns_.size();
      columns_.push_back({p.item->key, p.caption, p.label, p.item->x, p.item->x + p.item->width, p.item->align,
                          AlignedEdge(*p.item)});
    }
    // A value without a width reaches the band's edge: its column ends where the next begins.
    for (Column& column : columns_) {
      for (const Column& other : columns_)
        if (other.left > column.left && other.left < column.right) column.right = other.left;
    }

    // Every exported band: its values into their columns. A detail value has
    // its own; a group header's value goes to the column of its key (it names
    // the group); a total goes under the column it is printed beneath.
    for (const auto& [number, band] : layout.Sections()) {
      BandRole role = role_of(band);
      if (role == BandRole::None) continue;
      const Band* heads = HeadsOf(layout, number, role_of);
      BandPlan plan;
      plan.role = role;
      for (const LayoutItem& item : band.items) {
        if (item.kind != ItemKind::Value || columns_.empty()) continue;
        std::optional<size_t> column;
        if (role == BandRole::Detail) {
          std::string caption, label;
          CaptionOf(item, band, heads, caption, label);
          column = column_of.at({item.key, caption});
        } else if (role == BandRole::Group) {
          for (size_t c = 0; c < columns_.size() && !column; ++c)
            if (columns_[c].key == item.key) column = c;
        }
        if (!column) column = Beneath(item);
        plan.cells.push_back({item.key, *column});
        wanted_.insert(item.key);
      }
      plans_[number] = std::move(plan);
    }
    widths_.assign(columns_.size() + 1, 0);
  }

  // The column heads of a detail band: the nearest band before it that is
  // not exported and prints fixed texts (never the page header).
  template <class RoleOf>
  static const Band* HeadsOf(const Layout& layout, int number, RoleOf role_of) {
    const Band* heads = nullptr;
    for (const auto& [n, band] : layout.Sections()) {
      if (n >= number) break;
      if (n == 1 || role_of(band) != BandRole::None) continue;
      bool has_texts = std::any_of(band.items.begin(), band.items.end(), [](const LayoutItem& i) {
        return i.kind == ItemKind::Text || i.kind == ItemKind::Label;
      });
      if (has_texts) heads = &band;
    }
    return heads;
  }

  // A value's caption: the nearest caption ("Imóvel:") left of it on its own
  // line, else the column head above it, else its key.
  static void CaptionOf(const LayoutItem& value, const Band& band, const Band* heads, std::string& caption,
                        std::string& label) {
    caption = value.key;
    label.clear();
    double nearest = 1e9;
    for (const LayoutItem& item : band.items) {
      if (item.kind != ItemKind::Text || item.text.empty() || std::abs(item.y - value.y) > 0.5) continue;
      double gap = value.x - item.x;
      if (gap > 0 && gap < nearest && item.text.back() == ':') {
        nearest = gap;
        caption = item.text.substr(0, item.text.size() - 1);
      }
    }
    if (caption != value.key || !heads) return;
    double best = 0;
    for (const LayoutItem& item : heads->items) {
      if (item.kind != ItemKind::Text && item.kind != ItemKind::Label) continue;
      if (item.text.empty() || item.text.find('{') != std::string::npos) continue;
      double overlap = Overlap(value.x, value.x + value.width, item.x, item.x + item.width);
      if (overlap > best) {
        best = overlap;
        caption = item.text;
        label = item.kind == ItemKind::Label ? FoldName(item.name) : "";
      }
    }
  }

  // The column an item is printed beneath. A total lines up with the column
  // it sums (the right edge of an amount): a column aligned as it is, on the
  // same edge, wins over one it merely overlaps more, which in a layout with
  // several detail bands may be another band's. Otherwise the one it overlaps
  // most, or the nearest.
  size_t Beneath(const LayoutItem& item) const {
    constexpr double kSameEdge = 0.3;  // mm
    size_t column = 0;
    std::pair<bool, double> best{false, -1e9};  // (lines up, overlap or minus the distance)
    const double middle = item.x + item.width / 2, edge = AlignedEdge(item);
    for (size_t c = 0; c < columns_.size(); ++c) {
      double overlap = Overlap(columns_[c].left, columns_[c].right, item.x, item.x + item.width);
      std::pair<bool, double> score{
          columns_[c].align == item.align && std::abs(columns_[c].aligned_edge - edge) < kSameEdge,
          overlap > 0 ? overlap : -std::abs((columns_[c].left + columns_[c].right) / 2 - middle)};
      if (score > best) best = score, column = c;
    }
    return column;
  }

  void WriteHeader() {
    if (header_written_) return;
    header_written_ = true;
    std::vector<std::string> header{"Tipo"};
    for (const Column& c : columns_) header.push_back(c.caption);
    WriteRow(header, true);
  }

  void WriteRow(const std::vector<std::string>& cells, bool header) {
    for (size_t c = 0; c < cells.size(); ++c) {
      const std::string& text = cells[c];
      CellValue cell = header ? CellValue{CellValue::Type::Text} : ReadCell(text);
      if (text.empty()) cell.type = CellValue::Type::Empty;
      widths_[c] = std::min(60.0, std::max(widths_[c], static_cast<double>(Utf8Length(text)) + 2));
      if (format_ == TableFormat::Xlsx)
        WriteXlsxCell(static_cast<lxw_col_t>(c), text, cell, header);
      else
        WriteCsvCell(c, text, cell);
    }
    if (format_ == TableFormat::Csv) Put("\r\n");
    ++row_;
  }

  void WriteXlsxCell(lxw_col_t column, const std::string& text, const CellValue& cell, bool header) {
    lxw_error error = LXW_NO_ERROR;
    switch (cell.type) {
      case CellValue::Type::Empty: return;
      case CellValue::Type::Number:
        error = worksheet_write_number(sheet_, row_, column, cell.number, NumberFormat(cell.decimals));
        break;
      case CellValue::Type::Date: {
        lxw_datetime date{cell.year, cell.month, cell.day, 0, 0, 0};
        error = worksheet_write_datetime(sheet_, row_, column, &date, date_);
        break;
      }
      case CellValue::Type::Text:
        error = worksheet_write_string(sheet_, row_, column, text.c_str(), header ? bold_ : nullptr);
        break;
    }
    if (error != LXW_NO_ERROR)
      throw HostError("não foi possível gravar a planilha " + path_ + ": " + lxw_strerror(error));
  }

  lxw_format* NumberFormat(int decimals) {
    decimals = std::clamp(decimals, 0, 10);
    lxw_format*& format = number_formats_[decimals];
    if (!format) {
      // Stored in the file's neutral notation; a pt-BR spreadsheet shows "#.##0,00".
      std::string pattern = "#,##0";
      if (decimals) (pattern += '.').append(static_cast<size_t>(decimals), '0');
      format = workbook_add_format(workbook_);
      format_set_num_format(format, pattern.c_str());
    }
    return format;
  }

  void WriteCsvCell(size_t column, const std::string& text, const CellValue& cell) {
    if (column > 0) Put(";");
    if (cell.type == CellValue::Type::Number) {
      // The number with a decimal comma and no thousands dots.
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*f", cell.decimals, cell.number);
      std::string number = buffer;
      std::replace(number.begin(), number.end(), '.', ',');
      Put(number);
      return;
    }
    if (text.find_first_of(";\"\r\n") == std::string::npos) {
      Put(text);
      return;
    }
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    Put(quoted + "\"");
  }

  void Put(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), csv_) != text.size()) failed_ = true;
  }

  TableFormat format_;
  std::string path_;
  std::vector<Column> columns_;
  std::unordered_map<int, BandPlan> plans_;
  std::unordered_set<std::string> wanted_;  // the keys exported bands print
  std::unordered_map<std::string, std::string> values_;
  std::vector<double> widths_;
  lxw_row_t row_ = 0;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* date_ = nullptr;
  std::unordered_map<int, lxw_format*> number_formats_;
  std::FILE* csv_ = nullptr;
  bool failed_ = false;
  bool header_written_ = false;
};

TableExport::TableExport(const Layout& layout, TableFormat format, const std::string& path)
    : impl_(std::make_unique<Impl>(layout, format, path)) {}
TableExport::~TableExport() = default;
void TableExport::Value(const std::string& key, const std::string& text) { impl_->Value(key, text); }
void TableExport::Section(int number, int, By by) { impl_->Section(number, by); }
void TableExport::Label(const std::string& name, const LabelChange& change) { impl_->Label(name, change); }
void TableExport::Finish() { impl_->Finish(); }

}  // namespace host
