/*
 * Answers a page request from the kept registers without changing them. choixDemande turns the
 * arguments into a Choix, filtre folds that once, and vue builds the reply from two halves that
 * share the same Filtre: territoire for the figures and choix for the lists offered to the user.
 * Comparisons of places and species work on folded text, while the names shown are the typed ones.
 */
#include <algorithm>
#include <unordered_set>

#include "core/oversight/national/national.hpp"
#include "core/oversight/national/registres.hpp"
#include "core/registre/arguments.hpp"
#include "core/store/cles.hpp"
#include "core/store/nombres.hpp"
#include "core/store/textes.hpp"

namespace kemora::national {

namespace {

// These limits shorten the detail rows only. The harvest and alert counts still cover everything
// that passed the filter.
constexpr std::size_t groupesMontres = 12;
constexpr std::size_t alertesMontrees = 8;

// The page's choices, folded once per request.
struct Filtre {
  // Points into the static list of filieres() and is never null once filtre has returned.
  const Filiere* filiere;
  std::vector<std::string> especesFiliere;
  std::string region, departement, commune, espece;

  // An empty folded text means that nothing was chosen at that level.
  bool lieuChoisi() const { return !region.empty() || !departement.empty() || !commune.empty(); }
  bool passeRegion(const Lieu& l) const { return region.empty() || l.region == region; }
  // A record without a place passes only while no place is chosen.
  bool passeTerritoire(const Lieu* l) const {
    if (!lieuChoisi()) return true;
    // The three levels add up: each one chosen must match. A farmer's place has an empty
    // department, so it fails as soon as a department is chosen.
    return l && passeRegion(*l) && (departement.empty() || l->departement == departement) &&
           (commune.empty() || l->commune == commune);
  }
  // A chain with neither the toutes flag nor any species, such as "transformation", lets nothing
  // through.
  bool passeFiliere(const std::string& pli) const {
    return filiere->toutes || std::find(especesFiliere.begin(), especesFiliere.end(), pli) != especesFiliere.end();
  }
  // Chain and species must both agree: "silures" combined with the species Tilapia selects
  // nothing.
  bool passeEspece(const std::string& pli) const { return passeFiliere(pli) && (espece.empty() || pli == espece); }
};

Filtre filtre(const Choix& c) {
  Filtre f{nullptr};
  for (const Filiere& fi : filieres())
    if (fi.id == c.filiere) f.filiere = &fi;
  // An id that is not in the list falls back to the first chain, so the other methods can use
  // filiere without testing it.
  if (!f.filiere) f.filiere = &filieres().front();
  // Folded the same way as the species of the batches, as passeFiliere compares the two texts for
  // equality.
  for (auto e : f.filiere->especes) f.especesFiliere.push_back(replierLieu(e));
  f.region = replierLieu(c.region);
  f.departement = replierLieu(c.departement);
  f.commune = replierLieu(c.commune);
  f.espece = replierLieu(c.espece);
  return f;
}

// Distinct names, one per fold (the first met), in French alphabetical order.
class Liste {
 public:
  // The list keeps views, so the texts must outlive it; only the folds are copied. Empty names are
  // skipped before the set is touched.
  void ajouter(std::string_view texte, std::string_view pli) {
    if (!texte.empty() && vus_.insert(std::string(pli)).second) textes_.push_back(texte);
  }
  // Callable only on a list being given up, because it sorts the list's own storage in place.
  json::array trier() && {
    std::sort(textes_.begin(), textes_.end(), avantFr);
    json::array a;
    for (auto t : textes_) a.emplace_back(t);
    return a;
  }

 private:
  std::unordered_set<std::string> vus_;
  std::vector<std::string_view> textes_;
};

// Each list is narrowed only by the choices above it: departments by region, communes by region
// and department, species by chain. None is narrowed by its own current choice, so the user can
// still switch to a neighbouring value.
json::object choix(const Registres& r, const Filtre& f) {
  Liste departements, communes, especes;
  std::unordered_set<std::string> lieuxDuDepartement;  // region and commune of the farms of the chosen department
  for (const Ferme& fe : r.fermes) {
    if (!f.passeRegion(fe.lieu)) continue;
    departements.ajouter(fe.departement, fe.lieu.departement);
    // The line break keeps the two names apart, so that "ab" with "c" and "a" with "bc" give
    // different keys. The set must be complete before communes are gathered, since a farm that
    // vouches for a commune may come late in the list.
    if (!f.departement.empty() && fe.lieu.departement == f.departement)
      lieuxDuDepartement.insert(fe.lieu.region + '\n' + fe.lieu.commune);
  }
  // A place without department stands in the chosen one when a farm of its region and commune does.
  auto dansLeDepartement = [&](const Lieu& l) {
    if (f.departement.empty()) return true;
    // A stated department decides alone. The set serves only places without one, which includes
    // every farmer.
    if (!l.departement.empty()) return l.departement == f.departement;
    return lieuxDuDepartement.contains(l.region + '\n' + l.commune);
  };
  for (const Ferme& fe : r.fermes)
    if (f.passeRegion(fe.lieu) && dansLeDepartement(fe.lieu)) communes.ajouter(fe.commune, fe.lieu.commune);
  for (const Pisciculteur& p : r.pisciculteurs)
    if (f.passeRegion(p.lieu) && dansLeDepartement(p.lieu)) communes.ajouter(p.commune, p.lieu.commune);
  for (const Espece& e : r.especesDesLots)
    if (f.passeFiliere(e.pli)) especes.ajouter(e.texte, e.pli);
  return json::object{{"departements", std::move(departements).trier()},
                      {"communes", std::move(communes).trier()},
                      {"especes", std::move(especes).trier()}};
}

// Indexes of the non-zero-count rows, largest value first (ties in the order first met).
std::vector<std::size_t> parValeur(const std::vector<double>& valeurs, const std::vector<std::size_t>& nombres) {
  // Rows are kept by their count, not their value, so a group whose harvests total 0 still
  // appears. Values 5, 0, 9, 5 with counts 1, 0, 2, 1 give the indexes 2, 0, 3.
  std::vector<std::size_t> rangs;
  for (std::size_t i = 0; i < valeurs.size(); ++i)
    if (nombres[i] > 0) rangs.push_back(i);
  std::stable_sort(rangs.begin(), rangs.end(), [&](std::size_t a, std::size_t b) { return valeurs[a] > valeurs[b]; });
  return rangs;
}

json::object territoire(const Registres& r, const Filtre& f) {
  std::size_t pisciculteurs = 0, fermes = 0, lots = 0, recoltes = 0;
  double superficie = 0, poissons = 0;
  // The test result is added as 0 or 1.
  for (const Pisciculteur& p : r.pisciculteurs) pisciculteurs += f.passeTerritoire(&p.lieu);
  for (const Ferme& fe : r.fermes)
    if (f.passeTerritoire(&fe.lieu)) {
      ++fermes;
      superficie += fe.superficie;
    }
  // One slot per row of especesEnCours, so rangEspece can index both vectors directly. Species
  // left without a matching batch keep a count of 0, and parValeur drops them.
  std::vector<double> parEspece(r.especesEnCours.size());
  std::vector<std::size_t> lotsParEspece(r.especesEnCours.size());
  for (const LotEnCours& l : r.lots)
    if (f.passeEspece(l.especePli) && f.passeTerritoire(l.lieu)) {
      ++lots;
      poissons += l.effectif;
      parEspece[l.rangEspece] += l.effectif;
      ++lotsParEspece[l.rangEspece];
    }
  // Harvests follow the species of their batch only when a chain or a species narrows them.
  const bool parEspeceDuLot = !f.filiere->toutes || !f.espece.empty();
  std::vector<double> parGroupe(r.groupesRecoltes.size());
  std::vector<std::size_t> lignesParGroupe(r.groupesRecoltes.size());
  for (const Recolte& h : r.recoltes) {
    if (!f.passeTerritoire(h.lieu)) continue;
    // A harvest without a known batch has no species to test. It counts while all chains and
    // species are shown, and drops out once either is narrowed.
    if (parEspeceDuLot && (!h.aUnLot || !f.passeEspece(h.especePli))) continue;
    ++recoltes;
    parGroupe[h.groupe] += h.quantite;
    ++lignesParGroupe[h.groupe];
  }

  // The same flag governs the stock card and the stock block below, so a dash on the card goes
  // with a null block.
  const bool lieu = f.lieuChoisi();
  json::object cartes{
      {"pisciculteurs", afficherNombre(static_cast<double>(pisciculteurs))},
      {"fermes", afficherNombre(static_cast<double>(fermes))},
      {"superficie", afficherNombre(superficie)},
      {"poissons", afficherNombre(poissons)},
      {"lots", afficherNombre(static_cast<double>(lots))},
      {"recoltes", afficherNombre(static_cast<double>(recoltes))},
      {"stocksEnAlerte", lieu ? std::string("—") : afficherNombre(static_cast<double>(r.alertesStock.size()))}};

  json::array groupes;
  for (std::size_t g : parValeur(parGroupe, lignesParGroupe)) {
    // The rows arrive sorted, so stopping here keeps the largest groups. The species list that
    // follows has no such limit.
    if (groupes.size() == groupesMontres) break;
    groupes.emplace_back(json::object{{"cle", r.groupesRecoltes[g]}, {"quantite", afficherNombre(parGroupe[g])}});
  }
  json::array especes;
  for (std::size_t e : parValeur(parEspece, lotsParEspece))
    especes.emplace_back(json::object{{"espece", r.especesEnCours[e]}, {"poissons", afficherNombre(parEspece[e])}});

  // The eight regions keep the chain and species, never the place choices.
  std::array<std::size_t, regions.size()> pRegion{}, fRegion{};
  std::array<double, regions.size()> poissonsRegion{};
  // The test on rangRegion must come before the cast, as -1 would become a huge index.
  for (const Pisciculteur& p : r.pisciculteurs)
    if (p.lieu.rangRegion >= 0) ++pRegion[static_cast<std::size_t>(p.lieu.rangRegion)];
  for (const Ferme& fe : r.fermes)
    if (fe.lieu.rangRegion >= 0) ++fRegion[static_cast<std::size_t>(fe.lieu.rangRegion)];
  // Batches without a place, or outside the eight regions, are left out here but still count in
  // the national card. The regions can therefore add up to less than that card.
  for (const LotEnCours& l : r.lots)
    if (l.lieu && l.lieu->rangRegion >= 0 && f.passeEspece(l.especePli))
      poissonsRegion[static_cast<std::size_t>(l.lieu->rangRegion)] += l.effectif;
  // Bars are relative to the region with the most fish: 300 and 150 give 100 and 50. The floor of
  // 1 avoids dividing by zero when no region has any.
  const double plusGrand = std::max(1.0, *std::max_element(poissonsRegion.begin(), poissonsRegion.end()));
  json::array lignesRegions;
  for (std::size_t i = 0; i < regions.size(); ++i)
    lignesRegions.emplace_back(json::object{
        {"id", regions[i].id},
        {"nom", regions[i].nom},
        {"pisciculteurs", afficherNombre(static_cast<double>(pRegion[i]))},
        {"fermes", afficherNombre(static_cast<double>(fRegion[i]))},
        {"poissons", afficherNombre(poissonsRegion[i])},
        {"barre", poissonsRegion[i] / plusGrand * 100},
        {"donnees", pRegion[i] > 0 || fRegion[i] > 0 || poissonsRegion[i] > 0}});

  json::value stocks = nullptr;  // not broken down by place
  if (!lieu) {
    json::array alertes;
    // Alerts follow the order of the stock lines, not their urgency.
    for (std::size_t i = 0; i < r.alertesStock.size() && i < alertesMontrees; ++i) {
      const AlerteStock& a = r.alertesStock[i];
      alertes.emplace_back(
          json::object{{"produit", a.produit}, {"quantite", a.quantite}, {"seuil", a.seuil}, {"unite", a.unite}});
    }
    stocks = json::object{{"lignes", afficherNombre(static_cast<double>(r.lignesStock))},
                          {"alertes", afficherNombre(static_cast<double>(r.alertesStock.size()))},
                          {"details", std::move(alertes)}};
  }
  return json::object{{"cartes", std::move(cartes)}, {"recoltes", std::move(groupes)},
                      {"especes", std::move(especes)}, {"regions", std::move(lignesRegions)},
                      {"stocks", std::move(stocks)}};
}

}  // namespace

// Built on the first call and never changed, so pointers to its entries and views of their ids
// stay valid. "toutes" must remain first, because filtre falls back on the front entry.
const std::vector<Filiere>& filieres() {
  static const std::vector<Filiere> liste{
      {"toutes", "Toutes filières", true, {}},
      {"tilapia", "Tilapia", false, {"Tilapia"}},
      {"silures", "Silures", false, {"Clarias", "Heterobranchus"}},
      {"autres", "Autres espèces", false, {"Hétérotis", "Carpe", "Capitaine", "Gymnarchus", "Autre"}},
      {"transformation", "Transformation", false, {}},
  };
  return liste;
}

// Chain and region must match a known value exactly; otherwise they keep their defaults. The
// region is compared by name, so "NE-7" selects none. The other three are taken as given and held
// as views, so the text behind them must outlive the Choix.
Choix choixDemande(const json::object& args) {
  Choix c;
  const std::string_view filiere = texteArgument(args, "filiere");
  for (const Filiere& f : filieres())
    if (f.id == filiere) c.filiere = f.id;
  const std::string_view region = texteArgument(args, "region");
  for (const Region& r : regions)
    if (r.nom == region) c.region = r.nom;
  c.departement = texteArgument(args, "departement");
  c.commune = texteArgument(args, "commune");
  c.espece = texteArgument(args, "espece");
  return c;
}

json::object vue(Store& store, const Choix& c) {
  // Holding the shared pointer keeps this reading, and the text its views point to, alive until
  // the reply is built, even if the store renews it meanwhile.
  const auto r = registres(store);
  const Filtre f = filtre(c);
  // The transformation chain gets no cards, regions or stock block: those keys are absent, and
  // only the ones set below remain.
  json::object v = f.filiere->id == "transformation" ? json::object{} : territoire(*r, f);
  v["filiere"] = f.filiere->id;
  v["choix"] = choix(*r, f);
  v["transformations"] = afficherNombre(static_cast<double>(r->transformations));
  json::array avertissements;
  // The same nine tables as the key list in registres, to be kept in step with it.
  for (auto t : {"pisciculteurs", "fermes", "lots", "production", "stocks", "transformation", "sante",
                 "echantillonnages", "ventes"})
    if (store.estEndommagee(cle(t))) avertissements.emplace_back(avertissementRegistreIllisible(cle(t)));
  v["registresIllisibles"] = std::move(avertissements);
  return v;
}

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("national.page",
                   [](Noyau& n, const json::object& a) -> json::value { return vue(n.store, choixDemande(a)); });
}

}  // namespace kemora::national
