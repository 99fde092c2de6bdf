// The advisor's rules over the quality, logistics and processing lines, and its fallbacks.
#include <algorithm>

#include "core/oversight/conseiller/conseiller.hpp"
#include "core/oversight/transformation/rendement.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/nombres.hpp"

namespace kemora::conseiller {

namespace {

int rang(std::string_view priorite) {
  if (priorite == "Urgent") return 0;
  if (priorite == "Attention") return 1;
  return 2;
}

}  // namespace

std::vector<Conseil> calculerConseils(const boost::json::array& qualite, const boost::json::array& logistique,
                                      const boost::json::array& transformation, std::vector<Conseil> production) {
  std::vector<Conseil> liste;
  auto ajouter = [&](Conseil c) { liste.push_back(std::move(c)); };

  if (const auto c = compterStatut(qualite, "resultat", "non conforme"); c > 0) {
    const std::string n = std::to_string(c);
    ajouter({"qualite-nc", "Urgent", "Qualité", n + " contrôle(s) non conforme(s)",
             "Le champ « résultat » indique « Non conforme » pour " + n + " contrôle(s).",
             "Vérifier les contrôles concernés, documenter les actions correctives et appliquer les procédures qualité en "
             "vigueur."});
  }
  if (const auto d = compterStatut(qualite, "resultat", "à vérifier") + compterStatut(qualite, "resultat", "a verifier");
      d > 0) {
    const std::string n = std::to_string(d);
    ajouter({"qualite-verif", "Attention", "Qualité", n + " contrôle(s) à vérifier",
             n + " contrôle(s) présentent le résultat « À vérifier ».",
             "Examiner les contrôles en attente et compléter leur évaluation avant toute décision de conformité."});
  }
  if (const auto f = compterStatut(logistique, "statut", "planifiée"); f > 0) {
    const std::string n = std::to_string(f);
    ajouter({"log-plan", "Attention", "Logistique", n + " livraison(s) planifiée(s)",
             n + " livraison(s) portent le statut « Planifiée ».",
             "Confirmer les dates, les quantités, les destinataires et les moyens de transport avant expédition."});
  }
  if (const auto p = compterStatut(logistique, "statut", "en cours"); p > 0) {
    const std::string n = std::to_string(p);
    ajouter({"log-cours", "Information", "Logistique", n + " livraison(s) en cours",
             n + " livraison(s) portent le statut « En cours ».",
             "Suivre leur réception et enregistrer le statut final dès confirmation."});
  }
  if (const auto h = compterStatut(transformation, "statut", "en cours"); h > 0) {
    const std::string n = std::to_string(h);
    ajouter({"trans-cours", "Attention", "Transformation", n + " lot(s) en cours",
             n + " lot(s) de transformation ne sont pas encore terminés.",
             "Vérifier les étapes de production, la traçabilité et les quantités avant clôture des lots."});
  }
  const RendementMoyen r = rendementMoyen(transformation);
  if (r.sortieSuperieure > 0) {
    const std::string n = std::to_string(r.sortieSuperieure);
    ajouter({"trans-coherence", "Attention", "Transformation", n + " lot(s) à contrôler",
             "La quantité de sortie dépasse la quantité d'entrée pour " + n + " lot(s), à unité déclarée identique.",
             "Vérifier les unités, les quantités saisies et les éventuels apports complémentaires. Ce signal n'établit pas à "
             "lui seul une erreur."});
  }
  if (r.moyenne)
    ajouter({"trans-rendement", "Information", "Transformation",
             "Rendement moyen observé : " + afficherNombre(*r.moyenne, 1) + " %",
             "Calcul basé sur " + std::to_string(r.lignes) +
                 " lot(s) disposant de quantités d'entrée et de sortie exploitables et d'une unité renseignée.",
             "Comparer les rendements entre lots de même produit et même procédé. Aucun seuil de performance n'est "
             "supposé."});

  for (Conseil& c : production) liste.push_back(std::move(c));

  if (liste.empty() && qualite.empty() && logistique.empty() && transformation.empty())
    ajouter({"vide", "Information", "Données", "Aucune donnée opérationnelle à analyser",
             "Les sources Qualité, Logistique et Transformation ne contiennent aucun enregistrement exploitable.",
             "Enregistrer des contrôles, livraisons ou lots dans les modules concernés, puis actualiser les conseils."});
  if (liste.empty())
    ajouter({"suivi", "Information", "Suivi", "Aucune alerte détectée par les règles actuelles",
             "Les statuts et résultats reconnus ne déclenchent aucune alerte pour les données actuellement présentes.",
             "Poursuivre le suivi régulier des opérations. L'absence d'alerte ne garantit pas l'absence de risque."});

  std::stable_sort(liste.begin(), liste.end(),
                   [](const Conseil& a, const Conseil& b) { return rang(a.priorite) < rang(b.priorite); });
  return liste;
}

}  // namespace kemora::conseiller
