/*
 * Fills and clears the columns of a ColumnStore. Each row adds one entry to a column's typed
 * vector and one flag to its null vector, so all vectors of a column grow together. Text goes
 * through Intern, which keeps one copy of each distinct text in the arena through an
 * open-addressing table. Once the column judges its texts mostly distinct, it stops looking them
 * up and only appends.
 */
#include "host/data/column_store.h"

#include <strings.h>

#include <algorithm>
#include <functional>

#include "host/runtime/exceptions.h"

namespace host {

// Booleans are held as integers, and dates and times as doubles; every type not listed, text and
// blobs included, is stored as text.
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

// A null still takes a zero or empty slot, so that a row number indexes every vector alike.
void Column::AppendNull() {
  switch (storage_) {
    case Storage::Int: ints_.push_back(0); break;
    case Storage::Real: reals_.push_back(0); break;
    case Storage::Text: spans_.push_back({}); break;
  }
  nulls_.push_back(1);
}

Column::Span Column::Append(std::string_view v) {
  // Offsets are 32 bits: a column of more than 4 GiB of distinct text is not a report.
  if (arena_.size() + v.size() > UINT32_MAX)
    throw HostError("coluna " + def_.name + ": mais de 4 GiB de texto distinto");
  Span span{static_cast<uint32_t>(arena_.size()), static_cast<uint32_t>(v.size())};
  arena_.append(v);
  return span;
}

// How many texts a column sees before it judges whether looking them up pays,
// and the share of distinct ones above which it stops.
constexpr size_t kJudgeAfter = 4096;
constexpr double kMostlyDistinct = 0.5;

// Empty text needs no arena bytes and is neither looked up nor counted.
Column::Span Column::Intern(std::string_view v) {
  if (v.empty()) return {};
  if (!interning_) return Append(v);
  // Judged once, at the 4096th lookup: with more than 2048 distinct texts by then, the table is
  // freed and every later text is appended until Clear.
  if (++looked_up_ == kJudgeAfter && distinct_.size() > kJudgeAfter * kMostlyDistinct) {
    interning_ = false;
    std::vector<uint32_t>().swap(slots_);
    std::vector<Span>().swap(distinct_);
    return Append(v);
  }
  // Keeps the table at most half full; starting at 64 slots and doubling keeps the size a power of
  // two, which the mask needs. With 64 slots, the 33rd text gives 33*2 = 66 > 64 and grows the
  // table to 128.
  if ((distinct_.size() + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(64, slots_.size() * 2));
  size_t mask = slots_.size() - 1;
  for (size_t i = std::hash<std::string_view>{}(v) & mask;; i = (i + 1) & mask) {
    uint32_t slot = slots_[i];
    // An empty slot ends the probe: the text is new, so it is appended and its 1-based index is
    // stored.
    if (slot == 0) {
      Span span = Append(v);
      distinct_.push_back(span);
      slots_[i] = static_cast<uint32_t>(distinct_.size());
      return span;
    }
    const Span& known = distinct_[slot - 1];
    if (known.length == v.size() && std::string_view(arena_.data() + known.offset, known.length) == v) return known;
  }
}

// Rebuilds the table from distinct_ alone; the arena and the spans stay where they are.
void Column::Rehash(size_t slots) {
  slots_.assign(slots, 0);
  size_t mask = slots - 1;
  for (size_t d = 0; d < distinct_.size(); ++d) {
    std::string_view text(arena_.data() + distinct_[d].offset, distinct_[d].length);
    size_t i = std::hash<std::string_view>{}(text) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<uint32_t>(d + 1);
  }
}

void Column::Clear() {
  ints_.clear();
  reals_.clear();
  arena_.clear();
  spans_.clear();
  nulls_.clear();
  slots_.clear();
  distinct_.clear();
  looked_up_ = 0;
  // A cleared column interns again and judges afresh.
  interning_ = true;
}

// Counts capacity, not size, so reserved but unused room is included.
size_t Column::BytesHeld() const {
  return ints_.capacity() * sizeof(int64_t) + reals_.capacity() * sizeof(double) + arena_.capacity() +
         spans_.capacity() * sizeof(Span) + nulls_.capacity() + slots_.capacity() * sizeof(uint32_t) +
         distinct_.capacity() * sizeof(Span);
}

// Replaces any earlier columns along with their rows.
void ColumnStore::Define(std::vector<ColumnDef> defs) {
  columns_.clear();
  columns_.reserve(defs.size());
  for (auto& d : defs) columns_.emplace_back(std::move(d));
}

int ColumnStore::Find(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    const std::string& n = columns_[i].def().name;
    // Equal lengths first, so the case-insensitive compare covers the whole name.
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
