// A hatchery farm's breeders and their spawns: females laying every month or two, most
// spawns hatched and put into the batches of the hatchery tank, a few still incubating.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/generateur/atelier.hpp"
#include "core/store/dates.hpp"
#include "core/store/references.hpp"

namespace kemora::generateur::detail {

// Reads a.lots, so the farm's batches must be in place before this call, or no spawn gets a lotId.
// Spawns refer to the females and males by id, which is why the breeders are made first.
void geniteursDeLaFerme(Atelier& a, const json::object& ferme, const json::object& bassin) {
  Alea& r = a.alea;
  const std::string_view bassinId = bassin.at("id").get_string();
  const std::int64_t debut = jourDe(bassin.at("createdAt").get_string());
  const std::string_view espece = r.chance(0.6) ? "Clarias" : "Tilapia";
  const Espece& figures = figuresEspece(espece);
  // The batches raised in this tank, which the spawns' fry became.
  std::vector<const json::object*> lotsDuBassin;
  // These pointers stay valid because the function adds only to a.geniteurs and a.reproduction;
  // adding to a.lots here could move the records they point to.
  for (const auto& v : a.lots)
    if (v.get_object().at("bassinId").get_string() == bassinId) lotsDuBassin.push_back(&v.get_object());

  const int nombre = r.entre(3, 7);
  std::vector<std::string> femelles, males;
  for (int i = 0; i < nombre; ++i) {
    // Every third breeder is a male: 3 breeders give two females and one male, 7 give five females
    // and two males.
    const bool femelle = i % 3 != 2;
    const std::string id = r.identifiant();
    (femelle ? femelles : males).push_back(id);
    // A pond created less than 30 days before the reference day could otherwise get a breeder
    // entering in the future.
    const std::int64_t entree = std::min(a.aujourdhui, debut + r.entre(0, 30));
    const bool sorti = r.chance(0.1);
    char marque[32];
    // The number counts the breeders of all farms so far, so it must be taken before the record is
    // added: with 12 in the table, a Clarias female gets CL-F-013. It is separate from the GEN
    // code, which enOrdre gives by creation time.
    std::snprintf(marque, sizeof marque, "%s-%s-%03d", espece == "Clarias" ? "CL" : "TI", femelle ? "F" : "M",
                  static_cast<int>(a.geniteurs.size() + 1));
    a.ajouter(a.geniteurs,
              json::object{{"id", id},
                           {"code", "GEN-0000"},
                           {"identifiant", marque},
                           {"nom", r.chance(0.3) ? "Repère bleu" : ""},
                           {"espece", espece},
                           {"souche", figures.souches.empty() ? std::string_view() : r.parmi(figures.souches)},
                           {"sexe", femelle ? "Femelle" : "Mâle"},
                           {"dateNaissance", texteDate(entree - r.entre(300, 900))},
                           {"naissanceEstimee", true},
                           {"poids", r.entre(400, 2500)},
                           {"fermeId", ferme.at("id")},
                           {"bassinId", bassinId},
                           {"origine", "Produit sur place"},
                           {"dateEntree", texteDate(entree)},
                           {"statut", sorti ? "Réformé" : "Actif"},
                           {"dateSortie", sorti ? texteDate(a.aujourdhui - r.entre(1, 60)) : ""},
                           {"motifSortie", ""},
                           {"signes", ""},
                           {"observations", ""},
                           {"createdAt", instant(entree, r.entre(420, 960))},
                           {"updatedAt", instant(entree, r.entre(420, 960))}});
  }
  // Each female has her own series of layings. For a pond created 100 days ago the first falls 30
  // to 90 days after its creation, then one follows every 45 to 90 days up to the reference day.
  for (const auto& f : femelles) {
    // The last year and a half of laying: older spawns are not kept in the hatchery's register.
    for (std::int64_t jour = std::max(debut, a.aujourdhui - 540) + r.entre(30, 90); jour <= a.aujourdhui;
         jour += r.entre(45, 90)) {
      // Egg counts are multiples of 100, from 2000 to 12000. The weight recorded below is the
      // count divided by 80 and rounded, so 4000 eggs give 50.
      const double oeufs = r.entre(20, 120) * 100;
      const std::int64_t prevue = jour + figures.dureeIncubationJours;
      // Written as a spawn still incubating; the block below overwrites the outcome once hatching
      // is past. A known father is the first male of the list, and about one spawn in five names
      // none.
      json::object p{{"id", r.identifiant()},
                     {"code", "PON-0000"},
                     {"femelleId", f},
                     {"maleId", males.empty() || r.chance(0.2) ? std::string() : males[0]},
                     {"methode", espece == "Clarias" ? "Reproduction induite (hormone)" : "Incubation buccale"},
                     {"datePonte", texteDate(jour)},
                     {"poidsOeufs", std::round(oeufs / 80)},
                     {"nbOeufs", oeufs},
                     {"dateEclosionPrevue", texteDate(prevue)},
                     {"dateEclosion", ""},
                     {"issue", "En attente"},
                     {"nbLarves", 0},
                     {"nbAlevins", 0},
                     {"lotId", ""},
                     {"observations", ""},
                     {"createdAt", instant(jour, r.entre(420, 960))}};
      // Strictly before the reference day: a spawn due to hatch that very day stays "En attente"
      // with an empty hatching date.
      if (prevue < a.aujourdhui) {
        const bool echec = r.chance(0.12);
        const double larves = echec ? 0 : std::round(oeufs * r.reel(0.4, 0.8));
        p["dateEclosion"] = texteDate(prevue);
        p["issue"] = echec ? "Échec" : r.chance(0.8) ? "Éclosion réussie" : "Éclosion faible";
        p["nbLarves"] = larves;
        // Fry join a batch only when hatching is more than 25 days old. The test for an empty list
        // also guards the index draw below, whose upper bound would be -1.
        if (!echec && prevue + 25 < a.aujourdhui && !lotsDuBassin.empty()) {
          const json::object& lot = *lotsDuBassin[static_cast<std::size_t>(r.entre(0, static_cast<int>(lotsDuBassin.size()) - 1))];
          p["lotId"] = lot.at("id");
          // No more fry than the batch was stocked with: 2400 larvae give 2400 for a batch of
          // 3000, but 2000 for a batch of 2000.
          p["nbAlevins"] = std::min(larves, lot.at("nombreInitial").to_number<double>());
        }
      }
      a.ajouter(a.reproduction, std::move(p));
    }
  }
}

}  // namespace kemora::generateur::detail
