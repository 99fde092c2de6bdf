#pragma once
// The system's reason for a failed file or program operation, in plain French: it follows the
// host's own words in the texts the user reads ("Création du CSV : {raison}").
#include <string>
#include <system_error>

namespace kemora {

std::string texteErreurSysteme(const std::error_code& erreur);

}  // namespace kemora
