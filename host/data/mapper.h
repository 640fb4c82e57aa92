// Mappers: plain classes whose members are the columns of one query, bound by
// name to a data set's fields. Each member names its column once:
//
//   struct TMapEmpresa : host::MapperBase {
//     host::MappedField NOME{this, "NOME"};
//     host::MappedField INSCFEDERAL{this, "INSCFEDERAL"};
//   };
//   ds.Mapper<TMapEmpresa>().NOME.AsString();
//
// A member whose column the query lacks stays unbound (that is not an error
// until it is read); reading it raises a HostError naming mapper and column.
#pragma once

#include <string>
#include <vector>

#include "host/data/dataset.h"

namespace host {

class MappedField;
class MapperBase;
void MapearFields(TnClientDataSet& dataset, MapperBase& mapper);

class MapperBase {
 public:
  MapperBase() = default;
  virtual ~MapperBase() = default;
  MapperBase(const MapperBase&) = delete;
  MapperBase& operator=(const MapperBase&) = delete;

  const std::string& name() const { return name_; }

 private:
  friend class MappedField;
  friend class TnClientDataSet;
  friend void MapearFields(TnClientDataSet& dataset, MapperBase& mapper);
  std::vector<MappedField*> members_;
  std::string name_;
};

class MappedField {
 public:
  MappedField(MapperBase* owner, const char* column) : owner_(owner), column_(column) {
    owner->members_.push_back(this);
  }
  MappedField(const MappedField&) = delete;
  MappedField& operator=(const MappedField&) = delete;

  bool Bound() const { return field_ != nullptr; }
  const char* column() const { return column_; }
  TField& field() const;  // HostError when unbound

  bool IsNull() const { return field().IsNull(); }
  std::string AsString() const { return field().AsString(); }
  int AsInteger() const { return field().AsInteger(); }
  int64_t AsLargeInt() const { return field().AsLargeInt(); }
  double AsFloat() const { return field().AsFloat(); }
  TDateTime AsDateTime() const { return field().AsDateTime(); }
  Variant AsVariant() const { return field().AsVariant(); }
  std::string DisplayText() const { return field().AsString(); }

 private:
  friend class TnClientDataSet;
  friend void MapearFields(TnClientDataSet& dataset, MapperBase& mapper);
  MapperBase* owner_;
  const char* column_;
  TField* field_ = nullptr;
};

// Binds each member of the mapper to the data set's column of the same name,
// ignoring case, or leaves it unbound.
void MapearFields(TnClientDataSet& dataset, MapperBase& mapper);

}  // namespace host
