// The kinds of value a column or a SQL literal holds.
#pragma once

namespace host {

enum class TFieldType { ftUnknown, ftSmallint, ftInteger, ftLargeint, ftFloat, ftBCD, ftDate, ftTime, ftDateTime, ftString, ftMemo, ftBlob, ftBoolean };

}  // namespace host
