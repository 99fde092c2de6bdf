#pragma once
#include "core/registre/registre.hpp"

namespace kemora {

// sauvegarde.etat, .enregistrer, .automatique, .activerAutomatique, .ouvrirDossier, .verifier, .restaurer
void enregistrerCommandesSauvegarde(Registre& registre);

}  // namespace kemora
