/*
 * Implements an in-memory data set over a ColumnStore, with a cursor (pos_, bof_, eof_) that moves
 * over a view of positions from range_lo_ up to, but not including, range_hi_. A TField reads or
 * writes one column at the cursor's current row and converts by the column's storage (Int, Real,
 * Text) and its declared type; date types are held as Real. Setting index field names makes Resort
 * fill order_ with row indices in a stable sort, with nulls first and texts folded. SetRange and
 * FindKey then binary-search that order through CompareKeys, which compares in the same way.
 * In-memory tables are built through AddFieldDef, CreateDataSet, then Append and Post, and mappers
 * bind their members to fields by column name.
 */
#include "host/data/dataset.h"

#include <cxxabi.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "host/data/mapper.h"
#include "host/runtime/convert.h"
#include "host/runtime/exceptions.h"
#include "host/runtime/format.h"

namespace host {

namespace {

// Folds a UTF-8 text for ordering: ASCII letters to lower case and the
// accented Latin letters to their base letter, so that "Álvaro" sorts with "alvaro".
std::string FoldForSort(std::string_view s) {
  static const char kLatin1[64] = {
      'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // C0-CF
      'd', 'n', 'o', 'o', 'o', 'o', 'o', '*', 'o', 'u', 'u', 'u', 'u', 'y', 't', 's',  // D0-DF
      'a', 'a', 'a', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E0-EF
      'd', 'n', 'o', 'o', 'o', 'o', 'o', '/', 'o', 'u', 'u', 'u', 'u', 'y', 't', 'y'}; // F0-FF
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    // A two-byte sequence led by 0xC3 becomes one letter from the table, indexed by its second
    // byte less 0x80; a 0xC3 at the very end, or one followed by a byte outside 0x80–0xBF, is
    // copied as it is.
    if (c == 0xC3 && i + 1 < s.size()) {
      auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0xBF) {
        out += kLatin1[d - 0x80];
        ++i;
        continue;
      }
    }
    // All other bytes, including the other multi-byte UTF-8 sequences, are copied unchanged; only
    // A–Z are lowered.
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c);
  }
  return out;
}

int CompareText(std::string_view a, std::string_view b) {
  // Folded texts decide first and raw bytes break ties, so alvaro and Álvaro never compare equal
  // yet always come in the same order; Resort breaks ties the same way.
  std::string fa = FoldForSort(a), fb = FoldForSort(b);
  int r = fa.compare(fb);
  if (r != 0) return r < 0 ? -1 : 1;
  r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence free; on failure the name is kept as given.
  // Only the part after the last :: is returned, so ns::Foo gives Foo.
  char* s = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = (status == 0 && s) ? s : name;
  std::free(s);
  size_t colon = out.rfind("::");
  return colon == std::string::npos ? out : out.substr(colon + 2);
}

}  // namespace

// ---- TField ----------------------------------------------------------------

const std::string& TField::FieldName() const { return column().def().name; }
TFieldType TField::DataType() const { return column().def().type; }


bool TField::IsNull() const {
  size_t row;
  return RowNull(row);
}

std::string TField::AsString() const {
  size_t row;
  if (RowNull(row)) return "";
  const Column& c = column();
  switch (c.def().type) {
    // Date types are checked before storage because they are held as Real numbers.
    case TFieldType::ftDate: return DateToStr(c.Real(row));
    case TFieldType::ftTime: return TimeToStr(c.Real(row));
    case TFieldType::ftDateTime: return DateTimeToStr(c.Real(row));
    case TFieldType::ftBoolean: return c.Int(row) ? "True" : "False";
    default: break;
  }
  switch (c.storage()) {
    case Storage::Int: return std::to_string(c.Int(row));
    case Storage::Real: return FloatToStr(c.Real(row));
    case Storage::Text: return std::string(c.Text(row));
  }
  return "";
}

int64_t TField::AsLargeInt() const {
  size_t row;
  if (RowNull(row)) return 0;
  const Column& c = column();
  switch (c.storage()) {
    case Storage::Int: return c.Int(row);
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    case Storage::Real: return static_cast<int64_t>(std::llround(c.Real(row)));
    case Storage::Text: return StrToInt64(std::string(c.Text(row)));
  }
  return 0;
}

int TField::AsInteger() const { return static_cast<int>(AsLargeInt()); }

double TField::AsFloat() const {
  size_t row;
  if (RowNull(row)) return 0;
  const Column& c = column();
  switch (c.storage()) {
    case Storage::Int: return static_cast<double>(c.Int(row));
    case Storage::Real: return c.Real(row);
    case Storage::Text: return StrToFloat(std::string(c.Text(row)));
  }
  return 0;
}

TDateTime TField::AsDateTime() const {
  size_t row;
  if (RowNull(row)) return 0;
  const Column& c = column();
  // Text is parsed; Int and Real columns go through AsFloat, so the stored number itself is taken
  // as the TDateTime.
  if (c.storage() == Storage::Text) return StrToDateTime(std::string(c.Text(row)));
  return AsFloat();
}

// Goes through AsLargeInt's rounding, so 0.4 gives false and 0.6 gives true.
bool TField::AsBoolean() const { return AsLargeInt() != 0; }

Variant TField::AsVariant() const {
  size_t row;
  if (RowNull(row)) return Variant::Null();
  const Column& c = column();
  // Date types give a date Variant, so callers can tell them from plain numbers.
  switch (c.def().type) {
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      return Variant::FromDate(c.Real(row));
    default: break;
  }
  switch (c.storage()) {
    case Storage::Int: return Variant(c.Int(row));
    case Storage::Real: return Variant(c.Real(row));
    case Storage::Text: return Variant(std::string(c.Text(row)));
  }
  return Variant();
}

namespace {
// Setters write straight into the store at the current row, whatever state_ holds, and throw when
// CurrentRow is below zero.
Column& WritableColumn(TnClientDataSet* ds, size_t column, size_t& row) {
  int64_t r = ds->CurrentRow();
  if (r < 0) throw HostError("conjunto de dados: não há registro para alterar");
  row = static_cast<size_t>(r);
  return ds->store().column(column);
}
}  // namespace

void TField::SetAsString(const std::string& v) {
  size_t row;
  Column& c = WritableColumn(owner_, column_, row);
  switch (c.storage()) {
    case Storage::Text: c.SetText(row, v); break;
    case Storage::Int: c.SetInt(row, StrToInt64(v)); break;
    case Storage::Real:
      // Date and date-time columns parse the text as a date-time; other Real columns parse a
      // number.
      c.SetReal(row, (c.def().type == TFieldType::ftDate || c.def().type == TFieldType::ftDateTime) ? StrToDateTime(v)
                                                                                                    : StrToFloat(v));
      break;
  }
}

void TField::SetAsInteger(int64_t v) {
  size_t row;
  Column& c = WritableColumn(owner_, column_, row);
  switch (c.storage()) {
    case Storage::Int: c.SetInt(row, v); break;
    case Storage::Real: c.SetReal(row, static_cast<double>(v)); break;
    case Storage::Text: c.SetText(row, std::to_string(v)); break;
  }
}

void TField::SetAsFloat(double v) {
  size_t row;
  Column& c = WritableColumn(owner_, column_, row);
  switch (c.storage()) {
    // Rounds as AsLargeInt does: 2.5 is stored as 3.
    case Storage::Int: c.SetInt(row, static_cast<int64_t>(std::llround(v))); break;
    case Storage::Real: c.SetReal(row, v); break;
    case Storage::Text: c.SetText(row, FloatToStr(v)); break;
  }
}

void TField::SetAsDateTime(TDateTime v) { SetAsFloat(v); }

void TField::SetAsVariant(const Variant& v) {
  // An empty Variant makes the field null; booleans take the integer path and dates take the float
  // path.
  if (v.IsEmpty()) return Clear();
  switch (v.kind()) {
    case Variant::Kind::Integer:
    case Variant::Kind::Boolean: return SetAsInteger(v.AsInt64());
    case Variant::Kind::Float:
    case Variant::Kind::Date: return SetAsFloat(v.AsDouble());
    default: return SetAsString(v.AsString());
  }
}

void TField::Clear() {
  size_t row;
  WritableColumn(owner_, column_, row).SetNull(row);
}

// ---- TnClientDataSet -----------------------------------------------------------

TnClientDataSet::TnClientDataSet() = default;
TnClientDataSet::~TnClientDataSet() = default;

void TnClientDataSet::Open() {
  fields_.clear();
  // One TField per store column at the same index, which FindField relies on. The clear destroys
  // earlier TFields, so pointers bound by MapearFields must be bound again after Open.
  for (size_t i = 0; i < store_.column_count(); ++i) fields_.push_back(std::make_unique<TField>(this, i));
  Resort();
  First();
}


void TnClientDataSet::First() {
  // bof_ is set even when there are rows; eof_ is set only when the view is empty.
  pos_ = range_lo_;
  bof_ = true;
  eof_ = ViewSize() == 0;
}

void TnClientDataSet::Last() {
  if (ViewSize() == 0) {
    pos_ = range_lo_;
    bof_ = eof_ = true;
    return;
  }
  pos_ = range_hi_ - 1;
  // On the last row eof_ is set as well, so a following Next does nothing while Prior moves back.
  eof_ = true;
  bof_ = false;
}

void TnClientDataSet::Next() {
  if (eof_) return;
  // On the last row Next only sets eof_, so the cursor still reads that row.
  if (pos_ + 1 < range_hi_) {
    ++pos_;
    bof_ = false;
  } else {
    eof_ = true;
  }
}

void TnClientDataSet::Prior() {
  if (ViewSize() == 0) return;
  if (pos_ > range_lo_) {
    --pos_;
    bof_ = false;
  } else {
    // On the first row Prior only sets bof_; eof_ is cleared either way.
    bof_ = true;
  }
  eof_ = false;
}

int TnClientDataSet::RecordCount() const { return static_cast<int>(ViewSize()); }

// Counts from 1 within the current range.
int TnClientDataSet::RecNo() const { return ViewSize() == 0 ? 0 : static_cast<int>(pos_ - range_lo_ + 1); }

void TnClientDataSet::SetRecNo(int recno) {
  if (ViewSize() == 0) return;
  // Clamped: 0 goes to the first row, and 99 with 5 rows goes to the fifth.
  size_t p = static_cast<size_t>(std::clamp(recno, 1, RecordCount()) - 1);
  pos_ = range_lo_ + p;
  eof_ = bof_ = false;
}

// The bookmark is the row in the store, not a view position, so it still finds the row after
// re-sorting.
TnClientDataSet::TBookmark TnClientDataSet::GetBookmark() const { return CurrentRow(); }

void TnClientDataSet::GotoBookmark(TBookmark b) {
  // Linear scan over the current range; a bookmark outside it leaves the cursor where it was.
  for (size_t p = range_lo_; p < range_hi_; ++p) {
    if (RowAt(p) == b) {
      pos_ = p;
      eof_ = bof_ = false;
      return;
    }
  }
}

TField& TnClientDataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount()) throw HostError("conjunto de dados: não há campo de índice " + std::to_string(index));
  return *fields_[static_cast<size_t>(index)];
}

TField* TnClientDataSet::FindField(const std::string& name) {
  int i = store_.Find(name);
  return i < 0 ? nullptr : fields_[static_cast<size_t>(i)].get();
}

TField& TnClientDataSet::FieldByName(const std::string& name) {
  TField* f = FindField(name);
  if (!f) throw HostError("conjunto de dados: o campo " + name + " não existe na consulta");
  return *f;
}

int TnClientDataSet::CompareKeys(int64_t row, const std::vector<Variant>& keys) const {
  // Only as many keys as both lists hold are compared, so with index a;b the key list {1} equals
  // every row whose a is 1. A null row or empty key sorts before values, as in Resort.
  for (size_t k = 0; k < keys.size() && k < index_columns_.size(); ++k) {
    const Column& c = store_.column(index_columns_[k]);
    const Variant& key = keys[k];
    bool rn = c.IsNull(static_cast<size_t>(row)), kn = key.IsEmpty();
    if (rn || kn) {
      if (rn != kn) return rn ? -1 : 1;
      continue;
    }
    int r = 0;
    switch (c.storage()) {
      case Storage::Int: {
        int64_t a = c.Int(static_cast<size_t>(row));
        // A text key is trimmed and parsed for an Int column, and unparsable text counts as 0, so
        // "abc" matches rows holding 0.
        int64_t b = key.kind() == Variant::Kind::Text ? StrToInt64Def(Trim(key.AsString()), 0) : key.AsInt64();
        r = a < b ? -1 : (a > b ? 1 : 0);
        break;
      }
      case Storage::Real: {
        double a = c.Real(static_cast<size_t>(row));
        double b = key.kind() == Variant::Kind::Text ? StrToFloatDef(key.AsString(), 0) : key.AsDouble();
        // Date and date-time columns read a text key as a date-time instead.
        if (key.kind() == Variant::Kind::Text && (c.def().type == TFieldType::ftDate || c.def().type == TFieldType::ftDateTime))
          b = StrToDateTimeDef(key.AsString(), 0);
        r = a < b ? -1 : (a > b ? 1 : 0);
        break;
      }
      case Storage::Text:
        // Matches only texts equal byte for byte, because CompareText breaks fold ties on the raw
        // text.
        r = CompareText(c.Text(static_cast<size_t>(row)), key.AsString());
        break;
    }
    if (r != 0) return r;
  }
  return 0;
}

void TnClientDataSet::Resort() {
  ranged_ = false;
  size_t n = store_.row_count();
  // With no index, order_ stays empty and the view follows store order.
  if (index_columns_.empty()) {
    order_.clear();
  } else {
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    // Text keys are folded once, not on every comparison.
    std::vector<std::vector<std::string>> folded(index_columns_.size());
    for (size_t k = 0; k < index_columns_.size(); ++k) {
      const Column& c = store_.column(index_columns_[k]);
      if (c.storage() != Storage::Text) continue;
      folded[k].resize(n);
      for (size_t r = 0; r < n; ++r) folded[k][r] = FoldForSort(c.Text(r));
    }
    // The stable sort keeps store order among equal keys, and a null sorts before any value.
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      for (size_t k = 0; k < index_columns_.size(); ++k) {
        const Column& c = store_.column(index_columns_[k]);
        bool an = c.IsNull(a), bn = c.IsNull(b);
        if (an || bn) {
          if (an != bn) return an;
          continue;
        }
        switch (c.storage()) {
          case Storage::Int:
            if (c.Int(a) != c.Int(b)) return c.Int(a) < c.Int(b);
            break;
          case Storage::Real:
            if (c.Real(a) != c.Real(b)) return c.Real(a) < c.Real(b);
            break;
          case Storage::Text: {
            int r = folded[k][a].compare(folded[k][b]);
            if (r == 0) r = c.Text(a).compare(c.Text(b));
            if (r != 0) return r < 0;
            break;
          }
        }
      }
      return false;
    });
  }
  // Re-sorting drops any range and shows every row again.
  range_lo_ = 0;
  range_hi_ = n;
}

void TnClientDataSet::SetIndexFieldNames(const std::string& names) {
  std::vector<size_t> columns;
  size_t start = 0;
  // Splits on ";" and skips empty pieces, so "" clears the index and "a; ;b" gives two columns;
  // start reaches size + 1 only after the last piece.
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    std::string name = Trim(names.substr(start, end - start));
    if (!name.empty()) {
      int i = store_.Find(name);
      // Throws before index_columns_ changes, so a failed call keeps the previous index.
      if (i < 0) throw HostError("conjunto de dados: o campo de índice " + name + " não existe na consulta");
      columns.push_back(static_cast<size_t>(i));
    }
    start = end + 1;
  }
  index_columns_ = std::move(columns);
  index_names_ = names;
  Resort();
  First();
}

void TnClientDataSet::SetRange(const std::vector<Variant>& start, const std::vector<Variant>& end) {
  if (index_columns_.empty()) throw HostError("conjunto de dados: SetRange pede um índice (SetIndexFieldNames)");
  size_t n = store_.row_count();
  // lo is the first row not below start, and hi the first after lo that is above end; both bounds
  // are inclusive. With keys 1, 3, 3, 5, SetRange({3}, {4}) gives lo 1, hi 3: two rows.
  auto lo = std::partition_point(order_.begin(), order_.end(),
                                 [&](uint32_t r) { return CompareKeys(r, start) < 0; });
  auto hi = std::partition_point(lo, order_.end(), [&](uint32_t r) { return CompareKeys(r, end) <= 0; });
  range_lo_ = static_cast<size_t>(lo - order_.begin());
  range_hi_ = static_cast<size_t>(hi - order_.begin());
  (void)n;
  ranged_ = true;
  First();
}

void TnClientDataSet::CancelRange() {
  range_lo_ = 0;
  // Shows every row again without re-sorting.
  range_hi_ = store_.row_count();
  ranged_ = false;
  First();
}

bool TnClientDataSet::FindKey(const std::vector<Variant>& values) {
  if (index_columns_.empty()) return false;
  // Searches only the current range and lands on the first match in index order; with no match the
  // cursor does not move.
  auto it = std::partition_point(order_.begin() + static_cast<long>(range_lo_), order_.begin() + static_cast<long>(range_hi_),
                                 [&](uint32_t r) { return CompareKeys(r, values) < 0; });
  if (it == order_.begin() + static_cast<long>(range_hi_) || CompareKeys(*it, values) != 0) return false;
  pos_ = static_cast<size_t>(it - order_.begin());
  eof_ = bof_ = false;
  return true;
}

// ---- in-memory tables -----------------------------------------------------------

void TnClientDataSet::AddFieldDef(const std::string& name, TFieldType type, int size) {
  // Definitions wait here until CreateDataSet.
  pending_defs_.push_back(ColumnDef{name, type, size});
}

void TnClientDataSet::CreateDataSet() {
  // Defines the columns, then Open builds the fields.
  store_.Define(std::move(pending_defs_));
  pending_defs_.clear();
  Open();
}

void TnClientDataSet::Append() {
  store_.AppendNullRow();
  size_t row = store_.row_count() - 1;
  // The new row stays at the end of order_ until Post re-sorts, so pos_ below lands on it; the
  // range is widened to every row.
  if (!index_columns_.empty()) order_.push_back(static_cast<uint32_t>(row));
  range_lo_ = 0;
  range_hi_ = store_.row_count();
  pos_ = range_hi_ - 1;
  eof_ = bof_ = false;
  state_ = State::Insert;
}

void TnClientDataSet::Edit() {
  if (CurrentRow() < 0) throw HostError("conjunto de dados: não há registro para editar");
  state_ = State::Edit;
}

void TnClientDataSet::Post() {
  // The row is read before Resort moves view positions; GotoBookmark then follows it to its sorted
  // place. Resort also drops any range.
  int64_t row = CurrentRow();
  state_ = State::Browse;
  if (!index_columns_.empty()) {
    Resort();
    GotoBookmark(row);
  }
}

void TnClientDataSet::Cancel() { state_ = State::Browse; }

void TnClientDataSet::EmptyDataSet() {
  // order_ and the range are emptied together with the rows.
  store_.Clear();
  order_.clear();
  range_lo_ = range_hi_ = 0;
  First();
}

void TnClientDataSet::BindMapper(MapperBase& mapper, const char* type_name) {
  // The demangled name is the one MappedField::field puts in its error messages.
  mapper.name_ = Demangle(type_name);
  MapearFields(*this, mapper);
}

// Counts order_'s capacity, including reserved but unused slots.
size_t TnClientDataSet::BytesHeld() const { return store_.BytesHeld() + order_.capacity() * sizeof(uint32_t); }

// ---- mappers ---------------------------------------------------------------------

void MapearFields(TnClientDataSet& dataset, MapperBase& mapper) {
  // A column missing from the result leaves field_ as nullptr, and the error is raised only when
  // field() is used.
  for (MappedField* m : mapper.members_) m->field_ = dataset.FindField(m->column_);
}

TField& MappedField::field() const {
  if (!field_)
    throw HostError("mapeador " + owner_->name() + ": a coluna " + column_ + " não está no resultado da consulta");
  return *field_;
}

}  // namespace host
