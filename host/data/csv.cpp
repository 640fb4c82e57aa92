/*
 * Reads a CSV file into an in-memory TnClientDataSet. The whole file is loaded and any byte-order
 * mark dropped, and the separator is chosen from the header line. Parse then splits the text into
 * Records that keep each field's quoted flag and the line the record starts on. The header gives
 * unique column names. A first pass over the rows settles one Kind per column through KindOf and
 * Join. A second pass defines the fields from those kinds and appends the rows, converting each
 * value to its column's kind.
 */
#include "host/data/csv.h"

#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "host/report/params.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"

namespace host {

namespace {

using Row = std::vector<std::string>;

struct Record {
  Row fields;
  std::vector<bool> quoted;  // a quoted empty field is an empty text, not null
  // The file line the record starts on, for error messages; it differs from the record's index
  // once a quoted field spans lines.
  int line = 0;
};

// Splits the text into records, honouring quotes.
std::vector<Record> Parse(const std::string& text, char separator, const std::string& path) {
  std::vector<Record> records;
  Record current;
  std::string field;
  // quoted records that the field opened with a quote and stays set after the closing one;
  // in_quotes holds only inside the quotes; field_started keeps a later quote from opening, so in
  // ab"c the quote stays a plain character.
  bool quoted = false, in_quotes = false, field_started = false;
  int line = 1;
  current.line = 1;
  auto end_field = [&] {
    current.fields.push_back(field);
    current.quoted.push_back(quoted);
    field.clear();
    quoted = in_quotes = field_started = false;
  };
  auto end_record = [&] {
    end_field();
    // An empty line gives one unquoted empty field and is dropped; a line holding only "" is kept
    // as a row with one empty text.
    bool blank = current.fields.size() == 1 && current.fields[0].empty() && !current.quoted[0];
    if (!blank) records.push_back(current);
    current = Record{};
    // line has already moved past the newline, so the next record starts on the following line.
    current.line = line;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_quotes) {
      // Inside quotes a doubled quote stands for one quote, and the separator and line breaks are
      // kept as text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        in_quotes = false;
      } else {
        // Counted here too, so records after a multi-line field still report their real line.
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && !field_started) {
      in_quotes = quoted = field_started = true;
    } else if (c == separator) {
      end_field();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else if (c == '\n') {
      ++line;
      end_record();
    } else {
      field += c;
      field_started = true;
    }
  }
  if (in_quotes) throw HostError("arquivo " + path + ", linha " + std::to_string(current.line) + ": aspas não fechadas");
  // Ends a last record that has no final newline; when the text ends in a newline, that record has
  // already been ended.
  if (!field.empty() || !current.fields.empty() || quoted) end_record();
  return records;
}

enum class Kind { Integer, Decimal, Date, Text };

Kind KindOf(const std::string& value) {
  // At most 18 digits. A 19-digit value has no decimal mark and is not 10 characters long, so it
  // becomes Text.
  static const std::regex integer("-?[0-9]{1,18}");
  static const std::regex decimal("-?[0-9]+[.,][0-9]+");
  if (std::regex_match(value, integer)) return Kind::Integer;
  if (std::regex_match(value, decimal)) return Kind::Decimal;
  TDateTime date;
  // Only 10-character values are tried as dates.
  if (value.size() == 10 && TryStrToDate(value, date)) return Kind::Date;
  return Kind::Text;
}

// The widest kind two kinds share: integers widen to decimals, anything else to texts.
Kind Join(Kind a, Kind b) {
  if (a == b) return a;
  // For example, a column holding 3 and 4,5 becomes Decimal; adding a date or "abc" to it makes it
  // Text.
  if ((a == Kind::Integer && b == Kind::Decimal) || (a == Kind::Decimal && b == Kind::Integer)) return Kind::Decimal;
  return Kind::Text;
}

}  // namespace

TnClientDataSetPtr LoadCsvDataSet(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HostError("arquivo " + path + ": não foi possível ler");
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark

  const std::string header_line = text.substr(0, text.find('\n'));
  // "id,nome" has no ";" but has ",", so "," is used; "a;b,c" and a header with neither mark use
  // ";".
  const char separator = header_line.find(';') == std::string::npos && header_line.find(',') != std::string::npos ? ',' : ';';
  std::vector<Record> records = Parse(text, separator, path);
  // Reached for an empty file or one holding only empty lines.
  if (records.empty()) throw HostError("arquivo " + path + ": falta a linha de cabeçalho com os nomes das colunas");

  Row names;
  // Names are compared ignoring case, so Valor and VALOR count as a repeat.
  std::set<std::string, CaseInsensitiveLess> seen;
  for (const std::string& raw : records[0].fields) {
    std::string name = Trim(raw);
    if (name.empty()) throw HostError("arquivo " + path + ", linha 1: coluna sem nome");
    if (!seen.insert(name).second) throw HostError("arquivo " + path + ", linha 1: coluna repetida '" + name + "'");
    names.push_back(name);
  }

  // Stays nullopt until the column has a non-null field; a column that never gets one becomes a
  // text column below.
  std::vector<std::optional<Kind>> kinds(names.size());
  for (size_t r = 1; r < records.size(); ++r) {
    const Record& record = records[r];
    if (record.fields.size() != names.size())
      throw HostError("arquivo " + path + ", linha " + std::to_string(record.line) + ": " +
                      std::to_string(record.fields.size()) + " campos, o cabeçalho tem " + std::to_string(names.size()));
    for (size_t c = 0; c < names.size(); ++c) {
      // Unquoted empty fields are null and take no part in choosing the kind.
      if (record.fields[c].empty() && !record.quoted[c]) continue;
      // A quoted field always counts as text, so a quoted "12" makes its column text; other fields
      // are trimmed before they are classified.
      Kind kind = record.quoted[c] ? Kind::Text : KindOf(Trim(record.fields[c]));
      kinds[c] = kinds[c] ? Join(*kinds[c], kind) : kind;
    }
  }

  auto dataset = std::make_unique<TnClientDataSet>();
  for (size_t c = 0; c < names.size(); ++c) {
    switch (kinds[c].value_or(Kind::Text)) {
      case Kind::Integer: dataset->AddFieldDef(names[c], TFieldType::ftLargeint); break;
      case Kind::Decimal: dataset->AddFieldDef(names[c], TFieldType::ftFloat); break;
      case Kind::Date: dataset->AddFieldDef(names[c], TFieldType::ftDate); break;
      case Kind::Text: dataset->AddFieldDef(names[c], TFieldType::ftString, 1000); break;
    }
  }
  dataset->CreateDataSet();
  for (size_t r = 1; r < records.size(); ++r) {
    dataset->Append();
    for (size_t c = 0; c < names.size(); ++c) {
      const std::string& value = records[r].fields[c];
      TField& field = dataset->Fields(static_cast<int>(c));
      // Left null, since Append starts every row with nulls.
      if (value.empty() && !records[r].quoted[c]) continue;  // null
      switch (kinds[c].value_or(Kind::Text)) {
        case Kind::Integer: field.SetAsInteger(StrToInt64(Trim(value))); break;
        case Kind::Decimal: {
          std::string number = Trim(value);
          // Dots become commas, so both decimal spellings reach StrToFloat in the same form.
          for (char& ch : number)
            if (ch == '.') ch = ',';
          field.SetAsFloat(StrToFloat(number));
          break;
        }
        case Kind::Date: field.SetAsDateTime(StrToDate(Trim(value))); break;
        // Text values keep their surrounding spaces; only the other kinds are trimmed.
        case Kind::Text: field.SetAsString(value); break;
      }
    }
    dataset->Post();
  }
  // The data set is handed back with its cursor on the first row.
  dataset->First();
  return dataset;
}

}  // namespace host
