// The batches page: one row per batch with its live figures, the four cards, the forms'
// choices; and the batch sheet. Built from one ContexteProduction: linear in the records.
#include "core/registre/annulation.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/figures/figures.hpp"
#include "core/production/figures/rattachements.hpp"
#include "core/production/lots/lots.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/refus.hpp"
#include "core/store/index.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

#include <algorithm>

namespace kemora::lots {

namespace {

// Takes the stored species key; one that is not listed gets the plain fish.
std::string_view icone(std::string_view espece) {
  if (espece == "Clarias" || espece == "Heterobranchus") return "🐡";
  if (espece == "Carpe" || espece == "Capitaine") return "🐠";
  return "🐟";
}

// Accepts null, so a pond that was not found shows the same dash as one without a name.
std::string nomDe(const json::object* fiche) {
  const std::string_view nom = fiche ? texteChamp(*fiche, "nom") : "";
  return nom.empty() ? "—" : std::string(nom);
}

std::string codeNom(const json::object& fiche) {
  return std::string(texteChamp(fiche, "code")) + " · " + std::string(texteChamp(fiche, "nom"));
}

std::string nombre(double x, int decimales) { return afficherNombre(x, decimales); }

// vue leaves out rows that fail this test, from the cards as well as the list. The tests must keep
// this order, because at() throws when the key is missing.
bool estLot(const json::value& v) { return v.is_object() && v.get_object().if_contains("nom") && v.at("nom").is_string(); }

}  // namespace

// Computes the figures of every batch at once, because the cards need the totals, but leaves the
// costlier row objects to the ligne callback, which builds one on request.
VueEnLignes vue(Store& store) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const std::string jour = dateDuJour(store.horloge());
  const Lignes tableFermes = store.lireTable(cle("fermes"));
  // The farms by id, held with their table by the rows built later.
  const auto indexFermes = std::make_shared<const IndexParId>(indexParId(*tableFermes));
  const IndexParId& fermes = *indexFermes;

  // Every batch's figures, for the cards and for its row when a page shows it.
  Fiches lots;
  // etats[i] belongs to lots[i]: both are filled at the end of the same loop pass and must stay
  // the same length, since a row is found by its index in the two.
  std::vector<EtatLot> etats;
  std::size_t enCours = 0, total = 0;
  double poissons = 0, biomasse = 0, initial = 0, morts = 0;
  for (const auto& v : ctx.lots()) {
    if (!estLot(v)) continue;
    const json::object& lot = v.get_object();
    const EtatLot etat = etatDuLot(ctx, lot);
    // A batch cancelled with its purchase is listed but never held fish: the cards leave it out.
    if (!estAnnulee(lot)) {
      ++total;
      // A negative stored count is taken as 0, so it cannot shrink the base of the survival rate.
      initial += std::max(0.0, nombreChamp(lot, "nombreInitial"));
      morts += etat.morts;
    }
    // Live fish and biomass come only from batches in progress, while the total, the stocked count
    // and the deaths also include closed ones.
    if (memeStatut(texteChamp(lot, "statut"), "En cours")) {
      ++enCours;
      poissons += etat.effectif;
      biomasse += etat.biomasse;
    }
    // The address points into data held by contexte, so it is valid only while that context is
    // kept alive.
    lots.push_back(&lot);
    etats.push_back(etat);
  }

  // Every pond is listed, even one that cannot take fish. The "actif" and "enAssec" flags carry
  // the same two conditions that transferer and controler test before accepting a pond.
  json::array bassins;
  for (const auto& v : ctx.bassins()) {
    const json::object& b = v.get_object();
    const StatutBassin s = statutBassin(ctx, b, jour);
    bassins.push_back(json::object{{"id", texteChamp(b, "id")},
                                   {"libelle", choixBassin(b, fermes) + " · " + s.libelle},
                                   {"nom", nomDe(&b)},
                                   {"actif", memeStatut(texteChamp(b, "statut"), "Actif")},
                                   {"enAssec", s.libelle == "En assec"},
                                   {"fermeId", texteChamp(b, "fermeId")}});
  }
  json::array choixFermes;
  for (const auto& v : *tableFermes)
    choixFermes.push_back(json::object{{"id", texteChamp(v.get_object(), "id")}, {"libelle", codeNom(v.get_object())}});
  json::array personnel;
  for (const auto& v : *store.lireTable(cle("personnel")))
    if (const auto* nom = v.get_object().if_contains("nom"); nom && nom->is_string()) personnel.push_back(*nom);

  VueEnLignes vue;
  // Overall survival counts deaths alone as losses, not harvests or sales: 2000 stocked and 150
  // dead give (2000 - 150) / 2000 × 100 = 92.5 %. With nothing stocked a dash replaces the
  // division by zero. The new batch's defaults reuse ctx instead of building a second context.
  vue.autres = json::object{
      {"cartes",
       json::array{carteStat("Lots en cours", afficherCompte(enCours), afficherCompte(total) + " lot(s) au total"),
                   carteStat("Poissons en bassin", nombre(poissons, 0), "effectif calculé"),
                   carteStat("Biomasse estimée", nombre(biomasse, 1) + " kg", "effectif × poids moyen"),
                   carteStat("Survie globale", initial > 0 ? nombre((initial - morts) / initial * 100, 1) + " %" : "—",
                             nombre(morts, 0) + " mort(s) enregistrée(s)")}},
      {"nouveau", nouveau(store, ctx)},
      {"aujourdhui", jour},
      {"options", json::object{{"origines", choix(origines)},
                               {"issues", choix(issuesCloture)},
                               {"fermes", std::move(choixFermes)},
                               {"bassins", std::move(bassins)},
                               {"personnel", std::move(personnel)}}},
  };
  // One row per batch with its live figures, built when a page shows it.
  vue.nombre = lots.size();
  // The callback outlives this function, so it captures owners rather than references: contexte
  // keeps the batches behind lots, and tableFermes keeps the rows behind indexFermes. The row
  // count is set before this line because the capture moves lots away. An index must be below that
  // count, as the access is unchecked. jour is copied, so all rows are worked out for the same
  // day.
  vue.ligne = [contexte, tableFermes, indexFermes, lots = std::move(lots), etats = std::move(etats), jour](std::size_t i) {
    const ContexteProduction& ctx = *contexte;
    const json::object& lot = *lots[i];
    const EtatLot& etat = etats[i];
    const IndexParId& fermes = *indexFermes;
    const std::string_view statut = texteChamp(lot, "statut");
    const bool actif = memeStatut(statut, "En cours");
    const json::object* bassin = ctx.bassin(texteChamp(lot, "bassinId"));
    // May be end() when the batch names an unknown farm; it is compared before being dereferenced
    // in the search text.
    const auto fe = fermes.find(texteChamp(lot, "fermeId"));
    const std::string nomBassin = nomDe(bassin);
    const double volume = volumeBassin(bassin);
    const std::string delai = finDelaiAttente(ctx, lot, jour);
    std::string sousTitre(texteChamp(lot, "espece"));
    // The strain is optional, and testing it avoids two separators in a row.
    if (auto s = texteChamp(lot, "souche"); !s.empty()) sousTitre += " · " + std::string(s);
    sousTitre += " · " + std::string(texteChamp(lot, "stade"));
    // Density appears only for a batch in progress whose pond has a positive volume, which also
    // rules out a division by zero: 480 kg in 60 m³ is 8 kg/m³. Survival is optional and shows a
    // dash when it could not be computed.
    return json::object{
        {"id", texteChamp(lot, "id")},
        {"code", texteChamp(lot, "code")},
        {"nom", texteChamp(lot, "nom")},
        {"icone", icone(texteChamp(lot, "espece"))},
        {"sousTitre", sousTitre},
        {"bassin", libelleBassin(bassin, fermes)},
        {"bassinId", texteChamp(lot, "bassinId")},
        {"empoissonne", "empoissonné le " + afficherDate(texteChamp(lot, "dateEmpoissonnement"))},
        {"effectif", nombre(etat.effectif, 0)},
        {"depart", "sur " + nombre(nombreChamp(lot, "nombreInitial"), 0) + " au départ"},
        {"survie", etat.survie ? nombre(*etat.survie, 1) + " %" : "—"},
        {"morts", nombre(etat.morts, 0) + " mort(s)"},
        {"poidsMoyen", nombre(etat.poidsMoyen, 1) + " g"},
        {"objectif", "objectif " + nombre(nombreChamp(lot, "poidsCible"), 0) + " g"},
        {"biomasse", nombre(etat.biomasse, 1) + " kg"},
        {"densite", actif && volume > 0 ? nombre(etat.biomasse / volume, 2) + " kg/m³" : ""},
        {"statut", statut},
        {"enCours", actif},
        {"delaiAttente", delai.empty() ? "" : "délai d’attente → " + afficherDate(delai)},
        {"recherche", texteRecherche(lot, {"code", "nom", "espece", "souche", "stade", "responsable", "fournisseur"},
                                     {nomBassin, fe == fermes.end() ? "" : texteChamp(*fe->second, "nom")})},
        {"fiche", lot},
    };
  };
  return vue;
}

json::object feuille(Store& store, std::string_view id) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const IndexParId fermes = indexParId(*store.lireTable(cle("fermes")));
  // The pointer belongs to contexte, which stays in scope until the sheet is built.
  const json::object* trouve = ctx.lot(id);
  if (!trouve) throw Refus("Lot introuvable.");
  const json::object& lot = *trouve;
  const std::string jour = dateDuJour(store.horloge());
  const EtatLot etat = etatDuLot(ctx, lot);
  const Croissance c = croissanceDuLot(ctx, lot);
  const std::optional<int> jours = joursAvantCible(lot, etat, c);
  const std::optional<double> ic = indiceDeConversion(ctx, lot, etat);
  const std::string_view statut = texteChamp(lot, "statut");
  const std::string_view fin = texteChamp(lot, "dateFin");

  // An unknown species key is not an error here: the sheet prints the text as stored instead of
  // the species' name.
  const Espece* espece = especeParCle(texteChamp(lot, "espece"));
  std::string ligne(espece ? espece->nom : texteChamp(lot, "espece"));
  if (auto s = texteChamp(lot, "souche"); !s.empty()) ligne += " · " + std::string(s);
  ligne += " · " + std::string(texteChamp(lot, "stade")) + " · " + std::string(texteChamp(lot, "origine"));
  if (auto f = texteChamp(lot, "fournisseur"); !f.empty()) ligne += " (" + std::string(f) + ")";
  // The count stops at the closing date for a finished batch and runs to today otherwise. When no
  // difference can be worked out it shows 0.
  const int enBassin = ecartJours(texteChamp(lot, "dateEmpoissonnement"), fin.empty() ? std::string_view(jour) : fin)
                           .value_or(0);
  ligne += " · " + std::to_string(enBassin) + " jour(s) en bassin";

  std::string perspective;
  const double cible = nombreChamp(lot, "poidsCible");
  // The order of the branches matters: a finished batch is described by its end even if it had
  // reached its target, and the target is tested before the estimate. A target of 0 therefore
  // reads as already reached.
  if (!memeStatut(statut, "En cours")) {
    std::string s(statut);
    // Known statuses are lowered to fit in the middle of the sentence; any other is printed as
    // stored.
    if (memeStatut(s, "Récolté")) s = "récolté";
    else if (memeStatut(s, "Perdu")) s = "perdu";
    else if (memeStatut(s, "Annulé")) s = "annulé";
    perspective = "Lot " + s + " le " + afficherDate(fin) + ".";
  } else if (etat.poidsMoyen >= cible) {
    perspective = "✅ Poids visé atteint : le lot peut être récolté.";
  } else if (jours) {
    perspective = "Poids visé (" + nombre(cible, 0) + " g) estimé dans environ " + std::to_string(*jours) +
                  " jour(s), au rythme actuel.";
  } else {
    perspective = "Ajoutez des échantillonnages pour estimer la date de récolte.";
  }

  // Ponds in order: where it was stocked, then each transfer.
  json::array bassins;
  Fiches transferts;
  if (const auto* t = lot.if_contains("transferts"); t && t->is_array()) transferts = fiches(t->get_array());
  // bassinId is the current pond, not the first one. For a batch moved from A to B and then to C
  // it holds C, while the first transfer's deBassinId gives A. Without transfers the two are the
  // same pond.
  const std::string_view premier =
      transferts.empty() ? texteChamp(lot, "bassinId") : texteChamp(*transferts.front(), "deBassinId");
  bassins.push_back(json::object{{"date", afficherDate(texteChamp(lot, "dateEmpoissonnement"))},
                                 {"mouvement", "Empoissonnement · " + libelleBassin(ctx.bassin(premier), fermes)},
                                 {"motif", "—"}});
  // Rows are shown in stored order without sorting; transferer appends them, and controlerDate
  // refuses a date before the last transfer.
  for (const auto* t : transferts) {
    const std::string motif(texteChamp(*t, "motif"));
    bassins.push_back(json::object{
        {"date", afficherDate(texteChamp(*t, "date"))},
        {"mouvement", libelleBassin(ctx.bassin(texteChamp(*t, "deBassinId")), fermes) + " → " +
                          libelleBassin(ctx.bassin(texteChamp(*t, "versBassinId")), fermes)},
        {"motif", motif.empty() ? "—" : motif}});
  }

  Fiches deces;
  // Keeps health records aimed at the batch, actually carried out and with at least one death, so
  // planned care and treatments without losses stay out of the list.
  for (const auto* s : ctx.santeDuLot(texteChamp(lot, "id")))
    if (texteChamp(*s, "cible") == "Lot" && memeStatut(texteChamp(*s, "statut"), "Réalisé") && nombreChamp(*s, "nbMorts") > 0)
      deces.push_back(s);
  // Newest first; the stable sort leaves deaths of the same day in their original order.
  std::stable_sort(deces.begin(), deces.end(),
                   [](const auto* a, const auto* b) { return texteChamp(*a, "date") > texteChamp(*b, "date"); });
  // Only the rows are built from this list. The total in the section's title comes from etat.morts
  // and is not a sum of them.
  json::array mortalites;
  for (const auto* s : deces) {
    const std::string_view motif = texteChamp(*s, "motif");
    // Without a stated reason, the type of the health record stands as the cause.
    mortalites.push_back(json::object{{"date", afficherDate(texteChamp(*s, "date"))},
                                      {"morts", nombre(nombreChamp(*s, "nbMorts"), 0)},
                                      {"cause", motif.empty() ? texteChamp(*s, "type") : motif}});
  }

  // Recent growth, overall growth and feed conversion are each optional and tested separately, so
  // a batch with too little data still gets its four cards, with a dash or a short text in place
  // of the figure.
  return json::object{
      {"titre", codeNom(lot)},
      {"ligne", ligne},
      {"cartes",
       json::array{
           carteStat("Effectif", nombre(etat.effectif, 0),
                     nombre(etat.recoltes, 0) + " récolté(s) · " + nombre(etat.vendus, 0) + " vendu(s) vivant(s)"),
           carteStat("Poids moyen", nombre(etat.poidsMoyen, 1) + " g", "au " + afficherDate(etat.datePoids)),
           carteStat("Croissance", c.gmqRecent ? nombre(*c.gmqRecent, 2) + " g/j" : "—",
                     c.gmqGlobal ? nombre(*c.gmqGlobal, 2) + " g/j depuis l’empoissonnement" : "aucun échantillonnage"),
           carteStat("Indice de conversion", ic ? nombre(*ic, 2) : "—", "kg d’aliment par kg produit")}},
      {"perspective", perspective},
      {"bassins", std::move(bassins)},
      {"mortalitesTitre", "Mortalités (" + nombre(etat.morts, 0) + ")"},
      {"mortalites", std::move(mortalites)},
  };
}

}  // namespace kemora::lots
