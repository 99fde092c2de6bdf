// The one list of command groups: each register adds its own.
#include "core/api/cadre.hpp"
#include "core/api/references.hpp"
#include "core/registre/registre.hpp"
#include "core/comptes/finances/finances.hpp"
#include "core/commerce/achats/achats.hpp"
#include "core/commerce/documents/documents.hpp"
#include "core/comptes/stocks/stocks.hpp"
#include "core/commerce/ventes/ventes.hpp"
#include "core/production/alimentation/alimentation.hpp"
#include "core/production/bassins/bassins.hpp"
#include "core/production/eau/eau.hpp"
#include "core/production/echantillonnages/echantillonnages.hpp"
#include "core/production/fermes/fermes.hpp"
#include "core/production/geniteurs/geniteurs.hpp"
#include "core/production/lots/lots.hpp"
#include "core/production/pisciculteurs/pisciculteurs.hpp"
#include "core/production/recoltes/recoltes.hpp"
#include "core/production/reproduction/reproduction.hpp"
#include "core/production/sante/sante.hpp"
#include "core/production/structure/structure.hpp"
#include "core/support/formations/formations.hpp"
#include "core/support/equipements/equipements.hpp"
#include "core/support/maintenances/maintenances.hpp"
#include "core/support/personnel/personnel.hpp"
#include "core/support/presences/presences.hpp"
#include "core/support/qualite/qualite.hpp"
#include "core/support/logistique/logistique.hpp"
#include "core/support/transformation/transformation.hpp"
#include "core/support/utilisateurs/utilisateurs.hpp"
#include "core/api/sauvegarde.hpp"
#include "core/oversight/conseiller/conseiller.hpp"
#include "core/oversight/decision/decision.hpp"
#include "core/oversight/alertes/page.hpp"
#include "core/oversight/tableau_de_bord/tableau_de_bord.hpp"
#include "core/support/carte/carte.hpp"
#include "core/support/meteo/meteo.hpp"
#include "core/oversight/previsions/previsions.hpp"
#include "core/oversight/national/national.hpp"
#include "core/oversight/rapports/rapports.hpp"

namespace kemora {

// Fills the registry with the application's commands by calling the registration function of one
// module after another. Handlers are stored under text names such as "cadre.etat", and callers run
// them through Registre::executer with that name and a JSON text of arguments. No command runs
// while the list is being walked: a handler receives its Noyau only when it is executed. A module
// whose call is removed from this list still compiles, but its commands can no longer be reached
// by name.
void enregistrerCommandes(Registre& registre) {
  // The start command registered here calls the recoltes, ventes and finances functions directly,
  // not through the registry, so it does not need those groups to be registered before it.
  enregistrerCommandesCadre(registre);
  enregistrerCommandesReferences(registre);
  // The safety copy is handed over as a function, not called here. It throws Refus when the backup
  // fails, so code that runs it before its first write stops with the data unchanged.
  structure::enregistrerCommandes(registre, copieDeSecurite);
  pisciculteurs::enregistrerCommandes(registre);
  fermes::enregistrerCommandes(registre);
  bassins::enregistrerCommandes(registre);
  // The page benchmark runs "lots.page", "echantillonnages.page" and "eau.page" by name after
  // calling this function, so a renamed page command must be renamed there too.
  lots::enregistrerCommandes(registre);
  echantillonnages::enregistrerCommandes(registre);
  eau::enregistrerCommandes(registre);
  finances::enregistrerCommandes(registre);
  geniteurs::enregistrerCommandes(registre);
  reproduction::enregistrerCommandes(registre);
  sante::enregistrerCommandes(registre);
  ventes::enregistrerCommandes(registre);
  documents::enregistrerCommandes(registre);
  achats::enregistrerCommandes(registre);
  stocks::enregistrerCommandes(registre);
  alimentation::enregistrerCommandes(registre);
  recoltes::enregistrerCommandes(registre);
  equipements::enregistrerCommandes(registre);
  maintenances::enregistrerCommandes(registre);
  personnel::enregistrerCommandes(registre);
  presences::enregistrerCommandes(registre);
  formations::enregistrerCommandes(registre);
  qualite::enregistrerCommandes(registre);
  logistique::enregistrerCommandes(registre);
  transformation::enregistrerCommandes(registre);
  utilisateurs::enregistrerCommandes(registre);
  // Unqualified, like the frame, reference and alert calls, because the function sits directly in
  // kemora and not in a module's namespace.
  enregistrerCommandesSauvegarde(registre);
  meteo::enregistrerCommandes(registre);
  carte::enregistrerCommandes(registre);
  previsions::enregistrerCommandes(registre);
  national::enregistrerCommandes(registre);
  decision::enregistrerCommandes(registre);
  conseiller::enregistrerCommandes(registre);
  enregistrerCommandesAlertes(registre);
  tableau::enregistrerCommandes(registre);
  rapports::enregistrerCommandes(registre);
}

}  // namespace kemora
