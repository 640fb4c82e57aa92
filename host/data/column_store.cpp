#include "host/data/column_store.h"

#include <strings.h>

namespace host {

Storage StorageOf(TFieldType type) {
  switch (type) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftBoolean:
      return Storage::Int;
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      return Storage::Real;
    default:
      return Storage::Text;
  }
}

void Column::Reserve(size_t rows) {
  nulls_.reserve(rows);
  switch (storage_) {
    case Storage::Int: ints_.reserve(rows); break;
    case Storage::Real: reals_.reserve(rows); break;
    case Storage::Text: spans_.reserve(rows); break;
  }
}

void Column::AppendNull() {
  switch (storage_) {
    case Storage::Int: ints_.push_back(0); break;
    case Storage::Real: reals_.push_back(0); break;
    case Storage::Text: spans_.emplace_back(arena_.size(), 0); break;
  }
  nulls_.push_back(1);
}

void Column::Clear() {
  ints_.clear();
  reals_.clear();
  arena_.clear();
  spans_.clear();
  nulls_.clear();
}

size_t Column::BytesHeld() const {
  return ints_.capacity() * sizeof(int64_t) + reals_.capacity() * sizeof(double) + arena_.capacity() +
         spans_.capacity() * sizeof(spans_[0]) + nulls_.capacity();
}

void ColumnStore::Define(std::vector<ColumnDef> defs) {
  columns_.clear();
  columns_.reserve(defs.size());
  for (auto& d : defs) columns_.emplace_back(std::move(d));
}

int ColumnStore::Find(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    const std::string& n = columns_[i].def().name;
    if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return static_cast<int>(i);
  }
  return -1;
}

void ColumnStore::AppendNullRow() {
  for (auto& c : columns_) c.AppendNull();
}

void ColumnStore::Clear() {
  for (auto& c : columns_) c.Clear();
}

size_t ColumnStore::BytesHeld() const {
  size_t total = 0;
  for (const auto& c : columns_) total += c.BytesHeld();
  return total;
}

}  // namespace host
