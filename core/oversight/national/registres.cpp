/*
 * Turns the raw tables into records that each page request can filter without parsing again.
 * lireRegistres takes the table lines first, then builds farmers and farms, then indexes their
 * places by id, and only then builds batches and harvests, which point at those places. Batches
 * come before harvests because a harvest takes its species from its batch. registres keeps the
 * finished result in the store and hands it out read-only.
 */
#include "core/oversight/national/registres.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/oversight/transformation/rendement.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/oversight/national/national.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/nombres.hpp"
#include "core/store/textes.hpp"

namespace kemora::national {

namespace {

double positif(const json::object& f, std::string_view champ) {
  return std::max(0.0, quantiteLue(f.if_contains(champ)).value_or(0));
}

// Farmers are read with avecDepartement false, so their department stays empty. regionsPliees must
// follow the order of regions, because the position found becomes the index: "Zinder", last of the
// eight, gives 7, and an empty or unknown region leaves -1.
Lieu lieuDe(const json::object& f, bool avecDepartement, const std::vector<std::string>& regionsPliees) {
  Lieu l{replierLieu(texteChamp(f, "region")), avecDepartement ? replierLieu(texteChamp(f, "departement")) : std::string(),
         replierLieu(texteChamp(f, "commune"))};
  const auto it = std::find(regionsPliees.begin(), regionsPliees.end(), l.region);
  if (!l.region.empty() && it != regionsPliees.end()) l.rangRegion = static_cast<int>(it - regionsPliees.begin());
  return l;
}

// Rows found again by their text, numbered in the order they are first met.
class Rangs {
 public:
  explicit Rangs(std::vector<std::string>& textes) : textes_(textes) {}
  // The size is taken before the push, so a new text gets the very row it is about to fill: the
  // third distinct text gets 2. This holds only while nothing else adds to textes_. try_emplace
  // copies the key, which leaves texte free to be moved afterwards.
  std::size_t rang(std::string texte) {
    auto [it, nouveau] = rangs_.try_emplace(texte, textes_.size());
    if (nouveau) textes_.push_back(std::move(texte));
    return it->second;
  }

 private:
  std::vector<std::string>& textes_;
  std::unordered_map<std::string, std::size_t> rangs_;
};

}  // namespace

// Comparing the folded text lets "T" and "tonne" share the label "tonnes", and so one harvest
// group. Any other unit is only trimmed.
std::string libelleUnite(std::string_view unite) {
  const std::string u = replierLieu(unite);
  if (u == "t" || u == "tonne" || u == "tonnes") return "tonnes";
  if (u == "sac" || u == "sacs") return "sacs";
  if (u == "kg") return "kg";
  unite = sansEspaces(unite);
  return unite.empty() ? "unité non renseignée" : std::string(unite);
}

// The lines are stored in the result itself because its communes, departments and species are
// views into their text. They must live as long as the views do.
Registres lireRegistres(Store& store) {
  Registres r;
  // The checked reader's lines: an unreadable table gives none (the page says which).
  r.pisciculteursLus = store.lireTableControlee(cle("pisciculteurs")).lignes;
  r.fermesLues = store.lireTableControlee(cle("fermes")).lignes;
  r.recoltesLues = store.lireTableControlee(cle("production")).lignes;
  r.stocksLus = store.lireTableControlee(cle("stocks")).lignes;
  r.transformationsLues = store.lireTableControlee(cle("transformation")).lignes;
  r.ctx = contexteProduction(store);

  std::vector<std::string> regionsPliees;
  for (const Region& reg : regions) regionsPliees.push_back(replierLieu(reg.nom));

  // Lookup tables for this reading only: their keys are views into the stored records and their
  // values point into r.pisciculteurs and r.fermes.
  std::unordered_map<std::string_view, const Lieu*> lieuParPisciculteur, lieuParFerme;
  r.pisciculteurs.reserve(r.pisciculteursLus->size());
  for (const auto& v : *r.pisciculteursLus) {
    const json::object& p = v.get_object();
    r.pisciculteurs.push_back({lieuDe(p, false, regionsPliees), sansEspaces(texteChamp(p, "commune"))});
  }
  r.fermes.reserve(r.fermesLues->size());
  for (const auto& v : *r.fermesLues) {
    const json::object& f = v.get_object();
    r.fermes.push_back({lieuDe(f, true, regionsPliees), sansEspaces(texteChamp(f, "departement")), sansEspaces(texteChamp(f, "commune")),
                        positif(f, "superficie")});
  }
  // The vectors are complete: their addresses no longer move.
  for (std::size_t i = 0; i < r.pisciculteurs.size(); ++i)
    if (auto id = texteChamp((*r.pisciculteursLus)[i].get_object(), "id"); !id.empty())
      lieuParPisciculteur.try_emplace(id, &r.pisciculteurs[i].lieu);
  // Farm i belongs to line i, because the loop above pushes one farm per line. Skipping a line
  // there would attach ids to the wrong places. For a repeated id, try_emplace keeps the first
  // farm.
  for (std::size_t i = 0; i < r.fermes.size(); ++i)
    if (auto id = texteChamp((*r.fermesLues)[i].get_object(), "id"); !id.empty())
      lieuParFerme.try_emplace(id, &r.fermes[i].lieu);
  // The farm wins because its place carries a department. An unknown farm falls back to the
  // farmer, whose place has none, so such a record drops out once a department is chosen. With
  // neither known, the result is null.
  auto lieu = [&](const json::object& f) -> const Lieu* {
    if (auto it = lieuParFerme.find(sansEspaces(texteChamp(f, "fermeId"))); it != lieuParFerme.end()) return it->second;
    if (auto it = lieuParPisciculteur.find(sansEspaces(texteChamp(f, "pisciculteurId"))); it != lieuParPisciculteur.end())
      return it->second;
    return nullptr;
  };

  Rangs especes(r.especesEnCours);
  std::unordered_map<std::string, std::size_t> classes;
  std::unordered_map<std::string_view, std::string> especeParLot;
  for (const auto& v : r.ctx->lots()) {
    const json::object& lot = v.get_object();
    const std::string_view espece = sansEspaces(texteChamp(lot, "espece"));
    std::string pli = replierLieu(espece);
    // Recorded before the status test below, so that a harvest of a closed batch still finds its
    // species.
    if (auto id = texteChamp(lot, "id"); !id.empty()) especeParLot.try_emplace(id, pli);
    if (!espece.empty() && classes.try_emplace(pli, r.especesDesLots.size()).second)
      r.especesDesLots.push_back({espece, pli});
    // From here on only running batches count. The species list above covers them all.
    if (!memeStatut(texteChamp(lot, "statut"), "En cours")) continue;
    r.lots.push_back({lieu(lot), std::move(pli),
                      especes.rang(espece.empty() ? std::string("Espèce non renseignée") : std::string(espece)),
                      etatDuLot(*r.ctx, lot).effectif});
  }

  Rangs groupes(r.groupesRecoltes);
  r.recoltes.reserve(r.recoltesLues->size());
  for (const auto& v : *r.recoltesLues) {
    const json::object& h = v.get_object();
    Recolte rec{lieu(h)};
    // aUnLot tells a harvest whose batch is unknown from one whose batch has no species, as
    // especePli is empty in both cases.
    if (auto it = especeParLot.find(sansEspaces(texteChamp(h, "lotId"))); it != especeParLot.end()) {
      rec.aUnLot = true;
      rec.especePli = it->second;
    }
    const std::string_view produit = sansEspaces(texteChamp(h, "produit"));
    // The unit is part of the group, so quantities in different units are not added together:
    // "Tilapia · kg" and "Tilapia · sacs" are two rows.
    rec.groupe = groupes.rang((produit.empty() ? std::string("Produit non renseigné") : std::string(produit)) + " · " +
                              libelleUnite(texteChamp(h, "unite")));
    rec.quantite = positif(h, "quantite");
    r.recoltes.push_back(std::move(rec));
  }

  r.lignesStock = r.stocksLus->size();
  for (const auto& v : *r.stocksLus) {
    const json::object& s = v.get_object();
    const double seuil = quantiteLue(s.if_contains("seuilAlerte")).value_or(0);
    const double quantite = quantiteLue(s.if_contains("quantite")).value_or(0);
    // A line without a positive threshold raises no alert. Reaching the threshold is enough: with
    // 10, a quantity of 10 alerts and 11 does not. An unreadable quantity counts as 0 and
    // therefore alerts.
    if (seuil <= 0 || quantite > seuil) continue;
    const std::string_view produit = sansEspaces(texteChamp(s, "produit"));
    r.alertesStock.push_back({produit.empty() ? "Produit non renseigné" : std::string(produit),
                              afficherNombre(quantite), afficherNombre(seuil), libelleUnite(texteChamp(s, "unite"))});
  }
  r.transformations = r.transformationsLues->size();
  return r;
}

// The table list decides when the kept reading is renewed. Any further table that lireRegistres
// comes to depend on, even through contexteProduction, must be added here, or its changes would
// leave old figures on the page.
std::shared_ptr<const Registres> registres(Store& store) {
  return store.garder<Registres>("national.registres",
                                 {cle("pisciculteurs"), cle("fermes"), cle("lots"), cle("production"), cle("stocks"),
                                  cle("transformation"), cle("sante"), cle("echantillonnages"), cle("ventes")},
                                 [&] { return lireRegistres(store); });
}

}  // namespace kemora::national
