// Inclusion expressions: the text a user types to pick codes, values separated
// by ";" and ranges "a..b" ("1;3;10..20"). They are user input: FilterInterval
// turns them into SQL only after every item has parsed as a value of the
// column's kind, and raises an Exception naming the text otherwise.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/variant.h"

namespace host {

// Kind of the values in an inclusion expression: 1 and 2 are integer codes
// (2 marks codes picked from a person or property list), 3 texts. A code is
// ASCII digits with an optional leading "-", within 64 bits; blanks around items
// and around ".." are allowed, empty items (";;", a trailing ";") are skipped and
// a reversed range ("9..5") is read as 5..9. Texts are quoted with inner quotes
// doubled. Any other kind reads as integer codes.
enum TInclusionType { itInteger = 1, itCode = 2, itText = 3 };

// An SQL condition on the column for the expression: "" for an empty (or blank)
// expression; otherwise " AND (" … ")" with with_and, "(" … ")" without, where
// the body is "COL IN (1,3)" and "COL BETWEEN 10 AND 20" joined by " OR ".
// More than 1,500 single values (the engine's limit for one list) go in
// several IN lists of at most 1,500, joined by " OR ".
// columns and types hold one element each in every use; decimals and last are
// accepted for the callers' sake and change nothing.
std::string FilterInterval(const std::vector<std::string>& columns, const std::string& expression,
                           const std::vector<int>& types, bool with_and = true, int decimals = 0, int last = -1);

// Whether value is one of the expression's values or inside one of its ranges.
// value is an integer (or a whole float) or a text holding one; anything else,
// null included, is not included. An empty expression includes nothing. A
// malformed expression raises as above.
bool CheckInInclusion(const Variant& value, const std::string& expression, const std::vector<int>& types);

}  // namespace host
