// TnClientDataSet: the rows of a query (or an in-memory table) with a cursor.
//
// Cursor semantics the report walks rely on:
// - First() on an empty set (or empty range) sets Eof; fields then read as null.
// - Next() on the last row sets Eof and leaves the last row current; Next() at
//   Eof changes nothing. Prior() clears Eof and moves one row back (from Eof,
//   to the row before the last).
// - SetIndexFieldNames("A;B") sorts the rows in memory (stable; nulls first;
//   texts ignoring case and accents first, then by bytes) and goes to the first
//   row. An empty list restores the query order.
// - SetRange(start, end) restricts the rows to those whose leading index fields
//   lie between the two key lists (inclusive) and goes to the first of them;
//   RecordCount, RecNo, First/Next/Eof then apply within the range.
// - FindKey(values) goes to the first row whose leading index fields equal the
//   values and returns true; when there is none, the cursor stays.
//
// Each data set owns its mappers (mapper.h), created on first use and freed with it.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/data/column_store.h"
#include "host/runtime/variant.h"

namespace host {

class TnClientDataSet;
class MapperBase;

class TField {
 public:
  TField(TnClientDataSet* owner, size_t column) : owner_(owner), column_(column) {}

  const std::string& FieldName() const;
  TFieldType DataType() const;
  size_t Index() const { return column_; }

  bool IsNull() const;
  std::string AsString() const;   // null gives ""; a date "dd/mm/yyyy"; a float the runtime's float text
  int AsInteger() const;          // null gives 0
  int64_t AsLargeInt() const;
  double AsFloat() const;         // null gives 0
  TDateTime AsDateTime() const;   // null gives 0
  bool AsBoolean() const;
  Variant AsVariant() const;      // null gives a null variant
  std::string DisplayText() const { return AsString(); }

  // Writing, for in-memory tables in Append or Edit state.
  void SetAsString(const std::string& v);
  void SetAsInteger(int64_t v);
  void SetAsFloat(double v);
  void SetAsDateTime(TDateTime v);
  void SetAsVariant(const Variant& v);
  void Clear();

 private:
  const Column& column() const;
  bool RowNull(size_t& row) const;
  TnClientDataSet* owner_;
  size_t column_;
};

class TnClientDataSet {
 public:
  TnClientDataSet();
  ~TnClientDataSet();
  TnClientDataSet(const TnClientDataSet&) = delete;
  TnClientDataSet& operator=(const TnClientDataSet&) = delete;

  // The store is filled by the data services; Open() makes the fields and goes first.
  ColumnStore& store() { return store_; }
  const ColumnStore& store() const { return store_; }
  void Open();

  // Query texts kept for RefreshSQL.
  std::string sql;

  // Navigation.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const;
  int RecNo() const;            // 1-based within the range; 0 when empty
  void SetRecNo(int recno);     // moves within the range
  using TBookmark = int64_t;    // a row of the store
  TBookmark GetBookmark() const;
  void GotoBookmark(TBookmark b);

  // Fields.
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int index);
  TField* FindField(const std::string& name);
  TField& FieldByName(const std::string& name);  // HostError naming the field when absent

  // Index, ranges and key search.
  void SetIndexFieldNames(const std::string& names);
  const std::string& IndexFieldNames() const { return index_names_; }
  void SetRange(const std::vector<Variant>& start, const std::vector<Variant>& end);
  void CancelRange();
  bool FindKey(const std::vector<Variant>& values);

  // In-memory tables.
  void AddFieldDef(const std::string& name, TFieldType type, int size = 0);
  void CreateDataSet();
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void EmptyDataSet();

  // The row the cursor stands on (a store row), or -1 when there is none.
  // Inline, with the field accessors below: a report reads every field of
  // every row through it.
  int64_t CurrentRow() const {
    if (pos_ < range_lo_ || pos_ >= range_hi_) return -1;
    return RowAt(pos_);
  }

  // The mapper of class M bound to this data set; created on first use.
  template <class M>
  M& Mapper() {
    // Reports reach their mapper on every field of every row: the last one
    // asked for is found by its type's address before any hashing.
    if (last_mapper_type_ == &typeid(M)) return static_cast<M&>(*last_mapper_);
    auto it = mappers_.find(std::type_index(typeid(M)));
    if (it == mappers_.end()) {
      auto m = std::make_unique<M>();
      BindMapper(*m, typeid(M).name());
      it = mappers_.emplace(std::type_index(typeid(M)), std::move(m)).first;
    }
    last_mapper_type_ = &typeid(M);
    last_mapper_ = it->second.get();
    return static_cast<M&>(*it->second);
  }
  void BindMapper(MapperBase& mapper, const char* type_name);

  size_t BytesHeld() const;

 private:
  size_t ViewSize() const { return range_hi_ - range_lo_; }
  int64_t RowAt(size_t position) const {  // store row at a position of the view
    return order_.empty() ? static_cast<int64_t>(position) : order_[position];
  }
  void Resort();
  int CompareKeys(int64_t row, const std::vector<Variant>& keys) const;

  ColumnStore store_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<uint32_t> order_;       // sorted row numbers; empty = query order
  std::vector<size_t> index_columns_;
  std::string index_names_;
  size_t range_lo_ = 0, range_hi_ = 0;  // positions of the view within the order
  bool ranged_ = false;
  size_t pos_ = 0;                      // position within the whole order
  bool eof_ = true, bof_ = true;
  enum class State { Browse, Insert, Edit } state_ = State::Browse;
  std::unordered_map<std::type_index, std::unique_ptr<MapperBase>> mappers_;
  const std::type_info* last_mapper_type_ = nullptr;
  MapperBase* last_mapper_ = nullptr;
  std::vector<ColumnDef> pending_defs_;
};

inline const Column& TField::column() const { return owner_->store().column(column_); }

inline bool TField::RowNull(size_t& row) const {
  int64_t r = owner_->CurrentRow();
  if (r < 0) return true;
  row = static_cast<size_t>(r);
  return column().IsNull(row);
}

}  // namespace host
