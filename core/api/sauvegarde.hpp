#pragma once
#include "core/registre/registre.hpp"

namespace kemora {

// sauvegarde.etat, .enregistrer, .automatique, .activerAutomatique, .ouvrirDossier, .verifier, .restaurer
void enregistrerCommandesSauvegarde(Registre& registre);
// A backup of the store taken before a damaged setting is overwritten, as the panel's answer
// shows it; throws Refus with the reason when it cannot be written.
json::object copieDeSecurite(Noyau& noyau);

}  // namespace kemora
