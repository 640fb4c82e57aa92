// The rows of a data set, stored by column: typed vectors (integers, doubles
// for floats and date-times, a text arena) and a null flag per row. Loading a
// query costs little more than fetching it, and a sort permutes row numbers
// instead of moving rows.
//
// Report queries repeat texts (a property's description on each of its
// installments, names, statuses), so a text column keeps each distinct text
// once in its arena. A column whose texts turn out mostly distinct stops
// looking them up, so that names of a large table cost no more than before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/runtime/field_type.h"

namespace host {

struct ColumnDef {
  std::string name;
  TFieldType type = TFieldType::ftString;
  int size = 0;  // characters of a text column; informative
};

enum class Storage { Int, Real, Text };
Storage StorageOf(TFieldType type);

class Column {
 public:
  explicit Column(ColumnDef def) : def_(std::move(def)), storage_(StorageOf(def_.type)) {}

  const ColumnDef& def() const { return def_; }
  Storage storage() const { return storage_; }
  size_t size() const { return nulls_.size(); }

  void Reserve(size_t rows);
  void AppendNull();
  void AppendInt(int64_t v) { ints_.push_back(v); nulls_.push_back(0); }
  void AppendReal(double v) { reals_.push_back(v); nulls_.push_back(0); }
  void AppendText(std::string_view v) {
    spans_.push_back(Intern(v));
    nulls_.push_back(0);
  }

  bool IsNull(size_t row) const { return nulls_[row] != 0; }
  int64_t Int(size_t row) const { return ints_[row]; }
  double Real(size_t row) const { return reals_[row]; }
  std::string_view Text(size_t row) const {
    const Span& s = spans_[row];
    return std::string_view(arena_.data() + s.offset, s.length);
  }

  // Changes of in-memory tables: a new text goes to the end of the arena.
  void SetNull(size_t row) { nulls_[row] = 1; }
  void SetInt(size_t row, int64_t v) { ints_[row] = v; nulls_[row] = 0; }
  void SetReal(size_t row, double v) { reals_[row] = v; nulls_[row] = 0; }
  void SetText(size_t row, std::string_view v) {
    spans_[row] = Intern(v);
    nulls_[row] = 0;
  }
  void Clear();

  size_t BytesHeld() const;

 private:
  struct Span {
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  // The span of v in the arena: of an equal text already there, or of v appended.
  Span Intern(std::string_view v);
  Span Append(std::string_view v);
  void Rehash(size_t slots);

  ColumnDef def_;
  Storage storage_;
  std::vector<int64_t> ints_;
  std::vector<double> reals_;
  std::string arena_;
  std::vector<Span> spans_;
  std::vector<uint8_t> nulls_;
  // Open addressing over the distinct texts: slot = 1 + index into distinct_.
  std::vector<uint32_t> slots_;
  std::vector<Span> distinct_;
  size_t looked_up_ = 0;
  bool interning_ = true;
};

class ColumnStore {
 public:
  void Define(std::vector<ColumnDef> defs);
  size_t column_count() const { return columns_.size(); }
  size_t row_count() const { return columns_.empty() ? 0 : columns_[0].size(); }
  Column& column(size_t i) { return columns_[i]; }
  const Column& column(size_t i) const { return columns_[i]; }
  // Index of the column of that name, ignoring case; -1 when there is none.
  int Find(std::string_view name) const;
  void AppendNullRow();
  void Clear();
  size_t BytesHeld() const;

 private:
  std::vector<Column> columns_;
};

}  // namespace host
