// Property descriptions built from their parts.
//
// A listing describes a property on one line from the parts the database
// holds (type, street, number, complements, district, city, state,
// development). Any part may be missing; a missing part leaves no separator
// behind, so that a property without an address reads "Apartamento" rather
// than "Apartamento - , -".
#pragma once

#include <string>
#include <vector>

namespace host {
class MappedField;
}

namespace report_common {

// The parts joined by separador, each trimmed; empty parts are left out
// together with their separator.
std::string JuntarPartes(const std::vector<std::string>& partes, const std::string& separador);

// The column's text, or "" when it is null.
std::string TextoDe(const host::MappedField& campo);

// "0101 - Apartamento Rua …": a property's code (four digits) and its
// one-line description, each left out when null.
std::string CodigoEDescricaoImovel(const host::MappedField& codigo, const host::MappedField& descricao);

}  // namespace report_common
