/*
 * Helpers for property lines. They trim parts and skip null fields, so absent values leave neither
 * dangling separators nor stray spaces.
 */
#include "common/PropertyDescription.h"

#include "host/data/mapper.h"
#include "host/runtime/convert.h"
#include "host/runtime/format.h"

namespace report_common {

std::string JuntarPartes(const std::vector<std::string>& partes, const std::string& separador) {
  std::string texto;
  for (const std::string& parte : partes) {
    const std::string aparada = host::Trim(parte);
    if (aparada.empty()) continue;
    if (!texto.empty()) texto += separador;
    texto += aparada;
  }
  return texto;
}

std::string TextoDe(const host::MappedField& campo) { return campo.IsNull() ? std::string() : campo.AsString(); }

std::string CodigoEDescricaoImovel(const host::MappedField& codigo, const host::MappedField& descricao) {
  std::string texto;
  // The code is padded to four digits, so 7 becomes "0007 - ". With a null description the final
  // Trim leaves "0007 -", and a null code leaves only the description.
  if (!codigo.IsNull()) (texto += host::FormatFloat("0000", codigo.AsInteger())) += " - ";
  if (!descricao.IsNull()) (texto += descricao.AsString()) += " ";
  return host::Trim(texto);
}

}  // namespace report_common
