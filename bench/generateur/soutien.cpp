// The support registers of the organisation, a little with each member: equipment and its
// maintenance, staff and their attendance, training, quality checks, deliveries, processing
// batches and users, in each register's stored format.
#include <cstdio>

#include "bench/generateur/atelier.hpp"
#include "bench/generateur/noms.hpp"
#include "core/store/dates.hpp"

namespace kemora::generateur::detail {

namespace {

// Each call adds one set of support records: an equipment item with its maintenance, an employee
// with attendance days, a quality check, a delivery and a processing batch, plus a training
// session and a user while there are fewer than three of them and now and then afterwards. The
// codes come from counters kept in the Atelier, so numbering continues from one call to the next.
// Maintenance refers to its equipment by code, and attendance to its employee by matricule.
std::string code(std::string_view prefixe, std::size_t n) {
  char t[32];
  // A string_view need not end with a null character, so its length is passed as the precision.
  // EQP and 7 give EQP-0007; four digits is a minimum, so 12345 gives EQP-12345.
  std::snprintf(t, sizeof t, "%.*s-%04zu", static_cast<int>(prefixe.size()), prefixe.data(), n);
  return t;
}

// Joins a first name and a surname with one space, which the user record below relies on to split
// them again. Nothing prevents two people from getting the same name.
std::string personne(Alea& r) {
  return std::string(r.chance(0.5) ? r.parmi(prenomsHommes) : r.parmi(prenomsFemmes)) + " " + std::string(r.parmi(noms));
}

// Name and category are drawn together as a pair, so an item cannot land in another item's
// category.
constexpr std::array materiels{std::pair{"Aérateur à palettes"sv, "Aération"sv}, std::pair{"Motopompe"sv, "Pompage"sv},
                               std::pair{"Senne de 50 m"sv, "Pêche"sv}, std::pair{"Kit d'analyse de l'eau"sv, "Mesure de l’eau"sv},
                               std::pair{"Balance 50 kg"sv, "Pesée"sv}};
constexpr std::array produits{"Poisson fumé"sv, "Poisson séché"sv, "Filets de tilapia"sv};

}  // namespace

// Nearly every field draws from a.alea, so adding, removing or moving a draw changes the records
// that follow for the same seed.
void soutien(Atelier& a) {
  Alea& r = a.alea;
  // A date from today back to avant days ago, drawn again at each call, so two records of the same
  // set rarely share it.
  auto jour = [&](int avant) { return texteDate(a.aujourdhui - r.entre(0, avant)); };
  // Drawn once, so the employee, the training, the delivery and the smokehouse of this call all
  // name the same commune.
  const Lieu& lieu = r.parmi(lieux);

  const auto& [materiel, categorie] = r.parmi(materiels);
  // Incremented before use, so the first code ends in 0001. The text is kept because the
  // maintenance rows below must carry the same code.
  const std::string equipement = code("EQP", ++a.equipementsCrees);
  a.ajouter(a.equipements, json::object{{"code", equipement},
                                        {"nom", materiel},
                                        {"categorie", categorie},
                                        {"etat", r.parmi(std::array{"Disponible"sv, "En service"sv, "En service"sv, "En panne"sv, "Hors service"sv})},
                                        {"affectation", r.chance(0.7) ? std::string(lieu.commune) : std::string()}});
  // The count is drawn once, when the loop starts. A status listed twice in the array has twice
  // the chance of being drawn, which makes finished maintenance the most common.
  for (int i = r.entre(1, 2); i > 0; --i)
    a.ajouter(a.maintenances, json::object{{"code", code("MNT", ++a.maintenancesCrees)},
                                           {"equipementCode", equipement},
                                           {"date", jour(300)},
                                           {"description", "Révision et nettoyage"},
                                           {"statut", r.parmi(std::array{"Prévue"sv, "En cours"sv, "Terminée"sv, "Terminée"sv})}});

  char matricule[32];
  // The year is fixed text and only the number advances. The buffer is reused by the attendance
  // rows, so it must not be rewritten before they are added.
  std::snprintf(matricule, sizeof matricule, "MAT-2025-%04zu", ++a.employesCrees);
  const std::string debut = jour(700);
  a.ajouter(a.personnel, json::object{{"matricule", matricule},
                                      {"nom", personne(r)},
                                      {"fonction", r.parmi(std::array{"Ouvrier piscicole"sv, "Gardien"sv, "Technicien d’écloserie"sv, "Pêcheur"sv})},
                                      {"affectation", lieu.commune},
                                      {"telephone", ""},
                                      {"statut", r.chance(0.85) ? "Actif" : "En congé"},
                                      {"typeContrat", r.parmi(std::array{"CDI"sv, "CDD"sv, "Saisonnier"sv, "Journalier"sv})},
                                      {"dateDebut", debut},
                                      {"dateFin", ""}});
  // One start day for the whole loop puts the rows on different, successive days. As i counts
  // down, the latest comes first: four rows run from premier + 4 to premier + 1.
  const std::int64_t premier = a.aujourdhui - r.entre(5, 60);
  for (int i = r.entre(3, 6); i > 0; --i)
    a.ajouter(a.presences, json::object{{"code", r.identifiant()},
                                        {"matricule", matricule},
                                        {"date", texteDate(premier + i)},
                                        {"statut", r.chance(0.85) ? "Présent" : "Absent"},
                                        {"observation", ""}});

  // While fewer than three sessions exist the test stops at its first half, so no chance is drawn
  // and one is added for sure.
  if (a.formations.size() < 3 || r.chance(0.3)) {
    // A negative draw lies ahead: -30 gives a session in thirty days, marked as planned, while 300
    // gives one long finished. A session that starts today counts as finished.
    const std::int64_t d = a.aujourdhui - r.entre(-30, 300);
    a.ajouter(a.formations, json::object{{"id", r.identifiant()},
                                         {"theme", r.parmi(std::array{"Qualité de l’eau"sv, "Alimentation"sv, "Santé des poissons"sv})},
                                         {"formateur", personne(r)},
                                         {"lieu", lieu.commune},
                                         {"dateDebut", texteDate(d)},
                                         {"dateFin", texteDate(d + r.entre(0, 3))},
                                         {"statut", d > a.aujourdhui ? "Planifiée" : "Terminée"}});
  }
  // The LOT number is a free draw from 1 to 400, neither a counter nor a code looked up in a.lots,
  // so it must not be followed as a link.
  a.ajouter(a.qualite, json::object{{"id", r.identifiant()},
                                    {"date", jour(300)},
                                    {"produitLot", std::string(r.parmi(produits)) + " – " + code("LOT", static_cast<std::size_t>(r.entre(1, 400)))},
                                    {"resultat", r.parmi(std::array{"Conforme"sv, "Conforme"sv, "À vérifier"sv, "Non conforme"sv})},
                                    {"observations", ""}});
  a.ajouter(a.logistique, json::object{{"id", r.identifiant()},
                                       {"date", jour(300)},
                                       {"reference", code("BL", ++a.livraisonsCreees)},
                                       {"produit", "Poisson frais sur glace"},
                                       {"quantite", std::to_string(r.entre(20, 500)) + " kg"},
                                       {"origine", lieu.commune},
                                       {"destination", "Marché au poisson de Niamey"},
                                       {"transporteur", personne(r)},
                                       {"statut", r.parmi(std::array{"Planifiée"sv, "En cours"sv, "Livrée"sv, "Livrée"sv, "Annulée"sv})},
                                       {"observations", ""}});
  // Drawn before the record because the output quantity is computed from it.
  const int entree = r.entre(50, 500);
  // The output is 20 to 40 % of the input in whole kilograms. Multiplying first matters with
  // integers: 333 * 25 / 100 gives 83, whereas 25 / 100 alone would give 0.
  a.ajouter(a.transformation, json::object{{"id", r.identifiant()},
                                           {"date", jour(300)},
                                           {"reference", code("TR", ++a.transformationsCreees)},
                                           {"matiere", "Clarias frais"},
                                           {"produitFini", r.parmi(produits)},
                                           {"quantiteEntree", std::to_string(entree)},
                                           {"quantiteSortie", std::to_string(entree * r.entre(20, 40) / 100)},
                                           {"unite", "kg"},
                                           {"atelier", "Fumoir de " + std::string(lieu.commune)},
                                           {"responsable", personne(r)},
                                           {"statut", r.parmi(std::array{"Planifiée"sv, "En cours"sv, "Terminée"sv, "Terminée"sv})},
                                           {"observations", ""}});
  if (a.utilisateurs.size() < 3 || r.chance(0.4)) {
    char identifiant[32];
    std::snprintf(identifiant, sizeof identifiant, "agent-%04zu", ++a.utilisateursCrees);
    const std::string nom = personne(r);
    // personne puts in a space, so the search succeeds. The cut is at the first one, so a surname
    // of several words stays whole.
    const auto espace = nom.find(' ');
    a.ajouter(a.utilisateurs, json::object{{"id", r.identifiant()},
                                           {"nom", nom.substr(espace + 1)},
                                           {"prenom", nom.substr(0, espace)},
                                           {"identifiant", identifiant},
                                           {"fonction", "Agent de terrain"},
                                           {"structure", "Coopérative"},
                                           {"role", r.parmi(std::array{"Agent de terrain"sv, "Responsable"sv, "Vétérinaire"sv, "Comptable"sv})},
                                           {"statut", r.chance(0.9) ? "Actif" : "Suspendu"},
                                           {"createdAt", instant(a.aujourdhui - r.entre(0, 400), r.entre(0, 1439))}});
  }
}

}  // namespace kemora::generateur::detail
