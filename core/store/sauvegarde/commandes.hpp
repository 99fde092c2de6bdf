#pragma once
#include "core/api/registre.hpp"

namespace kemora {

// sauvegarde.etat, .enregistrer, .automatique, .activerAutomatique, .ouvrirDossier, .verifier, .restaurer
void enregistrerCommandesSauvegarde(Registre& registre);

}  // namespace kemora
