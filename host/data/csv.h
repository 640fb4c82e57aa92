// Data sets read from CSV files: the in-memory rows a caller hands over to a
// report (the previewed installments of a plan, say).
//
// The first line names the columns; every further line is a row. Fields are
// separated by ";" (or by "," when the header holds no ";"); a field in double
// quotes may hold the separator, line breaks and doubled quotes. An empty
// field is null. Each column takes the kind all its non-empty fields share:
// integers ("-12"), then decimals ("1234,56" or "1234.56", no thousands
// separator), then dates ("dd/mm/yyyy"), else texts. Rows keep the file's order.
#pragma once

#include <string>

#include "host/data/services.h"

namespace host {

// Reads the file; HostError naming the file (and line) when it cannot be read,
// has no header, repeats or leaves out a column name, or a row has a number
// of fields other than the header's.
TnClientDataSetPtr LoadCsvDataSet(const std::string& path);

}  // namespace host
