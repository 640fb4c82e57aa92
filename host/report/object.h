// The root of the host's object classes: what an untyped object reference
// (the sender of an event, the report handed to Imprimir) points at.
#pragma once

namespace host {

class TObject {
 public:
  virtual ~TObject() = default;
};

}  // namespace host
