// The batches of a pond, one cycle after the other with a dry spell between them: stocked,
// sometimes moved to a sibling pond, harvested (or lost), the last one often still growing.
#include <algorithm>
#include <cmath>

#include "bench/generateur/atelier.hpp"
#include "bench/generateur/noms.hpp"
#include "core/store/dates.hpp"
#include "core/store/references.hpp"

namespace kemora::generateur::detail {

namespace {

// The records of a batch over its cycle; rations, health records and harvests join here.
constexpr void (*etapesDuCycle[])(Atelier&, const Cycle&) = {echantillonnages, rations, interventions, recoltes,
                                                                 ventesVivantes, achatAlevins};

// Maps the farmer's declared species to that of one batch. A mixed farm draws 60 % Tilapia and 40
// % Clarias, a listed single species is kept 85 % of the time, and an unlisted text falls back to
// Tilapia.
std::string_view especeDuLot(Alea& r, std::string_view especeFermier) {
  if (especeFermier == "Clarias (silure)") return "Clarias";
  if (especeFermier == "Polyculture (plusieurs espèces)") return r.chance(0.6) ? "Tilapia" : "Clarias";
  if (especeFermier == "Tilapia" || especeFermier == "Hétérotis" || especeFermier == "Carpe" ||
      especeFermier == "Capitaine" || especeFermier == "Heterobranchus" || especeFermier == "Autre")
    return r.chance(0.85) ? especeFermier : "Tilapia";
  return "Tilapia";
}

// Days from stocking to harvest size.
int dureeCycle(Alea& r, std::string_view espece) {
  if (espece == "Tilapia") return r.entre(150, 210);
  if (espece == "Clarias" || espece == "Heterobranchus") return r.entre(120, 180);
  return r.entre(200, 300);
}

// Fish stocked per m² of water by kind of pond.
double densitePoissons(std::string_view type) {
  if (type == "Étang en terre") return 3;
  if (type == "Enclos") return 2;
  if (type == "Bac en béton") return 25;
  if (type == "Bac hors-sol") return 40;
  if (type == "Cage flottante") return 60;
  return 150;  // hatchery tanks: fry
}

}  // namespace

// Walks a day counter from one stocking to the next. Each pass settles the batch's closing day and
// status first, because the transfer, the dates and the later steps all depend on them.
void cyclesDuBassin(Atelier& a, const json::object& ferme, const json::object& bassin,
                    std::span<const json::object* const> voisins, std::int64_t fin) {
  Alea& r = a.alea;
  const std::string_view type = bassin.at("type").get_string(), especeFermier = ferme.at("especePrincipale").get_string();
  const bool ecloserie = type == "Bassin d'écloserie";
  const double surface = bassin.at("surface").to_number<double>();
  const int assec = static_cast<int>(bassin.at("assecMinJours").to_number<double>());
  std::int64_t t = jourDe(bassin.at("createdAt").get_string()) + r.entre(3, 40);
  while (t <= fin && t <= a.aujourdhui) {
    const std::string_view espece = especeDuLot(r, especeFermier);
    const int duree = ecloserie ? r.entre(30, 60) : dureeCycle(r, espece);
    std::int64_t cloture = t + duree;
    std::string_view statut = "Récolté";
    // A batch that would outlast the pond's activity is still growing if that activity ends today,
    // and otherwise counts as harvested early. Stocked on day 100 for 160 days with an end at day
    // 200, it closes on day 200 instead of 260.
    if (cloture > fin) {
      if (fin == a.aujourdhui) statut = "En cours";
      cloture = std::min(cloture, fin);
    }
    // About 4 % of finished batches are lost, at least 20 days after stocking and before their
    // planned harvest day.
    if (statut != "En cours" && r.chance(0.04)) {
      statut = "Perdu";
      cloture = t + r.entre(std::min(20, duree - 1), duree - 1);
    }
    const bool enCours = statut == "En cours";
    const std::int64_t dernierJour = enCours ? a.aujourdhui : cloture;

    json::array transferts;
    std::string bassinId(bassin.at("id").get_string());
    std::int64_t modifie = t;
    // At least 26 days must lie ahead, so the earliest transfer, on day 25, always fits; later
    // draws are capped at the batch's last day.
    if (!voisins.empty() && !ecloserie && r.chance(0.15) && t + 25 < dernierJour) {
      const std::int64_t jour = std::min(t + r.entre(25, 60), dernierJour);
      const json::object& vers = *voisins[static_cast<std::size_t>(r.entre(0, static_cast<int>(voisins.size()) - 1))];
      transferts.push_back(json::object{{"id", r.identifiant()},
                                        {"date", texteDate(jour)},
                                        {"deBassinId", bassinId},
                                        {"versBassinId", vers.at("id")},
                                        {"motif", r.chance(0.5) ? "Desserrage" : ""}});
      // Changed only after the transfer has recorded the old pond, so the batch and its later
      // records point to the pond that now holds the fish.
      bassinId = vers.at("id").get_string();
      modifie = jour;
    }
    // For a closed batch the closing day overrides a transfer as the last change.
    if (!enCours) modifie = cloture;

    const double poidsInitial = ecloserie ? arrondi(r.reel(0.3, 1.5), 1) : arrondi(r.reel(2, 20), 1);
    // Hatchery tanks raise fry to fingerling size, not to the species' harvest weight.
    const double poidsCible = ecloserie ? 10 : figuresEspece(espece).poidsCible;
    // The draws are chained, so the shares are 82 % bought, 9 % hatchery, 4.5 % gift and 4.5 %
    // wild catch. Only "Achat" gets a supplier below, and achatAlevins tests for the same word.
    const std::string origine = ecloserie ? "Écloserie interne"
                                : r.chance(0.82)  ? "Achat"
                                : r.chance(0.5)   ? "Écloserie interne"
                                : r.chance(0.5)   ? "Don"
                                                  : "Pêche naturelle";
    const std::string lotId = r.identifiant();
    const int minute = r.entre(420, 960);
    // The fish count is rounded to a multiple of 50, with 50 as the minimum: 200 m² at 3 fish per
    // m² and a draw of 0.9 give 540, stored as 550. A batch unchanged since its stocking day
    // reuses the same minute, so its update stamp equals its creation stamp.
    json::object lot{
        {"id", lotId},
        {"code", "LOT-0000"},
        {"nom", std::string(espece) + " " + std::string(bassin.at("nom").get_string()) + " (" + texteDate(t).substr(0, 7) + ")"},
        {"espece", espece},
        {"souche", figuresEspece(espece).souches.empty() || r.chance(0.3)
                       ? std::string_view()
                       : r.parmi(figuresEspece(espece).souches)},
        {"stade", ecloserie ? "Alevinage" : r.chance(0.85) ? "Grossissement" : "Pré-grossissement"},
        {"fermeId", ferme.at("id")},
        {"bassinId", bassinId},
        {"origine", origine},
        {"fournisseur", origine == "Achat" ? r.parmi(fournisseurs) : std::string_view()},
        {"dateEmpoissonnement", texteDate(t)},
        {"nombreInitial", std::max(50.0, std::round(surface * densitePoissons(type) * r.reel(0.7, 1.2) / 50) * 50)},
        {"poidsMoyenInitial", poidsInitial},
        {"poidsCible", poidsCible},
        {"statut", statut},
        {"dateFin", enCours ? std::string() : texteDate(cloture)},
        {"transferts", std::move(transferts)},
        {"responsable", ferme.at("responsable")},
        {"observations", statut == "Perdu" ? "Mortalité massive après une chute d’oxygène" : ""},
        {"createdAt", instant(t, minute)},
        {"updatedAt", instant(modifie, modifie == t ? minute : r.entre(420, 960))},
    };
    // Read back before the record is moved into the table on the next line.
    const double nombreInitial = lot.at("nombreInitial").to_number<double>();
    a.ajouter(a.lots, std::move(lot));

    const Cycle cycle{lotId,
                      bassinId,
                      std::string(espece),
                      t,
                      dernierJour,
                      duree,
                      poidsInitial,
                      poidsCible,
                      r.reel(0.85, 1.1),
                      std::string(ferme.at("id").get_string()),
                      std::string(statut),
                      nombreInitial,
                      std::string(ferme.at("pisciculteurId").get_string()),
                      std::string(ferme.at("nom").get_string())};
    // The batch must already be in its table, since achatAlevins looks at the last one. The list's
    // order matters too: live sales subtract the deaths and catches that the steps before them
    // recorded.
    for (auto etape : etapesDuCycle) etape(a, cycle);

    // The pond rests for its minimum dry days plus up to 30 more: closed on day 260 with 15 dry
    // days and a draw of 10, it is restocked on day 285.
    t = cloture + assec + r.entre(0, 30);
  }
}

}  // namespace kemora::generateur::detail
