// The dashboard's cards: impact, fish by species, money, and this year against the last.
#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>

#include "core/oversight/tableau_de_bord/tableau_de_bord.hpp"
#include "core/comptes/finances/finances.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/statuts.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"

namespace kemora::tableau {

namespace {

std::string nombre(double x, int decimales = 0) { return afficherNombre(x, decimales); }
std::string fcfa(double x) { return afficherNombre(x) + " FCFA"; }
// Compares only the first four characters, so dates must begin with the year; an empty or shorter
// one belongs to no year.
bool delAnnee(std::string_view date, std::string_view annee) { return date.size() >= 4 && date.substr(0, 4) == annee; }

// The first character of a name, whole even when it is accented.
std::string initiale(std::string_view texte) {
  // The first byte gives the character's length: É begins with 0xC3, so two bytes are taken. The
  // min below keeps a truncated name from counting bytes it lacks.
  if (texte.empty()) return {};
  const auto octet = static_cast<unsigned char>(texte[0]);
  const std::size_t n = octet < 0x80 ? 1 : octet >= 0xF0 ? 4 : octet >= 0xE0 ? 3 : octet >= 0xC0 ? 2 : 1;
  return std::string(texte.substr(0, std::min(n, texte.size())));
}

// Builds the six impact cards. The batches arrive already filtered and computed by vue, so the
// fish and biomass totals here rest on the same figures as the species cards.
json::array impact(Store& store, const ContexteProduction& ctx,
                   const std::vector<std::pair<const json::object*, EtatLot>>& enCours) {
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs"));
  std::size_t femmes = 0, jeunes = 0;
  for (const auto& v : *pisciculteurs) {
    // The comparison adds 1 or 0. The match is exact, so any other spelling or an empty field
    // counts in neither figure, though the farmer stays in the total.
    femmes += texteChamp(v.get_object(), "sexe") == "Femme";
    jeunes += texteChamp(v.get_object(), "categorieAge") == "Jeune";
  }
  const Lignes fermes = store.lireTable(cle("fermes"));
  std::size_t fermesActives = 0;
  double hectares = 0;
  for (const auto& v : *fermes) {
    fermesActives += memeStatut(texteChamp(v.get_object(), "statut"), "Actif");
    // The area covers every farm, whereas the count above keeps the active ones.
    hectares += nombreChamp(v.get_object(), "superficie");
  }
  // A set, so a pond holding several batches counts once. It keeps views and not copies, so the
  // batches must outlive it.
  std::unordered_set<std::string_view> bassinsOccupes;
  double poissons = 0, biomasse = 0;
  for (const auto& [lot, etat] : enCours) {
    bassinsOccupes.insert(texteChamp(*lot, "bassinId"));
    poissons += etat.effectif;
    biomasse += etat.biomasse;
  }
  std::size_t actifs = 0, enProduction = 0;
  double volume = 0;
  for (const auto& v : ctx.bassins()) {
    const json::object& b = v.get_object();
    // A pond that is not active is left out of all three figures, the volume included, even when a
    // running batch sits in it.
    if (!memeStatut(texteChamp(b, "statut"), "Actif")) continue;
    ++actifs;
    enProduction += bassinsOccupes.contains(texteChamp(b, "id"));
    volume += volumeBassin(&b);
  }
  std::size_t recoltes = 0;
  double kg = 0, valeur = 0;
  // Entries that are not objects are passed over and do not count as harvests. Every product is
  // included, fingerlings too, so this weight can exceed the sum shown by the yearly cards.
  for (const auto& v : *ctx.tables().production)
    if (const auto* r = v.if_object()) {
      ++recoltes;
      kg += quantiteEnKg(nombreChamp(*r, "quantite"), texteChamp(*r, "unite"));
      // The price multiplies the quantity as recorded, not the kilos above, so it applies to the
      // unit the harvest was entered in.
      valeur += nombreChamp(*r, "quantite") * nombreChamp(*r, "prixUnitaire");
    }
  // The last card depends on the number of harvests, not on their weight: a harvest recorded with
  // a quantity of 0 still shows "0 kg" and not "Aucune récolte".
  return json::array{
      carteStat("Pisciculteurs", afficherCompte(pisciculteurs->size()),
                afficherCompte(femmes) + " femme(s) · " + afficherCompte(jeunes) + " jeune(s)"),
      carteStat("Fermes piscicoles", afficherCompte(fermes->size()),
                afficherCompte(fermesActives) + " active(s) · " + nombre(hectares, 3) + " ha"),
      carteStat("Bassins & cages", afficherCompte(actifs),
                afficherCompte(enProduction) + " en production · " + nombre(volume) + " m³"),
      carteStat("Poissons en bassin", nombre(poissons), afficherCompte(enCours.size()) + " lot(s) en cours"),
      carteStat("Biomasse estimée", nombre(biomasse) + " kg", "effectif × poids moyen"),
      recoltes == 0 ? carteStat("Récoltes enregistrées", "Aucune récolte", "à saisir dans Récoltes")
                    : carteStat("Récoltes enregistrées", nombre(kg) + " kg",
                                afficherCompte(recoltes) + " récolte(s) · " + fcfa(valeur)),
  };
}

// Sums the running batches by species and gives one card per species, the largest biomass first.
// Species are matched by exact text, so two spellings make two cards.
json::array especes(const std::vector<std::pair<const json::object*, EtatLot>>& enCours) {
  struct Groupe {
    std::string espece;
    std::size_t lots = 0;
    double effectif = 0, biomasse = 0;
  };
  std::vector<Groupe> groupes;
  // Maps a species to its position in groupes. A position stays right when the vector grows and
  // moves its elements, where a pointer would not.
  std::map<std::string_view, std::size_t> rang;
  for (const auto& [lot, etat] : enCours) {
    const std::string_view espece = texteChamp(*lot, "espece");
    // The current size is the position the new group will take, so the push_back must follow at
    // once. Batches of species A, B, A get positions 0, 1, 0.
    auto [it, nouveau] = rang.try_emplace(espece, groupes.size());
    if (nouveau) groupes.push_back({std::string(espece)});
    Groupe& g = groupes[it->second];
    ++g.lots;
    g.effectif += etat.effectif;
    g.biomasse += etat.biomasse;
  }
  // Sorting makes the positions in rang stale, so it waits until every batch is added. Being
  // stable, it leaves species of equal biomass in the order they were first met.
  std::stable_sort(groupes.begin(), groupes.end(), [](const Groupe& a, const Groupe& b) { return a.biomasse > b.biomasse; });
  json::array cartes;
  for (const Groupe& g : groupes)
    cartes.push_back(carteStat(g.espece, nombre(g.effectif), afficherCompte(g.lots) + " lot(s) · " + nombre(g.biomasse) + " kg"));
  return cartes;
}

json::array economie(Store& store) {
  double recettes = 0, depenses = 0;
  const Lignes grandLivre = store.lireTable(cle("finances"));
  // Built from the whole ledger before the loop, since horsTotaux needs the complete set to judge
  // each entry.
  const std::unordered_set<std::string> annulees = finances::ecrituresAnnulees(*grandLivre);
  for (const auto& v : *grandLivre) {
    // An entry left out here reaches neither sum, so the balance agrees with the two cards beside
    // it. An entry of another type is ignored as well.
    if (finances::horsTotaux(v.get_object(), annulees)) continue;
    const std::string_view type = texteChamp(v.get_object(), "type");
    if (type == "Recette") recettes += nombreChamp(v.get_object(), "montant");
    else if (type == "Dépense") depenses += nombreChamp(v.get_object(), "montant");
  }
  // Counts distinct product names, while seuils counts stock rows: two low rows of one product
  // make one product and two alerts.
  std::unordered_set<std::string_view> produits;
  std::size_t seuils = 0;
  const Lignes stocks = store.lireTableControlee(cle("stocks")).lignes;
  for (const auto& v : *stocks)
    if (const auto* a = v.if_object()) {
      if (const std::string_view p = texteChamp(*a, "produit"); !p.empty()) produits.insert(p);
      const double seuil = nombreChamp(*a, "seuilAlerte");
      // A threshold of zero means no alert is wanted. Reaching the threshold is enough: 10 left
      // with a threshold of 10 counts.
      seuils += seuil > 0 && nombreChamp(*a, "quantite") <= seuil;
    }
  return json::array{
      carteStat("Recettes", fcfa(recettes), "opérations enregistrées"),
      carteStat("Dépenses", fcfa(depenses), "charges enregistrées"),
      carteStat("Solde", fcfa(recettes - depenses), "recettes − dépenses"),
      carteStat("Stocks", afficherCompte(produits.size()), afficherCompte(seuils) + " alerte(s) de seuil"),
  };
}

// Compares the year of jour with the one before it. jour must begin with the year in digits, since
// std::stoi throws on text that does not start with a number.
json::array annuel(const ContexteProduction& ctx, std::string_view jour) {
  const std::string annee(jour.substr(0, 4));
  const std::string precedente = std::to_string(std::stoi(annee) - 1);
  double kgAnnee = 0, kgPrecedente = 0;
  for (const auto& v : *ctx.tables().production)
    if (const auto* r = v.if_object(); r && texteChamp(*r, "produit") != "Alevins") {
      const std::string_view date = texteChamp(*r, "dateProduction");
      const double kg = quantiteEnKg(nombreChamp(*r, "quantite"), texteChamp(*r, "unite"));
      // A harvest goes to one year at most; older, later or undated ones are dropped.
      if (delAnnee(date, annee)) kgAnnee += kg;
      else if (delAnnee(date, precedente)) kgPrecedente += kg;
    }
  double empoissonnes = 0, morts = 0;
  // Batches stocked this year count whatever their status, finished ones included, unless they
  // were cancelled. The number is the one first put in the pond, not what is left.
  for (const auto& v : ctx.lots())
    if (delAnnee(texteChamp(v.get_object(), "dateEmpoissonnement"), annee) && !estAnnulee(v.get_object()))
      empoissonnes += nombreChamp(v.get_object(), "nombreInitial");
  // Only health records marked as done count, by their own date, whatever year the batch was
  // stocked.
  for (const auto& v : *ctx.tables().sante)
    if (memeStatut(texteChamp(v.get_object(), "statut"), "Réalisé") && delAnnee(texteChamp(v.get_object(), "date"), annee))
      morts += nombreChamp(v.get_object(), "nbMorts");
  // Both percentages are guarded against a zero divisor by a sentence in their place. With 1200 kg
  // this year and 1000 kg the last, the change is 200 / 1000 * 100, shown as "+20.0".
  return json::array{
      carteStat("Récoltes " + annee, nombre(kgAnnee) + " kg", "poisson récolté (hors alevins)"),
      carteStat("Récoltes " + precedente, nombre(kgPrecedente) + " kg",
                kgPrecedente == 0 ? std::string("Ajoutez des données sur deux années")
                                  : "évolution " + variation((kgAnnee - kgPrecedente) / kgPrecedente * 100) + " %"),
      carteStat("Empoissonnés " + annee, nombre(empoissonnes), "poissons mis en bassin"),
      carteStat("Mortalités " + annee, nombre(morts),
                empoissonnes == 0 ? std::string("aucun empoissonnement cette année")
                                  : nombre(morts / empoissonnes * 100, 1) + " % des empoissonnés de l’année"),
  };
}

// Lists the first four farmers in the order the store gives them, or fewer when the register is
// shorter; nothing is sorted here.
json::array activite(Store& store) {
  json::array r;
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs"));
  for (std::size_t i = 0; i < std::min<std::size_t>(4, pisciculteurs->size()); ++i) {
    const json::object& p = (*pisciculteurs)[i].get_object();
    const std::string_view prenom = texteChamp(p, "prenom"), nom = texteChamp(p, "nom");
    std::string_view lieu = texteChamp(p, "commune");
    // The place falls back from commune to region, then to a fixed sentence, so the detail line
    // never ends on a bare separator.
    if (lieu.empty()) lieu = texteChamp(p, "region");
    if (lieu.empty()) lieu = "Localisation non renseignée";
    r.push_back(json::object{{"id", texteChamp(p, "id")},
                             {"initiales", initiale(prenom) + initiale(nom)},
                             {"nom", std::string(prenom) + " " + std::string(nom)},
                             {"detail", std::string(texteChamp(p, "code")) + " · " + std::string(lieu)},
                             {"statut", texteChamp(p, "statut")},
                             {"actif", memeStatut(texteChamp(p, "statut"), "Actif")}});
  }
  return r;
}

}  // namespace

// Writes a percentage with one decimal and always a sign: 12.34 gives "+12.3" and -3.21 gives
// "-3.2".
std::string variation(double pourcentage) {
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.1f", pourcentage);
  // The sign is judged on the rounded text, not on the number: -0.04 is below zero yet prints as
  // "-0.0".
  std::string t = tampon;
  // A change that rounds to zero from below is no fall: "+0.0", never "-0.0".
  if (t == "-0.0") t = "0.0";
  return t.starts_with('-') ? t : "+" + t;
}

// Assembles the whole dashboard for one day. Each running batch is computed once and the result is
// passed to the cards that need it. enCours holds pointers into the context's batches, so ctx must
// stay alive until the object is built.
json::object vue(Store& store, std::string_view jour) {
  const auto ctx = contexteProduction(store);
  std::vector<std::pair<const json::object*, EtatLot>> enCours;
  for (const auto& v : ctx->lots())
    if (memeStatut(texteChamp(v.get_object(), "statut"), "En cours"))
      enCours.emplace_back(&v.get_object(), etatDuLot(*ctx, v.get_object()));
  // Read for the first farmer's id, which is an empty text when the register has no one.
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs"));
  return json::object{
      {"impact", impact(store, *ctx, enCours)},
      {"especes", especes(enCours)},
      {"economie", economie(store)},
      {"annuel", annuel(*ctx, jour)},
      {"mouvements", mouvementsDesLots(*ctx)},
      {"activite", activite(store)},
      {"premierPisciculteurId", pisciculteurs->empty() ? std::string_view() : texteChamp((*pisciculteurs)[0].get_object(), "id")},
  };
}

}  // namespace kemora::tableau
