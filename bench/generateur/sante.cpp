// A batch's health records over its cycle: deaths now and then, a treatment whose cost is
// sometimes booked in the ledger, and a planned check for batches still in progress.
#include <algorithm>
#include <cmath>

#include "bench/generateur/atelier.hpp"
#include "core/store/dates.hpp"

namespace kemora::generateur::detail {

namespace {
// Adds the health records of one cycle to the batch that was added last. Up to two deaths come
// first and lower a running head count, then one batch in four gets a treatment, which may also
// book an expense in the finance table, and a cycle that ends today may get a planned check. One
// lambda builds the complete record and the branches change only what differs. The cycle's batch
// must already be at the back of a.lots.
constexpr std::string_view causesMort[] = {"Manque d’oxygène", "Stress thermique", "Cause inconnue",
                                           "Prédateurs (oiseaux, serpents, loutres)", "Blessure / manipulation",
                                           "Columnaris (flexibactériose)"};
constexpr std::string_view veterinaires[] = {"Dr Issa Moussa", "Technicien Hamani", "", "Dr Aïchatou Sani"};
}  // namespace

void interventions(Atelier& a, const Cycle& c) {
  Alea& r = a.alea;
  const json::object& lot = a.lots.back().get_object();  // the batch of this cycle, just added
  double presents = lot.at("nombreInitial").to_number<double>();
  // Captures presents by reference, so nbTraites is the count at the moment of the call: with 1000
  // fish and 12 deaths, the first record says 1000 and the next 988. The braces evaluate the
  // fields in order, so moving a field that draws changes the output for a seed.
  auto fiche = [&](std::int64_t jour, std::string_view type, double morts, std::string_view statut) {
    return json::object{{"id", r.identifiant()},
                        {"code", "SAN-0000"},
                        {"date", texteDate(jour)},
                        {"type", type},
                        {"cible", "Lot"},
                        {"lotId", c.lotId},
                        {"geniteurId", ""},
                        {"nbMorts", morts},
                        {"nbTraites", presents},
                        {"motif", r.parmi(causesMort)},
                        {"produit", ""},
                        {"dose", ""},
                        {"voie", "Autre"},
                        {"veterinaire", r.parmi(veterinaires)},
                        {"cout", 0},
                        {"delaiAttenteJours", 0},
                        {"prochainRappel", ""},
                        {"statut", statut},
                        {"observations", ""},
                        {"financeId", ""},
                        {"createdAt", instant(std::min(jour, a.aujourdhui), r.entre(420, 960))}};
  };
  const int deces = r.entre(1, 2);
  for (int i = 0; i < deces && presents > 10; ++i) {
    // The inner max keeps the range valid for a cycle of a day or less.
    const std::int64_t jour = c.debut + r.entre(1, std::max<int>(1, static_cast<int>(c.fin - c.debut)));
    // At least one fish dies: 100 fish at 0.2 % give 0.2, which rounds to 0 and is raised to 1.
    const double morts = std::max(1.0, std::round(presents * r.reel(0.002, 0.02)));
    json::object s = fiche(jour, "Mortalité", morts, "Réalisé");
    presents -= morts;
    a.ajouter(a.sante, std::move(s));
  }
  if (r.chance(0.25)) {
    const std::int64_t jour = c.debut + r.entre(5, std::max<int>(5, static_cast<int>(c.fin - c.debut)));
    // Capped at today because the treatment is already done, while the draw of at least five days
    // can pass the end of a short cycle.
    json::object s = fiche(std::min(jour, a.aujourdhui), "Traitement", 0, "Réalisé");
    s["produit"] = r.chance(0.5) ? "Sel (NaCl)" : "Oxytétracycline";
    s["dose"] = "10 g/L pendant 30 min";
    s["voie"] = "Bain (balnéation)";
    s["cout"] = r.entre(5, 60) * 500;
    s["delaiAttenteJours"] = r.chance(0.5) ? 21 : 0;
    s["prochainRappel"] = r.chance(0.3) ? texteDate(std::min(jour, a.aujourdhui) + 14) : "";
    if (r.chance(0.7)) {
      // The expense booked with the record, as the health page does.
      const std::string financeId = r.identifiant();
      // The same id on both sides links the health record to its expense.
      s["financeId"] = financeId;
      a.ajouter(a.finances, json::object{{"id", financeId},
                                         {"code", "FIN-0000"},
                                         {"type", "Dépense"},
                                         {"dateOperation", s.at("date")},
                                         {"libelle", "Traitement · " + std::string(s.at("motif").get_string())},
                                         {"categorie", "Santé et traitements"},
                                         {"montant", s.at("cout")},
                                         {"modePaiement", "Espèces"},
                                         {"observations", "Écriture créée par le module Santé & mortalités"},
                                         {"origine", "Santé"},
                                         {"createdAt", s.at("createdAt")}});
    }
    // Moved only now, since the expense above copies its date, motive, cost and creation time from
    // s.
    a.ajouter(a.sante, std::move(s));
  }
  if (c.fin == a.aujourdhui && r.chance(0.3))
    a.ajouter(a.sante, fiche(a.aujourdhui + r.entre(1, 20), "Prophylaxie", 0, "Planifié"));
}

}  // namespace kemora::generateur::detail
