// The advisor's rules over the quality, logistics and processing lines, and its fallbacks.
#include <algorithm>
#include <array>

#include "core/oversight/alertes/alertes.hpp"
#include "core/oversight/conseiller/conseiller.hpp"
#include "core/oversight/transformation/rendement.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/nombres.hpp"

namespace kemora::conseiller {

namespace {

// Builds the advice list from three arrays of lines plus ready-made production items, without
// touching the store. A constant table drives the status counts, each row naming its array through
// this enum; the yield checks on the processing lines follow, then the production items. The
// fallbacks look at what has been gathered so far, so they must run after every other source and
// before the final sort by priority.
enum class Source { Qualite, Logistique, Transformation };

// A count of lines by status: the item says how many, before its title and inside its
// explanation.
struct RegleStatut {
  Source source;
  // Name of the field that holds the status in a line; it differs between sources, "resultat" for
  // quality and "statut" for the two others.
  std::string_view champ;
  std::string_view statut;  // matched as every page matches statuses (case, accents, spaces)
  // The count is written between these pieces, so their spaces matter. With 3 lines, " contrôle(s)
  // à vérifier" becomes "3 contrôle(s) à vérifier", and the explanation is avantExplication, then
  // 3, then apresExplication.
  std::string_view id, priorite, domaine, titre, avantExplication, apresExplication, recommandation;
};

// The row order is the order of items within one priority. The size must follow the number of
// rows: a larger one would leave empty rules at the end, a smaller one does not compile.
constexpr std::array<RegleStatut, 5> reglesStatut{{
    {Source::Qualite, "resultat", "Non conforme", "qualite-nc", "Urgent", "Qualité", " contrôle(s) non conforme(s)",
     "Le champ « résultat » indique « Non conforme » pour ", " contrôle(s).",
     "Vérifier les contrôles concernés, documenter les actions correctives et appliquer les procédures qualité en "
     "vigueur."},
    {Source::Qualite, "resultat", "À vérifier", "qualite-verif", "Attention", "Qualité",
     " contrôle(s) à vérifier", "", " contrôle(s) présentent le résultat « À vérifier ».",
     "Examiner les contrôles en attente et compléter leur évaluation avant toute décision de conformité."},
    {Source::Logistique, "statut", "Planifiée", "log-plan", "Attention", "Logistique", " livraison(s) planifiée(s)",
     "", " livraison(s) portent le statut « Planifiée ».",
     "Confirmer les dates, les quantités, les destinataires et les moyens de transport avant expédition."},
    {Source::Logistique, "statut", "En cours", "log-cours", "Information", "Logistique", " livraison(s) en cours", "",
     " livraison(s) portent le statut « En cours ».",
     "Suivre leur réception et enregistrer le statut final dès confirmation."},
    {Source::Transformation, "statut", "En cours", "trans-cours", "Attention", "Transformation", " lot(s) en cours",
     "", " lot(s) de transformation ne sont pas encore terminés.",
     "Vérifier les étapes de production, la traçabilité et les quantités avant clôture des lots."},
}};

}  // namespace

// Takes the production items by value because they are moved into the result; a caller that still
// needs its own list must pass a copy.
std::vector<Conseil> calculerConseils(const boost::json::array& qualite, const boost::json::array& logistique,
                                      const boost::json::array& transformation, std::vector<Conseil> production) {
  std::vector<Conseil> liste;
  auto ajouter = [&](Conseil c) { liste.push_back(std::move(c)); };

  for (const RegleStatut& regle : reglesStatut) {
    // The three branches are references to const arrays, so the chosen one is bound without
    // copying its lines.
    const json::array& lignes = regle.source == Source::Qualite      ? qualite
                                : regle.source == Source::Logistique ? logistique
                                                                     : transformation;
    const std::size_t n = compterStatut(lignes, regle.champ, regle.statut);
    // A status nobody has gives no item, which lets the fallbacks below detect an uneventful day.
    if (n == 0) continue;
    const std::string t = std::to_string(n);
    ajouter({std::string(regle.id), std::string(regle.priorite), std::string(regle.domaine), t + std::string(regle.titre),
             std::string(regle.avantExplication) + t + std::string(regle.apresExplication),
             std::string(regle.recommandation)});
  }
  const RendementMoyen r = rendementMoyen(transformation);
  // Raised when at least one line has an output above its input. It is separate from the average
  // below, and both items can appear together.
  if (r.sortieSuperieure > 0) {
    const std::string n = std::to_string(r.sortieSuperieure);
    ajouter({"trans-coherence", "Attention", "Transformation", n + " lot(s) à contrôler",
             "La quantité de sortie dépasse la quantité d'entrée pour " + n + " lot(s), à unité déclarée identique.",
             "Vérifier les unités, les quantités saisies et les éventuels apports complémentaires. Ce signal n'établit pas à "
             "lui seul une erreur."});
  }
  // The average is optional: without a usable line the item is left out rather than shown as zero.
  if (r.moyenne)
    ajouter({"trans-rendement", "Information", "Transformation",
             "Rendement moyen observé : " + afficherNombre(*r.moyenne, 1) + " %",
             "Calcul basé sur " + std::to_string(r.lignes) +
                 " lot(s) disposant de quantités d'entrée et de sortie exploitables et d'une unité renseignée.",
             "Comparer les rendements entre lots de même produit et même procédé. Aucun seuil de performance n'est "
             "supposé."});

  // Added before the fallbacks, so a single production alert is enough to suppress both of them.
  for (Conseil& c : production) liste.push_back(std::move(c));

  // Needs an empty result as well as three empty sources: no lines anywhere is worded differently
  // from lines that trigger nothing.
  if (liste.empty() && qualite.empty() && logistique.empty() && transformation.empty())
    ajouter({"vide", "Information", "Données", "Aucune donnée opérationnelle à analyser",
             "Les sources Qualité, Logistique et Transformation ne contiennent aucun enregistrement exploitable.",
             "Enregistrer des contrôles, livraisons ou lots dans les modules concernés, puis actualiser les conseils."});
  // Must come after the previous test: if "vide" was added the list is no longer empty, so at most
  // one fallback appears.
  if (liste.empty())
    ajouter({"suivi", "Information", "Suivi", "Aucune alerte détectée par les règles actuelles",
             "Les statuts et résultats reconnus ne déclenchent aucune alerte pour les données actuellement présentes.",
             "Poursuivre le suivi régulier des opérations. L'absence d'alerte ne garantit pas l'absence de risque."});

  // Stability matters: items of equal priority stay in the order they were added, namely status
  // rules, yield checks, then production items.
  std::stable_sort(liste.begin(), liste.end(),
                   [](const Conseil& a, const Conseil& b) { return rangPriorite(a.priorite) < rangPriorite(b.priorite); });
  return liste;
}

}  // namespace kemora::conseiller
