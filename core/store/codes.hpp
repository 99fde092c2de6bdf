#pragma once
// Record identity: readable codes (LOT-0001) and random identifiers.
#include <boost/json.hpp>

#include <string>
#include <string_view>

namespace kemora {

// Next code from the run of digits at the very end of each record's code (X-12A counts 0).
std::string prochainCode(const boost::json::array& table, std::string_view prefixe);
// Next code from all the digits of each record's code (X-12A counts 12).
std::string prochainCodeChiffres(const boost::json::array& table, std::string_view prefixe);
// Next code from what is left of each record's code once "PREFIXE-" is removed, when that is a
// whole number (EQP-0010 counts 10; EQP-12A and other texts are skipped).
std::string prochainCodeApresPrefixe(const boost::json::array& table, std::string_view prefixe);
// Random version-4 UUID, lower-case hexadecimal with hyphens, from the system's CSPRNG.
std::string nouvelIdentifiant();

}  // namespace kemora
